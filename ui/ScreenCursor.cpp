/*
 * Keeps the program-wide cursor in one variable, mirrors it in Qt's override cursor, and wraps
 * modal windows so they run with the default cursor.
 */
#include "ui/ScreenCursor.h"

#include "ui/Prompts.h"

#include <QApplication>
#include <QCursor>

namespace {
ScreenCursor current = ScreenCursor::Default;
}

void setScreenCursor(ScreenCursor cursor) {
  // Returning on an unchanged value keeps pushes and restores paired, with at most one wait
  // override pushed.
  if (cursor == current) return;
  current = cursor;
  if (cursor == ScreenCursor::HourGlass)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else
    QApplication::restoreOverrideCursor();
}

ScreenCursor screenCursor() {
  return current;
}

void showModal(QDialog& dialog) {
  const ScreenCursor saved = screenCursor();
  setScreenCursor(ScreenCursor::Default);
  // Restoring from a destructor puts the saved cursor back even if runModal throws.
  struct Restore {
    ScreenCursor cursor;
    ~Restore() { setScreenCursor(cursor); }
  } restore{saved};
  prompts().runModal(dialog);
}
