#pragma once

#include "channels/SamplingPage.h"
#include "core/DataTypes.h"
#include "core/PerChannel.h"
#include "core/SettingsLayout.h"
#include "forms/Ui_TabAnaloxico.h"

#include <QString>
#include <array>
#include <cstdint>

// The page "Analógico": each channel a value of its data type read from its area and address,
// shown in its value box; the Y limits move the value axis.
class AnalogPage : public SamplingPage {
 public:
  // Builds the page's controls on `tab`, which outlives the page.
  AnalogPage(PageHost& host, SamplingState& shared, QWidget* tab);

  Ui_TabAnaloxico& ui() { return ui_; }
  const Ui_TabAnaloxico& ui() const { return ui_; }

  // The page's settings record, out of its controls.
  AnalogSettings settings() const;
  // The record's numbers into the controls, control by control in the file's order, the Y
  // limits last: a Y limit's change handler sees what came before. Its colours go in after
  // (loadColors).
  void loadNumbers(const AnalogSettings& record);

  // Showing the page reloads the settings, then applies the data-block rule to every channel.
  void Tab_Show() override;
  // The colour also goes to the text of the channel's value box.
  void setColor(int n, TColor color) override;

  // Area and type selectors of channel n (1 to 8); channel 1's copy to all channels.
  void Cmb_AreaASelect(int n);
  void Cmb_TipoSelect(int n);
  // Only a data block has a number: for any other area of channel n, or none, its number box
  // is disabled and set to 0; for "DB" it is enabled and keeps its number.
  void applyDataBlockRule(int n);
  // The bytes read for channel n follow its type; an index outside the list keeps them. Runs
  // at every change of the type box's index, from the user or from code.
  void applyReadLengthRule(int n);
  // The bytes read for channel n: 1, 2 or 4; 0 until its type first sets them.
  uint8_t& readLength(int n) { return readLengths_(n); }
  uint8_t readLength(int n) const { return readLengths_(n); }

  // Channel n's value box gets `text` while its trace is ticked, else the empty text.
  void PonDato(int n, const QString& text);

  // The Y limits' change events.
  void Sp_LChange();
  void Sp_HChange();
  // Puts a stored pair of Y limits into Sp_L, Sp_H and the axis (settings reload).
  void applyStoredYLimits(int32_t lower, int32_t upper);

 protected:
  void readChannels(daveConnection* connection) override;
  void evaluate(std::array<double, kChannels>& values,
                std::array<QString, kChannels>& texts) override;
  void writeSettings() override;
  void stopped() override;

 private:
  bool limitsInOrder();
  void showLimits(int32_t lower, int32_t upper);
  void resetUpper(int32_t lower);
  void resetLower(int32_t upper);

  Ui_TabAnaloxico ui_;
  PerChannel<uint8_t> readLengths_;                         // Longitud1 ... Longitud8
  PerChannel<std::array<uint8_t, kMaxReadLength>> buffer_;  // BufferA: each channel's read group
  // The last drawable value of each channel: what an undecoded channel's trace holds.
  PerChannel<double> lastValue_;
};
