#pragma once

class QDialog;

// The application-wide cursor (the screen cursor of the program's design).
enum class ScreenCursor { Default, HourGlass };

void setScreenCursor(ScreenCursor cursor);
ScreenCursor screenCursor();

// Shows a window modally through the prompts: it runs with the default cursor, and the cursor
// in force when it was opened is put back when it closes.
void showModal(QDialog& dialog);
