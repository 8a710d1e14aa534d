#include "connection/u_configuracion.h"

Tfrm_configuracion* frm_configuracion = nullptr;

Tfrm_configuracion::Tfrm_configuracion(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_configuracion"));
}
