#pragma once

#include "channels/SamplingPage.h"
#include "core/PerChannel.h"
#include "core/SettingsLayout.h"
#include "forms/Ui_TabDixital.h"

#include <cstdint>

// The page "Digital": each channel one bit of a byte, drawn in a band of its own.
class DigitalPage : public SamplingPage {
 public:
  // Builds the page's controls on `tab`, which outlives the page.
  DigitalPage(PageHost& host, SamplingState& shared, QWidget* tab);

  Ui_TabDixital& ui() { return ui_; }
  const Ui_TabDixital& ui() const { return ui_; }

  // The page's settings record, out of its controls.
  DigitalSettings settings() const;
  // The record's numbers into the controls, control by control in the file's order; its
  // colours go in after (loadColors).
  void loadNumbers(const DigitalSettings& record);

  // "Ca&mbiar todos" from channel 1's area selector.
  void Cmb_Area1Select();

 protected:
  void readChannels(daveConnection* connection) override;
  void evaluate(std::array<double, kChannels>& levels,
                std::array<QString, kChannels>& texts) override;
  void writeSettings() override;

 private:
  Ui_TabDixital ui_;
  PerChannel<uint8_t> buffer_;  // BufferD: the byte read for each channel
};
