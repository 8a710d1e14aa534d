#pragma once

#include <QDialog>

// The About window: the program's name, product title, description and author over a
// background picture; "O.K." closes it.
class Tfrm_acercade : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_acercade(QWidget* parent = nullptr);
};

extern Tfrm_acercade* frm_acercade;
