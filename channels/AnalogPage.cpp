// The analog page's reading and decoding, and its channel rows' own handlers: the data-block
// rule, the read-length rule, the copy of channel 1's area and type to the other channels,
// and the two Y limits with the value axis that follows them.
#include "channels/AnalogPage.h"

#include "channels/PageHost.h"
#include "core/DataTypes.h"
#include "core/Decoding.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/NiceAxis.h"
#include "forms/PageParts.h"
#include "forms/ValueBox.h"
#include "s7/nodave.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"

#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>

namespace {

QString upperRefused() {
  return QCoreApplication::translate("SamplingPage",
                                     "El valor máximo debe ser mayor que el mínimo");
}

QString lowerRefused() {
  return QCoreApplication::translate("SamplingPage",
                                     "El valor mínimo debe ser menor que el valor máximo");
}

SamplingControls controlsOf(Ui_TabAnaloxico& ui, QWidget* tab) {
  return {.tab = tab,
          .timer = ui.Temporizador_A,
          .startStop = ui.Btn_IniciarA,
          .guardar = ui.Chk_GuardarA,
          .led = ui.Led_A,
          .chartView = ui.Graph_AView,
          .axisX = ui.Graph_AAxisX,
          .switches = ui.Chk_CanalA,
          .swatches = ui.Color_A,
          .series = ui.Serie_A};
}

}  // namespace

AnalogPage::AnalogPage(PageHost& host, SamplingState& shared, QWidget* tab)
    : SamplingPage(host, shared) {
  ui_.setupAnalogPage(tab);
  bindControls(controlsOf(ui_, tab));
  for (int n = 1; n <= kChannels; ++n) {
    onEvent(ui_.Cmb_AreaA(n), &ItemList::activated, this, [this, n] { Cmb_AreaASelect(n); });
    onEvent(ui_.Cmb_Tipo(n), &ItemList::activated, this, [this, n] { Cmb_TipoSelect(n); });
    // A type set from code (a settings reload, a copy) raises no select event; the bytes read
    // must follow it all the same, or the tick would decode a type from a shorter read.
    QObject::connect(ui_.Cmb_Tipo(n), &ItemList::currentIndexChanged, this,
                     [this, n] { applyReadLengthRule(n); });
  }
  onEvent(ui_.Sp_L, &QSpinBox::valueChanged, this, [this] { Sp_LChange(); });
  onEvent(ui_.Sp_H, &QSpinBox::valueChanged, this, [this] { Sp_HChange(); });
}

void AnalogPage::readChannels(daveConnection* connection) {
  for (int n = 1; n <= kChannels; ++n) {
    const int areaIndex = ui_.Cmb_AreaA(n)->itemIndex();
    const std::optional<int> area = analogAreaCode(areaIndex);
    if (!area) continue;
    daveReadBytes(connection, *area, analogReadDataBlock(areaIndex, ui_.Sp_NumA(n)->value()),
                  ui_.Sp_DirA(n)->value(), readLengths_(n), buffer_(n).data());
  }
}

void AnalogPage::evaluate(std::array<double, kChannels>& values,
                          std::array<QString, kChannels>& texts) {
  for (int n = 1; n <= kChannels; ++n) {
    const int type = ui_.Cmb_Tipo(n)->itemIndex();
    const AnalogDecode decoded = decodeAnalog(type, readLengths_(n), buffer_(n));
    // An undecoded channel has no value this tick: its trace holds its last value and its
    // field in the data line stays empty. A NaN or an infinity is shown and recorded as
    // such, but cannot be drawn: the trace holds there too.
    if (decoded.decoded) {
      texts[n - 1] = analogValueText(type, decoded.value);
      PonDato(n, texts[n - 1]);
      if (std::isfinite(decoded.value)) lastValue_(n) = decoded.value;
    }
    values[n - 1] = lastValue_(n);
  }
}

void AnalogPage::PonDato(int n, const QString& text) {
  if (n < 1 || n > kChannels) return;
  ui_.Ed_Dato(n)->setValueText(ui_.Chk_CanalA(n)->isChecked() ? text : QString());
}

AnalogSettings AnalogPage::settings() const {
  AnalogSettings record;
  for (int n = 1; n <= kChannels; ++n) {
    record.area(n) = ui_.Cmb_AreaA(n)->itemIndex();
    record.type(n) = ui_.Cmb_Tipo(n)->itemIndex();
    record.number(n) = ui_.Sp_NumA(n)->value();
    record.address(n) = ui_.Sp_DirA(n)->value();
    record.color(n) = ui_.Color_A(n)->brushColor();
  }
  record.yLower = ui_.Sp_L->value();
  record.yUpper = ui_.Sp_H->value();
  return record;
}

