#pragma once

#include <QDialog>

// The connection dialog: driver, address and port, and the connect sequence.
class Tfrm_configuracion : public QDialog {
  Q_OBJECT

 public:
  explicit Tfrm_configuracion(QWidget* parent = nullptr);
};

extern Tfrm_configuracion* frm_configuracion;
