#pragma once

#include "core/Colors.h"
#include "core/Errors.h"
#include "core/PerChannel.h"

#include <QString>
#include <algorithm>
#include <cstdint>
#include <optional>

class IniFile;

// The values of the settings file's three sections, as the windows copy them into and out of
// their controls. Key names, defaults and conversions live in one table per section
// (SettingsLayout.cpp), which both reads and writes: the file's layout is written down once.
// A record made by hand starts all zero; the file's defaults are what a read gives for a
// missing key.

// "Comunicacion": the controller's address, port and driver.
struct ConnectionSettings {
  QString ip;
  int32_t port = 0;
  // The driver index as the file holds it (0 "Siemens 1200/1500", 1 "Siemens 300"); the main
  // window keeps its low 8 bits.
  int32_t plc = 0;

  bool operator==(const ConnectionSettings&) const = default;
};

// "Digital": the eight digital channels.
struct DigitalSettings {
  PerChannel<int32_t> area;  // list index
  PerChannel<int32_t> byteAddress;
  PerChannel<int32_t> bit;
  PerChannel<TColor> color;

  bool operator==(const DigitalSettings&) const = default;
};

// An analog Y range: its lower and upper limit.
struct YRange {
  int32_t lower = 0;
  int32_t upper = 0;
};

// The Y range the analog page is built with (its limit boxes and its chart), and the one a
// refused limit goes back to. The file's default upper limit is 1, not this one's.
inline constexpr YRange kWindowYRange{0, 100};

// "Analogico": the eight analog channels and the Y range.
struct AnalogSettings {
  PerChannel<int32_t> area;  // list index
  PerChannel<int32_t> type;  // data-type list index
  PerChannel<int32_t> number;
  PerChannel<int32_t> address;
  int32_t yLower = 0;
  int32_t yUpper = 0;
  PerChannel<TColor> color;

  bool operator==(const AnalogSettings&) const = default;
};

// What a read of the whole file finds: every number and the connection first, then the
// colours channel by channel, the digital page's before the analog page's. A colour that does
// not convert ends the reading there: the colours before it are read, it and the later ones
// are not, and its error is kept for the caller to raise once it has loaded what was read.
struct StoredSettings {
  ConnectionSettings connection;
  DigitalSettings digital;
  AnalogSettings analog;
  int colorsRead = 0;  // 0 to 16, in the order above
  std::optional<ConvertError> colorError;

  bool digitalColorRead(int n) const { return n <= colorsRead; }
  bool analogColorRead(int n) const { return kChannels + n <= colorsRead; }
  // How many of a page's colours were read, channel 1 on.
  int digitalColorsRead() const { return std::min(colorsRead, kChannels); }
  int analogColorsRead() const { return std::max(colorsRead - kChannels, 0); }
};

// Never raises: a missing or malformed number is its default, a bad colour goes to colorError.
StoredSettings readSettings(const IniFile& ini);

// Each writes its own section only, every key of it, in the section's order.
void writeSettings(IniFile& ini, const ConnectionSettings& settings);
void writeSettings(IniFile& ini, const DigitalSettings& settings);
void writeSettings(IniFile& ini, const AnalogSettings& settings);
