#pragma once

#include "channels/SamplingPage.h"
#include "core/PerChannel.h"

#include <cstdint>

struct Ui_TabDixital;

// The page "Digital": each channel one bit of a byte, drawn in a band of its own.
class DigitalPage : public SamplingPage {
 public:
  // The page `tab` with the controls of `ui`, built before and outliving the page.
  DigitalPage(PageHost& host, Ui_TabDixital& ui, QWidget* tab);

  // "Ca&mbiar todos" from channel 1's area selector.
  void Cmb_Area1Select();

 protected:
  void readChannels(daveConnection* connection) override;
  void evaluate(std::array<double, kChannels>& levels,
                std::array<QString, kChannels>& texts) override;
  void writeSettings() override;

 private:
  Ui_TabDixital& ui_;
  PerChannel<uint8_t> buffer_;  // BufferD: the byte read for each channel
};
