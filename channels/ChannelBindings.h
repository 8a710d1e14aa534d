#pragma once

class TFrm_Principal;

// Connects each family of page controls to its handler of the main window, through the
// event guard. Called once by the main window after its pages are built.
void bindDigitalChannels(TFrm_Principal& f);
void bindAnalogChannels(TFrm_Principal& f);
void bindYLimits(TFrm_Principal& f);