void AnalogPage::loadNumbers(const AnalogSettings& record) {
  for (int n = 1; n <= kChannels; ++n) ui_.Cmb_AreaA(n)->setItemIndex(record.area(n));
  for (int n = 1; n <= kChannels; ++n) ui_.Cmb_Tipo(n)->setItemIndex(record.type(n));
  for (int n = 1; n <= kChannels; ++n) ui_.Sp_NumA(n)->setValue(record.number(n));
  for (int n = 1; n <= kChannels; ++n) ui_.Sp_DirA(n)->setValue(record.address(n));
  applyStoredYLimits(record.yLower, record.yUpper);
}

void AnalogPage::writeSettings() {
  host().EscribeINIAna();
}

void AnalogPage::stopped() {
  for (int n = 1; n <= kChannels; ++n) ui_.Ed_Dato(n)->setValueText(QStringLiteral("0"));
}

void AnalogPage::Tab_Show() {
  SamplingPage::Tab_Show();
  for (int n = 1; n <= kChannels; ++n) applyDataBlockRule(n);
}

void AnalogPage::setColor(int n, TColor color) {
  SamplingPage::setColor(n, color);
  PageParts::setValueColor(ui_.Ed_Dato(n), toQColor(ui_.Color_A(n)->brushColor()));
}

void AnalogPage::applyReadLengthRule(int n) {
  if (const int bytes = ReadLengthOfType(ui_.Cmb_Tipo(n)->itemIndex()); bytes > 0)
    readLengths_(n) = static_cast<uint8_t>(bytes);
}

void AnalogPage::applyDataBlockRule(int n) {
  QSpinBox* number = ui_.Sp_NumA(n);
  if (ui_.Cmb_AreaA(n)->itemIndex() == kAnalogAreaDB) {
    number->setEnabled(true);
    return;
  }
  number->setEnabled(false);
  number->setValue(0);
}

void AnalogPage::Cmb_AreaASelect(int n) {
  applyDataBlockRule(n);
  if (n != 1) return;
  if (host().copiesToAll()) {
    for (int m = 2; m <= kChannels; ++m)
      ui_.Cmb_AreaA(m)->setItemIndex(ui_.Cmb_AreaA(1)->itemIndex());
  }
  for (int m = 2; m <= kChannels; ++m) applyDataBlockRule(m);
}

void AnalogPage::Cmb_TipoSelect(int n) {
  applyReadLengthRule(n);
  if (n != 1 || !host().copiesToAll()) return;
  for (int m = 2; m <= kChannels; ++m) ui_.Cmb_Tipo(m)->setItemIndex(ui_.Cmb_Tipo(1)->itemIndex());
  for (int m = 2; m <= kChannels; ++m) applyReadLengthRule(m);
}

// The limits are kept in order (lower strictly below upper) and the axis always shows the pair
// in the boxes.

// Both boxes and the axis at once, without the boxes' change events.
void AnalogPage::showLimits(int32_t lower, int32_t upper) {
  const QSignalBlocker blockLower(ui_.Sp_L);
  const QSignalBlocker blockUpper(ui_.Sp_H);
  ui_.Sp_L->setValue(lower);
  ui_.Sp_H->setValue(upper);
  setNiceRange(ui_.Graph_A, ui_.Graph_AAxisY, lower, upper);
}

// A refused upper limit goes back to the window's own; when that is not above the lower limit
// either, the pair goes back to the window's own range.
void AnalogPage::resetUpper(int32_t lower) {
  if (lower < kWindowYRange.upper)
    showLimits(lower, kWindowYRange.upper);
  else
    showLimits(kWindowYRange.lower, kWindowYRange.upper);
}

// The same for a refused lower limit, which goes back to the window's own.
void AnalogPage::resetLower(int32_t upper) {
  if (kWindowYRange.lower < upper)
    showLimits(kWindowYRange.lower, upper);
  else
    showLimits(kWindowYRange.lower, kWindowYRange.upper);
}

// An accepted pair moves the axis; a refused one is the caller's.
bool AnalogPage::limitsInOrder() {
  const int32_t lower = ui_.Sp_L->value();
  const int32_t upper = ui_.Sp_H->value();
  if (lower >= upper) return false;
  setNiceRange(ui_.Graph_A, ui_.Graph_AAxisY, lower, upper);
  return true;
}

void AnalogPage::Sp_HChange() {
  if (limitsInOrder()) return;
  prompts().showMessage(upperRefused());
  resetUpper(ui_.Sp_L->value());
}

void AnalogPage::Sp_LChange() {
  if (limitsInOrder()) return;
  prompts().showMessage(lowerRefused());
  resetLower(ui_.Sp_H->value());
}

// A stored pair is taken as one entry, whatever pair the boxes showed before. A pair out of
// order (a hand-edited file) is refused as an upper limit not above the lower one would be:
// the message, then the stored lower limit with the upper one reset.
void AnalogPage::applyStoredYLimits(int32_t lower, int32_t upper) {
  if (lower < upper) {
    showLimits(lower, upper);
    return;
  }
  prompts().showMessage(upperRefused());
  resetUpper(lower);
}
