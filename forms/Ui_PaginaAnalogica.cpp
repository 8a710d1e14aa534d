#include "forms/Ui_PaginaAnalogica.h"

void Ui_TabAnaloxico::setupAnalogPage(QWidget* /*page*/) {}
