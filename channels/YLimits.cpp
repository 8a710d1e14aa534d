// The two Y limits of the analog page and the value axis that follows them. The limits are
// kept in order (lower strictly below upper) and the axis always shows the pair in the boxes.
#include "app/U_Principal.h"
#include "channels/ChannelBindings.h"
#include "forms/NiceAxis.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"

#include <QSignalBlocker>
#include <QSpinBox>

namespace {

constexpr int32_t kLowerReset = 0;
constexpr int32_t kUpperReset = 100;

// Both boxes and the axis at once, without the boxes' change events.
void showLimits(TFrm_Principal& f, int32_t lower, int32_t upper) {
  const QSignalBlocker blockLower(f.Sp_L);
  const QSignalBlocker blockUpper(f.Sp_H);
  f.Sp_L->setValue(lower);
  f.Sp_H->setValue(upper);
  setNiceRange(f.Graph_A, f.Graph_AAxisY, lower, upper);
}

// A refused upper limit goes back to 100; when that is not above the lower limit either, the
// pair goes back to the window's own 0 to 100.
void resetUpper(TFrm_Principal& f, int32_t lower) {
  if (lower < kUpperReset)
    showLimits(f, lower, kUpperReset);
  else
    showLimits(f, kLowerReset, kUpperReset);
}

// The same for a refused lower limit, which goes back to 0.
void resetLower(TFrm_Principal& f, int32_t upper) {
  if (kLowerReset < upper)
    showLimits(f, kLowerReset, upper);
  else
    showLimits(f, kLowerReset, kUpperReset);
}

QString upperRefused() {
  return TFrm_Principal::tr("El valor máximo debe ser mayor que el mínimo");
}

QString lowerRefused() {
  return TFrm_Principal::tr("El valor mínimo debe ser menor que el valor máximo");
}

}  // namespace

void bindYLimits(TFrm_Principal& f) {
  onEvent(f.Sp_L, &QSpinBox::valueChanged, &f, [&f] { f.Sp_LChange(); });
  onEvent(f.Sp_H, &QSpinBox::valueChanged, &f, [&f] { f.Sp_HChange(); });
}

void TFrm_Principal::Sp_HChange() {
  const int32_t upper = Sp_H->value();
  const int32_t lower = Sp_L->value();
  if (lower < upper) {
    setNiceRange(Graph_A, Graph_AAxisY, lower, upper);
    return;
  }
  prompts().showMessage(upperRefused());
  resetUpper(*this, Sp_L->value());
}

void TFrm_Principal::Sp_LChange() {
  const int32_t lower = Sp_L->value();
  const int32_t upper = Sp_H->value();
  if (lower < upper) {
    setNiceRange(Graph_A, Graph_AAxisY, lower, upper);
    return;
  }
  prompts().showMessage(lowerRefused());
  resetLower(*this, Sp_H->value());
}

// A stored pair is taken as one entry, whatever pair the boxes showed before. A pair out of
// order (a hand-edited file) is refused as an upper limit not above the lower one would be:
// the message, then the stored lower limit with the upper one reset.
void TFrm_Principal::applyStoredYLimits(int32_t lower, int32_t upper) {
  if (lower < upper) {
    showLimits(*this, lower, upper);
    return;
  }
  prompts().showMessage(upperRefused());
  resetUpper(*this, lower);
}
