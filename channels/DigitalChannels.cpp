// The digital page's channel rows: trace switches, colour pickers and the copy of channel 1's
// area to the other channels.
#include "app/U_Principal.h"
#include "channels/ChannelBindings.h"
#include "core/Colors.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QCheckBox>
#include <QLineSeries>

void bindDigitalChannels(TFrm_Principal& f) {
  for (int n = 1; n <= kChannels; ++n) {
    onEvent(f.Chk_Canal(n), &QCheckBox::toggled, &f, [&f, n] { f.Chk_CanalClick(n); });
    onEvent(f.Color_(n), &ColorSwatch::mouseDown, &f, [&f, n] { f.Color_MouseDown(n); });
  }
  onEvent(f.Cmb_Area(1), &ItemList::activated, &f, [&f] { f.Cmb_Area1Select(); });
}

void TFrm_Principal::Chk_CanalClick(int n) {
  // A trace shown at once shows its last (up to) 200 points.
  if (Chk_Canal(n)->isChecked()) Serie_(n)->replace(drawnPoints(PaginaD, n));
  Serie_(n)->setVisible(Chk_Canal(n)->isChecked());
}

void TFrm_Principal::Color_MouseDown(int n) {
  if (prompts().askColor(Dlg_Color)) setDigitalColor(n, fromQColor(Dlg_Color.color));
}

void TFrm_Principal::setDigitalColor(int n, TColor color) {
  Color_(n)->setBrushColor(color);
  Serie_(n)->setColor(toQColor(Color_(n)->brushColor()));
}

void TFrm_Principal::Cmb_Area1Select() {
  if (!Mnu_Todo->isChecked()) return;
  for (int n = 2; n <= kChannels; ++n) Cmb_Area(n)->setItemIndex(Cmb_Area(1)->itemIndex());
}
