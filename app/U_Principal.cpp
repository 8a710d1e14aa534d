#include "app/U_Principal.h"

TFrm_Principal* Frm_Principal = nullptr;

TFrm_Principal::TFrm_Principal(QWidget* parent) : QMainWindow(parent) {}

TFrm_Principal::~TFrm_Principal() = default;

void TFrm_Principal::LeeINI() {}
void TFrm_Principal::EscribeINIDigi() {}
void TFrm_Principal::EscribeINIAna() {}
