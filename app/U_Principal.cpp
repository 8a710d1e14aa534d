#include "app/U_Principal.h"

TFrm_Principal* Frm_Principal = nullptr;

PerChannel<uint8_t> Longitud;
int64_t ContadorD = 0;
int64_t ContadorA = 0;
bool GuardarD = false;
bool GuardarA = false;
int32_t ContadorLed = 0;

TFrm_Principal::TFrm_Principal(QWidget* parent) : QMainWindow(parent) {}

TFrm_Principal::~TFrm_Principal() = default;

void TFrm_Principal::LeeINI() {}
void TFrm_Principal::EscribeINIDigi() {}
void TFrm_Principal::EscribeINIAna() {}
