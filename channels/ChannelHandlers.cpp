// Stand-ins until the page handlers land.
#include "app/U_Principal.h"

#include <QSpinBox>

void TFrm_Principal::bindPageEvents() {}
// Showing the page reloads the whole settings file into the controls through LeeINI; the analog
// page's show does the same.
void TFrm_Principal::Tab_DixitalShow() { LeeINI(); }
void TFrm_Principal::Tab_AnaloxicoShow() { LeeINI(); }
void TFrm_Principal::Tab_DixitalExit() {}
void TFrm_Principal::Tab_AnaloxicoExit() {}
void TFrm_Principal::Sp_LChange() {}
void TFrm_Principal::Sp_HChange() {}
void TFrm_Principal::Chk_CanalClick(int) {}
void TFrm_Principal::Chk_CanalAClick(int) {}
void TFrm_Principal::Color_MouseDown(int) {}
void TFrm_Principal::Color_AMouseDown(int) {}
void TFrm_Principal::Cmb_Area1Select() {}
void TFrm_Principal::Cmb_AreaASelect(int) {}
void TFrm_Principal::Cmb_TipoSelect(int) {}
// The lower limit goes into Sp_L before the upper goes into Sp_H; each spin box clamps the value
// to its own range.
void TFrm_Principal::applyStoredYLimits(int32_t lower, int32_t upper) {
  Sp_L->setValue(lower);
  Sp_H->setValue(upper);
}
