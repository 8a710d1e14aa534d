/*
 * Scrolls a line edit back to its first character. A whole-text selection is kept by selecting it
 * again backwards, which leaves the cursor at position 0.
 */
#include "forms/TextStart.h"

#include <QLineEdit>

void showFromStart(QLineEdit& box) {
  if (box.hasSelectedText() && box.selectionLength() == box.text().size()) {
    if (box.cursorPosition() != 0) selectAllFromStart(box);
    return;
  }
  if (box.cursorPosition() != 0) box.setCursorPosition(0);
}

void selectAllFromStart(QLineEdit& box) {
  const auto length = static_cast<int>(box.text().size());
  box.setSelection(length, -length);
}
