#include "app/u_acercade.h"

Tfrm_acercade* frm_acercade = nullptr;

Tfrm_acercade::Tfrm_acercade(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frm_acercade"));
}
