/*
 * Keeps a dialog open against Escape and Enter, and centres it on its screen's free area each time
 * the program shows it.
 */
#include "forms/ModalWindow.h"

#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

void centreOnScreen(QWidget& window) {
  if (const QScreen* s = window.screen())
    window.move(s->availableGeometry().center() - window.rect().center());
}

ModalWindow::ModalWindow(QWidget* parent) : QDialog(parent) {}

void ModalWindow::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  // Accepting the key ends it here, so QDialog's handler never rejects the dialog or presses a
  // default button.
  if (event->matches(QKeySequence::Cancel) || key == Qt::Key_Return || key == Qt::Key_Enter) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void ModalWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Spontaneous show events come from the window system, so only shows by code recentre the
  // window.
  if (!event->spontaneous()) centreOnScreen(*this);
}
