/*
 * Turns a channel's read group, most significant byte first, into a plotted value and its text,
 * and maps digital bits to chart levels. decodeAnalog picks each type's bytes by type index and
 * passes a Real through ConvierteReal and truncateToHundredths; analogValueText then prints the
 * integer types as whole digits and a Real as general number text.
 */
#include "core/Decoding.h"

#include "core/DataTypes.h"
#include "core/NumberText.h"

#include <bit>
#include <cmath>

namespace {

// 2^63: the first magnitude a signed 64-bit integer cannot hold.
constexpr double kInt64Limit = 9223372036854775808.0;

uint32_t word32(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
  return (uint32_t{b0} << 24) | (uint32_t{b1} << 16) | (uint32_t{b2} << 8) | uint32_t{b3};
}

uint16_t word16(uint8_t b0, uint8_t b1) {
  return static_cast<uint16_t>((b0 << 8) | b1);
}

}  // namespace

float ConvierteReal(const std::array<uint8_t, 4>& bytes) {
  // The bytes go in reversed, so bytes[3] becomes the top byte: {0x00,0x00,0x80,0x3F} gives
  // 0x3F800000, which is 1.0f.
  return std::bit_cast<float>(word32(bytes[3], bytes[2], bytes[1], bytes[0]));
}

double truncateToHundredths(float f) {
  const double wide = f;
  if (!std::isfinite(wide)) return wide;
  const double scaled = wide * 100.0;  // exact: a single has 24 significant bits
  if (std::fabs(scaled) >= kInt64Limit) return wide;
  // For example, 0.125f scales to 12.5 and truncates to 12, giving 0.12; -0.125f gives -12 and so
  // -0.12, not -0.13.
  const auto whole = static_cast<int64_t>(scaled);  // toward zero
  return static_cast<double>(whole) / 100.0;
}

AnalogDecode decodeAnalog(int typeIndex, int readLength,
                          const std::array<uint8_t, kMaxReadLength>& group) {
  const uint8_t b0 = group[0], b1 = group[1], b2 = group[2], b3 = group[3];
  AnalogDecode d;
  d.decoded = true;
  switch (typeIndex) {
    case kTypeByte:
    case kTypeUSInt:
      d.value = b0;
      break;
    case kTypeDInt:
      d.value = static_cast<int32_t>(word32(b0, b1, b2, b3));
      break;
    case kTypeInt:
      d.value = static_cast<int16_t>(word16(b0, b1));
      break;
    case kTypeReal:
      // A Real needs all four bytes from this read; a shorter read gives no value this tick.
      if (readLength != ReadLengthOfType(kTypeReal)) return {};
      // The group is reversed here because ConvierteReal takes its first byte as the least
      // significant, while group[0] is the most significant.
      d.value = truncateToHundredths(ConvierteReal({b3, b2, b1, b0}));
      break;
    case kTypeSInt:
      d.value = static_cast<int8_t>(b0);
      break;
    case kTypeUDInt:
      d.value = word32(b0, b1, b2, b3);
      break;
    case kTypeUInt:
      d.value = word16(b0, b1);
      break;
    default:
      return {};
  }
  return d;
}

QString analogValueText(int typeIndex, double value) {
  const bool integerType =
      typeIndex >= 0 && typeIndex < static_cast<int>(kDataTypes.size()) && typeIndex != kTypeReal;
  // The integer types never exceed 32 bits; the range test only keeps the conversion defined.
  if (integerType && value > -kInt64Limit && value < kInt64Limit)
    return QString::number(static_cast<int64_t>(value));
  return generalNumberText(value);
}

bool bitIsSet(uint8_t byte, int bit) {
  if (bit < 0 || bit > 7) return false;
  return ((byte >> bit) & 1) != 0;
}

int digitalLevel(int channel, bool bit) {
  return kDigitalLevels - kDigitalBand * channel + (bit ? 1 : 0);
}

QString digitalValueText(bool bit) {
  return bit ? QStringLiteral("1") : QStringLiteral("0");
}
