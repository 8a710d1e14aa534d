#pragma once

#include <QDialog>

class QKeyEvent;
class QShowEvent;

// Puts a window in the middle of the screen it is on.
void centreOnScreen(QWidget& window);

// A window the program shows modally. Unlike a QDialog it has no default or cancel button:
// Enter and Escape press nothing and do not close it; its buttons or the system's close
// command do. It is centred on the screen whenever the program shows it.
class ModalWindow : public QDialog {
  Q_OBJECT

 public:
  explicit ModalWindow(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;
};
