#pragma once

class TFrm_Principal;

// Connects each family of page controls to its handler of the main window, through the
// event guard. Called once by the main window after its pages are built.
void bindDigitalChannels(TFrm_Principal& f);
void bindAnalogChannels(TFrm_Principal& f);
void bindYLimits(TFrm_Principal& f);

// Only a data block has a number: for any other area of analog channel n, or none, its
// number box is disabled and set to 0; for "DB" it is enabled and keeps its number.
void applyDataBlockRule(TFrm_Principal& f, int n);
// The bytes read for analog channel n follow its type; an index outside the list keeps them.
void applyReadLengthRule(TFrm_Principal& f, int n);
