#pragma once

class QPixmap;

// The 32 x 32 glyphs of the accept and cancel buttons, drawn in code.
QPixmap checkGlyph();  // a green circle with a white check mark
QPixmap crossGlyph();  // a red circle with a white cross
