#pragma once

class QLineEdit;

// A text set by code shows from its first character: QLineEdit scrolls to its cursor, which
// setText leaves at the end, so a text too long for the box would show its end alone. A box
// whose whole text is selected (receiving the focus selects it) keeps it selected.
void showFromStart(QLineEdit& box);

// Selects the whole text with the cursor at its start, so that the text shows from there.
void selectAllFromStart(QLineEdit& box);
