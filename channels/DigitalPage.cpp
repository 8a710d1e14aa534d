// The digital page's reading and its channel rows' own handler: the copy of channel 1's area
// to the other channels.
#include "channels/DigitalPage.h"

#include "channels/PageHost.h"
#include "core/DataTypes.h"
#include "core/Decoding.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "s7/nodave.h"
#include "ui/EventGuard.h"

#include <QChartView>
#include <QSpinBox>

namespace {

// The core names the areas as the controller's requests carry them; so does our client.
static_assert(kAreaInputs == daveInputs && kAreaOutputs == daveOutputs && kAreaFlags == daveFlags &&
              kAreaDataBlocks == daveDB);

// Maps the digital page's generated controls onto the fields the shared sampling code binds. The
// tab is the page itself, which the exit watcher uses to tell when the focus leaves it.
SamplingControls controlsOf(Ui_TabDixital& ui, QWidget* tab) {
  return {.tab = tab,
          .timer = ui.Temporizador_D,
          .startStop = ui.Btn_Iniciar,
          .guardar = ui.Chk_GuardarD,
          .led = ui.Led_D,
          .chartView = ui.Graph_DView,
          .axisX = ui.Graph_DAxisX,
          .switches = ui.Chk_Canal,
          .swatches = ui.Color_,
          .series = ui.Serie_};
}

}  // namespace

DigitalPage::DigitalPage(PageHost& host, SamplingState& shared, QWidget* tab)
    : SamplingPage(host, shared) {
  // The controls must exist before the next line, because controlsOf copies their pointers into
  // the base class.
  ui_.setupDigitalPage(tab);
  bindControls(controlsOf(ui_, tab));
  // Channel 1's area selector gets a handler of its own, on top of the per-channel ones the base
  // class binds.
  onEvent(ui_.Cmb_Area(1), &ItemList::activated, this, [this] { Cmb_Area1Select(); });
}

// Reads one byte per channel from the chosen area, at the Sp_Byte address and data block 0. A
// selector index with no area code skips the read, so that channel keeps the byte from its last
// read.
void DigitalPage::readChannels(daveConnection* connection) {
  for (int n = 1; n <= kChannels; ++n) {
    const std::optional<int> area = digitalAreaCode(ui_.Cmb_Area(n)->itemIndex());
    if (area) daveReadBytes(connection, *area, 0, ui_.Sp_Byte(n)->value(), 1, &buffer_(n));
  }
}

// Takes the Sp_Bit bit of each channel's byte; digitalLevel turns it into a height in channel n's
// own band.
void DigitalPage::evaluate(std::array<double, kChannels>& levels,
                           std::array<QString, kChannels>& texts) {
  for (int n = 1; n <= kChannels; ++n) {
    const bool bit = bitIsSet(buffer_(n), ui_.Sp_Bit(n)->value());
    levels[n - 1] = digitalLevel(n, bit);
    texts[n - 1] = digitalValueText(bit);
  }
}

DigitalSettings DigitalPage::settings() const {
  DigitalSettings record;
  for (int n = 1; n <= kChannels; ++n) {
    record.area(n) = ui_.Cmb_Area(n)->itemIndex();
    record.byteAddress(n) = ui_.Sp_Byte(n)->value();
    record.bit(n) = ui_.Sp_Bit(n)->value();
    record.color(n) = ui_.Color_(n)->brushColor();  // the swatch, not the trace
  }
  return record;
}

// All areas are set first, then all byte addresses, then all bits, following the file's order.
void DigitalPage::loadNumbers(const DigitalSettings& record) {
  for (int n = 1; n <= kChannels; ++n) ui_.Cmb_Area(n)->setItemIndex(record.area(n));
  for (int n = 1; n <= kChannels; ++n) ui_.Sp_Byte(n)->setValue(record.byteAddress(n));
  for (int n = 1; n <= kChannels; ++n) ui_.Sp_Bit(n)->setValue(record.bit(n));
}

void DigitalPage::writeSettings() {
  host().EscribeINIDigi();
}

void DigitalPage::Cmb_Area1Select() {
  if (!host().copiesToAll()) return;
  for (int n = 2; n <= kChannels; ++n) ui_.Cmb_Area(n)->setItemIndex(ui_.Cmb_Area(1)->itemIndex());
}
