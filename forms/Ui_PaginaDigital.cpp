#include "forms/Ui_PaginaDigital.h"

void Ui_TabDixital::setupDigitalPage(QWidget* /*page*/) {}
