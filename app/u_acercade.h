#pragma once

#include "forms/ModalWindow.h"

class QLabel;
class QPushButton;

// The About window: the program's name, product title, description and author over a
// background picture; "O.K." closes it.
class Tfrm_acercade : public ModalWindow {
  Q_OBJECT

 public:
  explicit Tfrm_acercade(QWidget* parent = nullptr);

  void BtnPecharClick();

  QLabel* Label8 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label3 = nullptr;
  QPushButton* BtnPechar = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

extern Tfrm_acercade* frm_acercade;
