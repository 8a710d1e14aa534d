#pragma once

#include "core/DataTypes.h"
#include "core/PerChannel.h"

#include <QString>
#include <array>
#include <cstdint>

// How a channel's bytes become the value it plots and the text it shows.

// The single-precision value whose 32-bit encoding the four bytes hold, the first byte least
// significant.
float ConvierteReal(const std::array<uint8_t, 4>& bytes);

// A Real kept truncated toward zero to hundredths: widened, times 100, truncated to a signed
// 64-bit whole number, divided by 100. Zero gives +0. NaN and the infinities pass through. A
// finite value too large for the 64-bit step is already whole, so it is kept as it is.
double truncateToHundredths(float f);

struct AnalogDecode {
  bool decoded = false;  // false: no value this tick (no type, or a Real not read whole)
  double value = 0;
};

// The value of an analog channel from its read group (group[0] the byte at the channel's first
// address, the most significant) by its data-type index. Each type uses its own bytes whatever
// the last read delivered: bytes it did not deliver are those an earlier read left.
AnalogDecode decodeAnalog(int typeIndex, int readLength,
                          const std::array<uint8_t, kMaxReadLength>& group);

// The value box and data-line text of a decoded analog value: the integer types as decimal
// digits, "Real" in the general number text; "NaN", "INF" and "-INF" for the values no number
// text has.
QString analogValueText(int typeIndex, double value);

// Bit `bit` (0, the least significant, to 7) of a byte; any other bit number is never set.
bool bitIsSet(uint8_t byte, int bit);

// The digital chart gives each channel a band of its own, kDigitalBand high, channel 1 at the
// top: the chart's Y range is 0 to kDigitalLevels.
inline constexpr int kDigitalBand = 2;
inline constexpr int kDigitalLevels = kChannels * kDigitalBand;

// Level a digital channel (1 to 8) plots: 17 - 2n when its bit is set, 16 - 2n when clear, so
// channel 1 steps at the top of the chart and channel 8 at the bottom.
int digitalLevel(int channel, bool bit);

// Value text of a digital channel.
QString digitalValueText(bool bit);
