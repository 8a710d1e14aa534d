// The analog page's channel rows: trace switches, colour pickers, the data-block rule, the
// read-length rule and the copy of channel 1's area and type to the other channels.
#include "app/U_Principal.h"
#include "channels/ChannelBindings.h"
#include "core/Colors.h"
#include "core/DataTypes.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/PageParts.h"
#include "forms/ValueBox.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QLineSeries>
#include <QSpinBox>

void TFrm_Principal::applyReadLengthRule(int n) {
  if (const int bytes = ReadLengthOfType(Cmb_Tipo(n)->itemIndex()); bytes > 0)
    Longitud(n) = static_cast<uint8_t>(bytes);
}

void TFrm_Principal::applyDataBlockRule(int n) {
  QSpinBox* number = Sp_NumA(n);
  if (Cmb_AreaA(n)->itemIndex() == kAnalogAreaDB) {
    number->setEnabled(true);
    return;
  }
  number->setEnabled(false);
  number->setValue(0);
}

void bindAnalogChannels(TFrm_Principal& f) {
  for (int n = 1; n <= kChannels; ++n) {
    onEvent(f.Chk_CanalA(n), &QCheckBox::toggled, &f, [&f, n] { f.Chk_CanalAClick(n); });
    onEvent(f.Color_A(n), &ColorSwatch::mouseDown, &f, [&f, n] { f.Color_AMouseDown(n); });
    onEvent(f.Cmb_AreaA(n), &ItemList::activated, &f, [&f, n] { f.Cmb_AreaASelect(n); });
    onEvent(f.Cmb_Tipo(n), &ItemList::activated, &f, [&f, n] { f.Cmb_TipoSelect(n); });
    // A type set from code (a settings reload, a copy) raises no select event; the bytes read
    // must follow it all the same, or the tick would decode a type from a shorter read.
    QObject::connect(f.Cmb_Tipo(n), &ItemList::currentIndexChanged, &f,
                     [&f, n] { f.applyReadLengthRule(n); });
  }
}

void TFrm_Principal::Chk_CanalAClick(int n) {
  // A trace shown at once shows its last (up to) 200 points.
  if (Chk_CanalA(n)->isChecked()) Serie_A(n)->replace(drawnPoints(PaginaA, n));
  Serie_A(n)->setVisible(Chk_CanalA(n)->isChecked());
}

void TFrm_Principal::Color_AMouseDown(int n) {
  if (prompts().askColor(Dlg_Color)) setAnalogColor(n, fromQColor(Dlg_Color.color));
}

void TFrm_Principal::setAnalogColor(int n, TColor color) {
  Color_A(n)->setBrushColor(color);
  const QColor shown = toQColor(Color_A(n)->brushColor());
  Serie_A(n)->setColor(shown);
  PageParts::setValueColor(Ed_Dato(n), shown);
}

void TFrm_Principal::Cmb_AreaASelect(int n) {
  applyDataBlockRule(n);
  if (n != 1) return;
  if (Mnu_Todo->isChecked()) {
    for (int m = 2; m <= kChannels; ++m) Cmb_AreaA(m)->setItemIndex(Cmb_AreaA(1)->itemIndex());
  }
  for (int m = 2; m <= kChannels; ++m) applyDataBlockRule(m);
}

void TFrm_Principal::Cmb_TipoSelect(int n) {
  applyReadLengthRule(n);
  if (n != 1 || !Mnu_Todo->isChecked()) return;
  for (int m = 2; m <= kChannels; ++m) Cmb_Tipo(m)->setItemIndex(Cmb_Tipo(1)->itemIndex());
  for (int m = 2; m <= kChannels; ++m) applyReadLengthRule(m);
}
