// The sampling rules stated without a window: data-type table, decoding, value texts, the data
// line, the trace window and the light counter.
#include "core/ActivityLight.h"
#include "core/DataLine.h"
#include "core/DataTypes.h"
#include "core/Decoding.h"
#include "core/NumberText.h"
#include "core/TraceWindow.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <array>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

using Group = std::array<uint8_t, 4>;

// The expected values for cases with no finite number. kNaN can only be checked through isnan or
// expectSameDouble, because EXPECT_EQ never finds NaN equal to NaN.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Sets the default locale for one test and puts the earlier one back.
class DefaultLocale {
 public:
  // saved_ is built before this body runs, and a QLocale built with no arguments takes the current
  // default. So the earlier locale is captured before setDefault replaces it, and the destructor
  // puts back exactly that locale.
  explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
  ~DefaultLocale() { QLocale::setDefault(saved_); }
  // Copying is deleted so that no two guards can restore the same saved locale. A copy could leave
  // one test's locale in force for the tests after it.
  DefaultLocale(const DefaultLocale&) = delete;
  DefaultLocale& operator=(const DefaultLocale&) = delete;

 private:
  QLocale saved_;
};

// Equal as values, NaN equal to NaN, and +0 told from -0.
void expectSameDouble(double expected, double actual) {
  // NaN is handled first because the EXPECT_EQ below fails for any two NaNs. Any NaN payload in
  // actual passes.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << actual;
    return;
  }
  EXPECT_EQ(expected, actual);
  // EXPECT_EQ holds 0.0 and -0.0 equal, so the sign bit is compared on its own. For example,
  // expected 0.0 against actual -0.0 passes the line above and fails here.
  EXPECT_EQ(std::signbit(expected), std::signbit(actual)) << actual;
}

// ---------------------------------------------------------------------------------------------
// The data-type and area tables

TEST(DataTypes, ListOrderNamesAndBytesRead) {
  // The expected list order, which is alphabetical. Index i names the same type in kDataTypes,
  // ReadLengthOfType and dataTypeNames, and the type indices used by the decoding tests below
  // follow it.
  const std::array<const char*, 8> names = {"Byte", "DInt",  "Int",  "Real",
                                            "SInt", "UDInt", "UInt", "USInt"};
  const std::array<int, 8> bytes = {1, 4, 2, 4, 1, 4, 2, 1};
  // ASSERT rather than EXPECT, so the loop never indexes past a shorter name list.
  ASSERT_EQ(dataTypeNames().size(), 8);
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_STREQ(kDataTypes[static_cast<std::size_t>(i)].name, names[static_cast<std::size_t>(i)]);
    EXPECT_EQ(ReadLengthOfType(i), bytes[static_cast<std::size_t>(i)]);
    EXPECT_EQ(dataTypeNames()[i], QString::fromLatin1(names[static_cast<std::size_t>(i)]));
    // No type may need a longer read than kMaxReadLength.
    EXPECT_LE(ReadLengthOfType(i), kMaxReadLength);
  }
  // These tie the named constants to their rows, not only the loop positions: kTypeReal must be
  // the four-byte row and kTypeUSInt a one-byte row.
  EXPECT_EQ(ReadLengthOfType(kTypeReal), 4);
  EXPECT_EQ(kDataTypes[kTypeUSInt].bytes, 1);
}

TEST(DataTypes, IndexOutsideTheListReadsNothing) {
  // Any index outside 0 to 7, including both int extremes, must give length 0 rather than reach
  // into the table.
  for (const int index : {-1, 8, 9, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(ReadLengthOfType(index), 0);
  }
}

// The area codes the client sends. The wire test expects the same four values in tshark's
// item.area column.
TEST(DataTypes, AreaCodesOfBothPages) {
  EXPECT_EQ(kAreaInputs, 0x81);
  EXPECT_EQ(kAreaOutputs, 0x82);
  EXPECT_EQ(kAreaFlags, 0x83);
  EXPECT_EQ(kAreaDataBlocks, 0x84);

  // The digital page offers I, Q and M in that order, and the box index picks the code.
  EXPECT_EQ(digitalAreaNames(), (QStringList{"I", "Q", "M"}));
  EXPECT_EQ(digitalAreaCode(0), 0x81);
  EXPECT_EQ(digitalAreaCode(1), 0x82);
  EXPECT_EQ(digitalAreaCode(2), 0x83);

  EXPECT_EQ(analogAreaNames(), (QStringList{"DB", "I", "Q", "M"}));
  EXPECT_EQ(analogAreaCode(0), 0x84);
  EXPECT_EQ(analogAreaCode(1), 0x81);
  EXPECT_EQ(analogAreaCode(2), 0x82);
  EXPECT_EQ(analogAreaCode(3), 0x83);
}

// The codes are optional. An index with no area gives no value instead of a code, for negative and
// huge indices alike.
TEST(DataTypes, AreaIndexOutsideTheListGivesNoRead) {
  for (const int index : {-1, -2, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(index);
    EXPECT_FALSE(digitalAreaCode(index).has_value());
    EXPECT_FALSE(analogAreaCode(index).has_value());
  }
  // Index 3 is valid on the analog page (M) but one past the end of the digital page.
  EXPECT_FALSE(digitalAreaCode(3).has_value());  // the digital page has no "DB"
  EXPECT_FALSE(analogAreaCode(4).has_value());
}

// The data-block number is passed through only for index 0. Every other area yields 0, whatever
// number the box holds.
TEST(DataTypes, OnlyDataBlocksPassTheirNumber) {
  EXPECT_EQ(analogReadDataBlock(0, 5), 5);   // "DB"
  EXPECT_EQ(analogReadDataBlock(1, 5), 0);   // "I"
  EXPECT_EQ(analogReadDataBlock(2, 7), 0);   // "Q"
  EXPECT_EQ(analogReadDataBlock(3, 99), 0);  // "M", whatever the box holds
}

// ---------------------------------------------------------------------------------------------
// Decoding

TEST(ConvierteReal, FirstByteLeastSignificant) {
  // ConvierteReal takes the four bytes in the reverse order of the controller's group.
  // {0x00,0x00,0x48,0x41} here is the same 12.5 that decodeAnalog reads from
  // {0x41,0x48,0x00,0x00}.
  EXPECT_EQ(ConvierteReal({0x00, 0x00, 0x48, 0x41}), 12.5f);
  EXPECT_EQ(ConvierteReal({0x00, 0x00, 0x80, 0x3F}), 1.0f);
  EXPECT_EQ(ConvierteReal({0x00, 0x00, 0x80, 0xBF}), -1.0f);
  // Only the sign bit is set, giving -0. That needs signbit, because -0 compares equal to 0.
  EXPECT_TRUE(std::signbit(ConvierteReal({0x00, 0x00, 0x00, 0x80})));
  // The raw bits must pass through unchanged: the smallest denormal, FLT_MAX and a NaN come out as
  // such, with no clamping.
  EXPECT_EQ(ConvierteReal({0x01, 0x00, 0x00, 0x00}), std::numeric_limits<float>::denorm_min());
  EXPECT_EQ(ConvierteReal({0xFF, 0xFF, 0x7F, 0x7F}), FLT_MAX);
  EXPECT_TRUE(std::isnan(ConvierteReal({0x00, 0x00, 0xC0, 0x7F})));
}

// One controller byte pattern and what each of the eight types makes of it, each read whole.
struct ByteCase {
  // The group as read from the controller, most significant byte first.
  Group bytes;
  // Indexed by type number in list order, so values[3] is the Real reading.
  std::array<double, 8> values;  // "Byte" ... "USInt"
};

// Each type is read with its own length. Byte, SInt and USInt see byte 0, Int and UInt see bytes 0
// to 1, and the rest see all four. For {0xFF,0xFE,..}: Int 0xFFFE is -2, UInt 65534, Byte 255,
// SInt -1.
TEST(DecodeAnalog, EveryTypeOfTheByteCases) {
  // The Real column holds the value truncated to hundredths, as the row comments say. Rows whose
  // four bytes are not a number expect NaN.
  const std::vector<ByteCase> cases = {
      {{0xFF, 0xFE, 0x00, 0x00}, {255, -131072, -2, kNaN, -1, 4294836224.0, 65534, 255}},
      {{0x80, 0x00, 0x00, 0x00}, {128, -2147483648.0, -32768, 0, -128, 2147483648.0, 32768, 128}},
      {{0xFF, 0xFF, 0xFF, 0xFF}, {255, -1, -1, kNaN, -1, 4294967295.0, 65535, 255}},
      {{0x41, 0x48, 0x00, 0x00}, {65, 1095237632, 16712, 12.5, 65, 1095237632, 16712, 65}},
      {{0xC0, 0x49, 0x0F, 0xD0}, {192, -1068953648, -16311, -3.14, -64, 3226013648.0, 49225, 192}},
      {{0x3F, 0x80, 0xA3, 0xD7},  // the single nearest 1.005 lies below it: truncated to 1
       {63, 1065395159, 16256, 1, 63, 1065395159, 16256, 63}},
      {{0xBB, 0x83, 0x12, 0x6F},  // about -0.004: +0, never -0
       {187, -1149037969, -17533, 0, -69, 3145929327.0, 48003, 187}},
      {{0x7F, 0xFF, 0x00, 0x01}, {127, 2147418113, 32767, kNaN, 127, 2147418113, 32767, 127}},
  };
  for (const ByteCase& c : cases) {
    for (int type = 0; type < 8; ++type) {
      SCOPED_TRACE(testing::Message()
                   << "bytes " << std::hex << int{c.bytes[0]} << ' ' << int{c.bytes[1]} << ' '
                   << int{c.bytes[2]} << ' ' << int{c.bytes[3]} << std::dec << ", type " << type);
      // The length comes from the table, so every case is a whole read. ASSERT stops before an
      // undecoded value is compared.
      const AnalogDecode d = decodeAnalog(type, ReadLengthOfType(type), c.bytes);
      ASSERT_TRUE(d.decoded);
      expectSameDouble(c.values[static_cast<std::size_t>(type)], d.value);
    }
  }
}

TEST(DecodeAnalog, ValueBoxTextsOfTheByteCases) {
  // The C locale fixes '.' as the decimal separator for the Real texts below.
  const DefaultLocale c(QLocale::c());
  struct Case {
    int type;
    Group bytes;
    const char* text;
  };
  // The Real texts show -0 as "0", NaN payloads as "NaN", infinities as "INF"/"-INF", and values
  // past the fixed range in exponent form with 15 significant digits.
  const std::vector<Case> cases = {
      {kTypeInt, {0xFF, 0xFE, 0, 0}, "-2"},
      {kTypeUInt, {0xFF, 0xFE, 0, 0}, "65534"},
      {kTypeDInt, {0xFF, 0xFF, 0xFF, 0xFF}, "-1"},
      {kTypeUDInt, {0xFF, 0xFF, 0xFF, 0xFF}, "4294967295"},
      {kTypeDInt, {0x80, 0, 0, 0}, "-2147483648"},
      {kTypeUDInt, {0x80, 0, 0, 0}, "2147483648"},
      {kTypeInt, {0x80, 0, 0, 0}, "-32768"},
      {kTypeSInt, {0x80, 0, 0, 0}, "-128"},
      {kTypeByte, {0x80, 0, 0, 0}, "128"},
      {kTypeUSInt, {0x80, 0, 0, 0}, "128"},
      {kTypeReal, {0x41, 0x48, 0x00, 0x00}, "12.5"},
      {kTypeReal, {0xC0, 0x49, 0x0F, 0xD0}, "-3.14"},
      {kTypeReal, {0x3F, 0x80, 0xA3, 0xD7}, "1"},
      {kTypeReal, {0xBB, 0x83, 0x12, 0x6F}, "0"},
      {kTypeReal, {0x80, 0x00, 0x00, 0x00}, "0"},  // -0 read from the controller
      {kTypeReal, {0x7F, 0xC0, 0x00, 0x00}, "NaN"},
      {kTypeReal, {0xFF, 0xFF, 0xFF, 0xFF}, "NaN"},
      {kTypeReal, {0x7F, 0x80, 0x00, 0x00}, "INF"},
      {kTypeReal, {0xFF, 0x80, 0x00, 0x00}, "-INF"},
      {kTypeReal, {0x7F, 0x7F, 0xFF, 0xFF}, "3.40282346638529E38"},   // FLT_MAX
      {kTypeReal, {0xFF, 0x7F, 0xFF, 0xFF}, "-3.40282346638529E38"},  // -FLT_MAX
      {kTypeReal, {0x5E, 0x80, 0x00, 0x00}, "4.61168601842739E18"},   // 2^62
      {kTypeReal, {0x00, 0x00, 0x00, 0x01}, "0"},                     // a denormal
      {kTypeReal, {0x4B, 0x3F, 0xFF, 0xFF}, "12582911"},  // 2^23 + 2^22 - 1: whole, no hundredths
  };
  // The text is built from the decoded value, so each row checks decodeAnalog and analogValueText
  // together.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const AnalogDecode d = decodeAnalog(c.type, ReadLengthOfType(c.type), c.bytes);
    ASSERT_TRUE(d.decoded);
    EXPECT_EQ(analogValueText(c.type, d.value), QString::fromLatin1(c.text));
  }
}

// The group is decoded whole, whatever the length, so a short read only refreshes its leading
// bytes. {0x12,0x34,0x56,0x78} as DInt is 0x12345678 = 305419896, as Int 0x1234 = 4660, as Byte
// 0x12 = 18. A DInt read of length 1 into {0xFF,0,0,0} gives 0xFF000000 signed, -16777216.
TEST(DecodeAnalog, ShortReadsUseTheBytesLeftOver) {
  // Bytes 1 to 3 are those an earlier read left in the group.
  const Group group = {0x12, 0x34, 0x56, 0x78};
  for (const int length : {0, 1, 2, 4}) {
    SCOPED_TRACE(length);
    // Lengths 0 and 2 still give the four-byte DInt value and count as decoded. Only Real depends
    // on the length.
    EXPECT_EQ(decodeAnalog(kTypeDInt, length, group).value, 305419896.0);
    EXPECT_EQ(decodeAnalog(kTypeUDInt, length, group).value, 305419896.0);
    EXPECT_EQ(decodeAnalog(kTypeInt, length, group).value, 4660.0);
    EXPECT_EQ(decodeAnalog(kTypeUInt, length, group).value, 4660.0);
    EXPECT_EQ(decodeAnalog(kTypeByte, length, group).value, 18.0);
    EXPECT_TRUE(decodeAnalog(kTypeDInt, length, group).decoded);
  }
  // A DInt with a fresh byte 0 and a group never filled further.
  EXPECT_EQ(decodeAnalog(kTypeDInt, 1, {0xFF, 0, 0, 0}).value, -16777216.0);
  EXPECT_EQ(decodeAnalog(kTypeDInt, 1, {0, 0, 0, 0}).value, 0.0);
}

// A Real is decoded only when exactly 4 bytes were read. A partial, empty, overlong or negative
// length is rejected, unlike the integer types above.
TEST(DecodeAnalog, NotDecodedWithoutTypeOrWithARealNotReadWhole) {
  const Group group = {0x41, 0x48, 0x00, 0x00};
  for (const int length : {0, 1, 2, 3, 5, 255, -1}) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(decodeAnalog(kTypeReal, length, group).decoded);
  }
  // Type indices outside the table are never decoded and give value 0.
  for (const int type : {-1, 8, 100, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(type);
    EXPECT_FALSE(decodeAnalog(type, 4, group).decoded);
    EXPECT_EQ(decodeAnalog(type, 4, group).value, 0.0);
  }
  EXPECT_TRUE(decodeAnalog(kTypeReal, 4, group).decoded);
}

// An all-zero group must give +0, not -0, for every type, and the box text "0".
TEST(DecodeAnalog, AllGroupsZeroShowZero) {
  const DefaultLocale c(QLocale::c());
  for (int type = 0; type < 8; ++type) {
    SCOPED_TRACE(type);
    const AnalogDecode d = decodeAnalog(type, ReadLengthOfType(type), {0, 0, 0, 0});
    ASSERT_TRUE(d.decoded);
    expectSameDouble(0.0, d.value);
    EXPECT_EQ(analogValueText(type, d.value), QStringLiteral("0"));
  }
}

// Truncation toward zero at two decimals, not rounding: 99.999 gives 99.99 and -99.999 gives
// -99.99. Small negatives such as -0.004 must end as +0, which expectSameDouble checks through the
// sign bit.
TEST(TruncateToHundredths, TowardZeroNeverRounded) {
  struct Case {
    float f;
    double expected;
  };
  // Values such as 1.005f and 0.01f are stored just below their decimal, so truncation drops a
  // hundredth: 1 and 0.
  const std::vector<Case> cases = {
      {12.5f, 12.5},
      {1.005f, 1},  // stored just below 1.005
      {-3.14159f, -3.14},
      {3.14159f, 3.14},
      {0.25f, 0.25},
      {0.01f, 0},  // stored just below 0.01
      {0.02f, 0.01},
      {-0.004f, 0},
      {-0.0f, 0},
      {0.0f, 0},
      {99.999f, 99.99},
      {-99.999f, -99.99},
      {std::numeric_limits<float>::denorm_min(), 0},
      {-std::numeric_limits<float>::denorm_min(), 0},
      {16777216.0f, 16777216},
  };
  // The argument is a float and the result a double, so each expected value is the double nearest
  // the truncated decimal.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.f);
    expectSameDouble(c.expected, truncateToHundredths(c.f));
  }
}

// NaN, the infinities and FLT_MAX must come back unchanged, with no hundredths taken from them.
TEST(TruncateToHundredths, ValuesWithoutATruncationPassThrough) {
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_TRUE(std::isnan(truncateToHundredths(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(truncateToHundredths(inf), kInf);
  EXPECT_EQ(truncateToHundredths(-inf), -kInf);
  EXPECT_EQ(truncateToHundredths(FLT_MAX), double{FLT_MAX});
  EXPECT_EQ(truncateToHundredths(-FLT_MAX), -double{FLT_MAX});

  // Either side of 2^63 / 100: floats that large are whole, so the value is the float itself.
  const float limit = 92233720368547758.08f;
  // The float just below, at and just above the bound near 2^63 / 100, with both signs, plus
  // values far beyond it. Every one must be returned exactly, with no change from the truncation.
  for (const float f : {std::nextafter(limit, 0.0f), limit, std::nextafter(limit, inf),
                        -std::nextafter(limit, 0.0f), -limit, 1e17f, -1e17f, 1e30f}) {
    SCOPED_TRACE(f);
    EXPECT_EQ(truncateToHundredths(f), double{f});
  }
}

// Under a Spanish locale, integer types are never grouped and a Real takes the comma. A whole Real
// such as 1234567 is also ungrouped and shows no decimals.
TEST(AnalogValueText, IntegersNeverGroupedUnderAnyLocale) {
  const DefaultLocale spanish(QLocale(QLocale::Spanish, QLocale::Spain));
  EXPECT_EQ(analogValueText(kTypeDInt, -2147483648.0), QStringLiteral("-2147483648"));
  EXPECT_EQ(analogValueText(kTypeUDInt, 4294967295.0), QStringLiteral("4294967295"));
  EXPECT_EQ(analogValueText(kTypeInt, -32768), QStringLiteral("-32768"));
  EXPECT_EQ(analogValueText(kTypeUInt, 65535), QStringLiteral("65535"));
  EXPECT_EQ(analogValueText(kTypeReal, 12.5), QStringLiteral("12,5"));
  EXPECT_EQ(analogValueText(kTypeReal, -3.14), QStringLiteral("-3,14"));
  EXPECT_EQ(analogValueText(kTypeReal, 1234567), QStringLiteral("1234567"));
}

// In the C locale, every integer type's box text must equal generalNumberText for the values that
// type can hold, from 0 to the UDInt and DInt extremes.
TEST(AnalogValueText, IntegerTextAgreesWithTheNumberText) {
  // The data line writes analog values in the number text; the integer types' box text must
  // read the same.
  const DefaultLocale c(QLocale::c());
  for (const double v : {0.0, 1.0, -1.0, 255.0, -128.0, 65535.0, -32768.0, 2147483647.0,
                         -2147483648.0, 4294967295.0}) {
    SCOPED_TRACE(v);
    for (const int type : {kTypeByte, kTypeDInt, kTypeInt, kTypeSInt, kTypeUDInt, kTypeUInt}) {
      EXPECT_EQ(analogValueText(type, v), generalNumberText(v));
    }
  }
}

// An integer type given NaN, an infinity or a value past its range falls back to the general text.
// -2^63 appears in 15-digit exponent form, and a type outside the table (-1) gives the general
// text too.
TEST(AnalogValueText, ValuesNoIntegerHoldsStillGetAText) {
  const DefaultLocale c(QLocale::c());
  EXPECT_EQ(analogValueText(kTypeDInt, kNaN), QStringLiteral("NaN"));
  EXPECT_EQ(analogValueText(kTypeUDInt, kInf), QStringLiteral("INF"));
  EXPECT_EQ(analogValueText(kTypeInt, -kInf), QStringLiteral("-INF"));
  EXPECT_EQ(analogValueText(kTypeDInt, 1e30), QStringLiteral("1E30"));
  EXPECT_EQ(analogValueText(kTypeDInt, -9223372036854775808.0),
            QStringLiteral("-9.22337203685478E18"));
  EXPECT_EQ(analogValueText(-1, 2.5), QStringLiteral("2.5"));
}

// ---------------------------------------------------------------------------------------------
// Digital channels

TEST(Digital, BitTest) {
  // 5 is binary 101, so bits 0 and 2 are set.
  const std::array<bool, 8> five = {true, false, true, false, false, false, false, false};
  for (int bit = 0; bit < 8; ++bit) {
    SCOPED_TRACE(bit);
    EXPECT_EQ(bitIsSet(5, bit), five[static_cast<std::size_t>(bit)]);
    EXPECT_EQ(bitIsSet(128, bit), bit == 7);
    EXPECT_TRUE(bitIsSet(0xFF, bit));
    EXPECT_FALSE(bitIsSet(0, bit));
  }
  // A bit number outside 0 to 7 tests false even on 0xFF, for negative and huge shifts alike.
  for (const int bit : {-1, 8, 31, 32, 64, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(bit);
    EXPECT_FALSE(bitIsSet(0xFF, bit));
  }
}

TEST(Digital, LevelsKeepEachChannelInItsOwnBand) {
  // Channel n sits at 17 - 2n when high and 16 - 2n when low: channel 1 at 15/14, channel 8 at
  // 1/0. The bands never overlap, and channel 1 is drawn on top.
  const std::array<int, 8> high = {15, 13, 11, 9, 7, 5, 3, 1};
  const std::array<int, 8> low = {14, 12, 10, 8, 6, 4, 2, 0};
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(digitalLevel(n, true), high[static_cast<std::size_t>(n - 1)]);
    EXPECT_EQ(digitalLevel(n, false), low[static_cast<std::size_t>(n - 1)]);
  }
  EXPECT_EQ(digitalValueText(true), QStringLiteral("1"));
  EXPECT_EQ(digitalValueText(false), QStringLiteral("0"));
}

// Byte 5 sets bits 0 and 2. Channel 1 reads bit 2 (set) and sits at 15, channel 3 reads bit 1
// (clear) and sits at 16 - 6 = 10, and channel 8 reads bit 0 (set) and sits at 1.
TEST(Digital, ChannelsOnByteFive) {
  // Channel 1 on bit 2, channel 3 on bit 1, channel 8 on bit 0.
  EXPECT_EQ(digitalLevel(1, bitIsSet(5, 2)), 15);
  EXPECT_EQ(digitalValueText(bitIsSet(5, 2)), QStringLiteral("1"));
  EXPECT_EQ(digitalLevel(3, bitIsSet(5, 1)), 10);
  EXPECT_EQ(digitalValueText(bitIsSet(5, 1)), QStringLiteral("0"));
  EXPECT_EQ(digitalLevel(8, bitIsSet(5, 0)), 1);
}

// ---------------------------------------------------------------------------------------------
// The general number text

struct TextCase {
  double value;
  // The separator is passed in, so the table does not depend on the default locale.
  const char* separator;
  const char* text;
};

// The rules the table shows: 15 significant digits, and fixed form for decimal exponents -5 to 14.
// Outside that it uses "E" with no plus sign or leading zeros. Trailing zeros and a bare separator
// are dropped, and -0 shows as "0".
TEST(GeneralNumberText, Table) {
  // Rounding to 15 digits can move a value across a boundary. 999999999999999.9 rounds to 1E15 and
  // leaves fixed form, while 0.000009999999999999999 rounds up to 0.00001 and enters it.
  const std::vector<TextCase> cases = {
      // zero, either sign
      {0.0, ".", "0"},
      {-0.0, ".", "0"},
      // rounding to 15 significant digits
      {0.1 + 0.2, ".", "0.3"},
      {1.0 / 3.0, ".", "0.333333333333333"},
      {2.0 / 3.0, ".", "0.666666666666667"},
      {-2.0 / 3.0, ".", "-0.666666666666667"},
      {0.123456789012345678, ".", "0.123456789012346"},
      {123456789012345.6, ".", "123456789012346"},
      {99999999999999.99, ".", "100000000000000"},  // rounds up within the fixed range
      {999999999999999.0, ".", "999999999999999"},  // the largest fixed exponent, 14
      {999999999999999.9, ".", "1E15"},             // rounds up out of it
      {1e15, ".", "1E15"},
      {-1e15, ".", "-1E15"},
      {1e14, ".", "100000000000000"},
      // whole numbers, no grouping, no separator
      {1.0, ".", "1"},
      {-1.0, ".", "-1"},
      {100.0, ".", "100"},
      {123456789.0, ".", "123456789"},
      {2147483648.0, ".", "2147483648"},
      {-2147483648.0, ".", "-2147483648"},
      {4294967295.0, ".", "4294967295"},
      {-32768.0, ".", "-32768"},
      // fractions and the smallest fixed exponent, -5
      {12.5, ".", "12.5"},
      {-3.14, ".", "-3.14"},
      {0.5, ".", "0.5"},
      {0.00001, ".", "0.00001"},
      {-0.00001, ".", "-0.00001"},
      {0.0000123, ".", "0.0000123"},
      {0.000009999999999999999, ".", "0.00001"},  // rounds up into the fixed range
      {0.000001, ".", "1E-6"},
      {0.0000099999, ".", "9.9999E-6"},
      {2.5e-6, ".", "2.5E-6"},
      {-1.5e-7, ".", "-1.5E-7"},
      // the exponent form
      {1.23456789012345678e20, ".", "1.23456789012346E20"},
      {1e100, ".", "1E100"},
      {-1e-100, ".", "-1E-100"},
      {DBL_MAX, ".", "1.79769313486232E308"},
      {-DBL_MAX, ".", "-1.79769313486232E308"},
      {DBL_MIN, ".", "2.2250738585072E-308"},
      {std::numeric_limits<double>::denorm_min(), ".", "4.94065645841247E-324"},
      {-std::numeric_limits<double>::denorm_min(), ".", "-4.94065645841247E-324"},
      // the locale's separator
      {12.5, ",", "12,5"},
      {-0.25, ",", "-0,25"},
      {0.00001, ",", "0,00001"},
      {1.5e-6, ",", "1,5E-6"},
      {1.25e20, ",", "1,25E20"},
      {1234567.0, ",", "1234567"},
      {1e15, ",", "1E15"},
      // values without a number
      {kNaN, ".", "NaN"},
      {kInf, ".", "INF"},
      {-kInf, ",", "-INF"},
  };
  // The row's text is its trace label, so a failure names the expected string.
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(generalNumberText(c.value, QString::fromLatin1(c.separator)),
              QString::fromLatin1(c.text));
  }
}

// Without a separator argument, the default locale's decimal mark is used, and German still gets
// no thousands grouping.
TEST(GeneralNumberText, UsesTheUserLocaleSeparatorWithoutGrouping) {
  {
    const DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(generalNumberText(1234567.5), QStringLiteral("1234567,5"));
    EXPECT_EQ(generalNumberText(-2.5e-6), QStringLiteral("-2,5E-6"));
  }
  {
    const DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(generalNumberText(1234567.5), QStringLiteral("1234567.5"));
  }
}

// fittedNumberText shortens a number text until the fits predicate accepts it and marks each cut
// with U+2026. Exponent forms lose mantissa digits but keep the exponent. Fixed forms lose
// fraction digits, and switch to exponent form once the integer digits or the first significant
// digit no longer fit.
TEST(FittedNumberText, ShortenedToTheRoomWithTheSameMagnitude) {
  struct Case {
    const char16_t* text;
    // Measured here by QString::size, so the ellipsis counts as one character. "1,23456…E14" is 7
    // + 1 + 3 = 11.
    qsizetype room;  // characters
    const char* separator;
    const char16_t* fitted;
  };
  // Dropped trailing zeros need no ellipsis ("1E14"). When even the shortest exponent form is too
  // long, it is returned anyway. Texts that are not numbers, and empty text, come back unchanged.
  const Case cases[] = {
      // Fits: as it is.
      {u"3,39615136492207E38", 19, ",", u"3,39615136492207E38"},
      {u"-2147483648", 11, ",", u"-2147483648"},
      // The mantissa cut, the exponent kept.
      {u"3,39615136492207E38", 11, ",", u"3,39615\u2026E38"},
      {u"3,39615136492207E38", 18, ",", u"3,396151364922\u2026E38"},
      {u"-3,40282346638529E38", 11, ",", u"-3,4028\u2026E38"},
      {u"1,17549435082229E-38", 11, ",", u"1,1754\u2026E-38"},
      {u"-1.17549435082229E-38", 11, ".", u"-1.175\u2026E-38"},
      {u"3,39615136492207E38", 6, ",", u"3,\u2026E38"},
      // Fixed: the fraction cut, the integer digits and the separator kept.
      {u"-99999999,99", 11, ",", u"-99999999,\u2026"},
      {u"-12345678,912", 12, ",", u"-12345678,9\u2026"},
      {u"0,0000123456789012", 9, ",", u"0,000012\u2026"},
      // ... and the exponent form once the integer digits, or a significant digit, do not fit.
      {u"123456789012346", 11, ",", u"1,23456\u2026E14"},
      {u"123456789012346", 11, ".", u"1.23456\u2026E14"},
      {u"12345678901,23", 11, ",", u"1,23456\u2026E10"},
      {u"-99999999999,99", 11, ",", u"-9,9999\u2026E10"},
      {u"0,0000123456789012", 7, ",", u"1,2\u2026E-5"},
      {u"2147483648", 5, ",", u"2,\u2026E9"},
      // Zeros left out are no cut.
      {u"100000000000000", 11, ",", u"1E14"},
      {u"120000000000000", 11, ",", u"1,2E14"},
      // Nothing fits: the shortest exponent form.
      {u"1E15", 3, ",", u"1E15"},
      {u"-3,40282346638529E38", 3, ",", u"-3,\u2026E38"},
      // No number: as it is.
      {u"NaN", 2, ",", u"NaN"},
      {u"-INF", 2, ",", u"-INF"},
      {u"kept too", 3, ",", u"kept too"},
      {u"0", 0, ",", u"0"},
      {u"", 0, ",", u""},
  };
  for (const Case& c : cases) {
    const QString text = QString::fromUtf16(c.text);
    SCOPED_TRACE(text.toStdString() + " in " + std::to_string(c.room));
    // The predicate here measures only length. fittedNumberText never sees the room itself, only
    // this yes/no answer.
    const auto fits = [&](const QString& candidate) { return candidate.size() <= c.room; };
    EXPECT_EQ(fittedNumberText(text, fits, QString::fromLatin1(c.separator)).toStdString(),
              QString::fromUtf16(c.fitted).toStdString());
  }
  {
    // No separator argument: the Spanish default locale's comma must appear in the exponent form.
    const DefaultLocale spanish(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(fittedNumberText(QStringLiteral("123456789012346"),
                               [](const QString& candidate) { return candidate.size() <= 11; }),
              QStringLiteral("1,23456\u2026E14"));
  }
}

// ---------------------------------------------------------------------------------------------
// The data line

TEST(DataLine, TicksSets) {
  // One text per channel, channel 1 first. dataLine writes them unchanged.
  const std::array<QString, 8> texts = {"1", "-2", "12,5", "0", "65535", "-32768", "7", "8"};
  struct Case {
    std::vector<int> ticked;  // channel numbers
    const char* line;
  };
  // Ticked channels are written in channel order, each text followed by a tab except channel 8's.
  // That is why {2,5} and {7} end with a tab but {8} and {1,8} do not.
  const std::vector<Case> cases = {
      {{2, 5}, "-2\t65535\t"},
      {{8}, "8"},
      {{1, 8}, "1\t8"},
      {{1, 2, 3, 4, 5, 6, 7, 8}, "1\t-2\t12,5\t0\t65535\t-32768\t7\t8"},
      {{7}, "7\t"},
      {{1}, "1\t"},
      {{1, 2, 3, 4, 5, 6, 7}, "1\t-2\t12,5\t0\t65535\t-32768\t7\t"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::array<bool, 8> ticked{};
    // Channel numbers are 1-based, and the array index is n - 1.
    for (const int n : c.ticked) ticked[static_cast<std::size_t>(n - 1)] = true;
    EXPECT_EQ(dataLine(ticked, texts), QString::fromLatin1(c.line));
  }
}

// No channel ticked gives a fixed message in place of the values.
TEST(DataLine, NoChannelTicked) {
  const std::array<QString, 8> texts = {"1", "2", "3", "4", "5", "6", "7", "8"};
  const QString line = dataLine({}, texts);
  EXPECT_EQ(line, QStringLiteral("Ningún canal seleccionado"));
  // The UTF-8 bytes pin the accented letter, so a source-encoding change would show up here.
  EXPECT_EQ(line.toUtf8(), QByteArray("Ning\xC3\xBAn canal seleccionado"));
}

// With all texts empty, channels 3 and 4 still contribute one tab each.
TEST(DataLine, AnEmptyTextStillHoldsItsField) {
  std::array<bool, 8> ticked{};
  ticked[2] = ticked[3] = true;
  EXPECT_EQ(dataLine(ticked, {}), QStringLiteral("\t\t"));
}

// sizeof 3 shows kLineEnd is a two-character array with its terminator, not a pointer.
TEST(DataLine, LineEndIsCarriageReturnLineFeed) {
  EXPECT_EQ(QByteArray(kLineEnd), QByteArray("\r\n"));
  EXPECT_EQ(sizeof kLineEnd, 3u);
}

// ---------------------------------------------------------------------------------------------
// The trace window

std::array<double, 8> valuesAt(double x) {
  // Channel i + 1 gets x * 10 + i + 1, so each value tells both x and the channel. At x = 3,
  // channel 2 holds 32.
  std::array<double, 8> y{};
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = x * 10 + static_cast<double>(i + 1);
  return y;
}

// Every channel holds the points x = first ... last, each with its own channel's value.
void expectHeld(const TraceWindow& w, int first, int last) {
  // Each channel must hold exactly count() points, with consecutive x from first, so a dropped or
  // reordered point fails.
  ASSERT_EQ(w.count(), last - first + 1);
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    const QList<QPointF>& points = w.points(n);
    ASSERT_EQ(points.size(), w.count());
    for (qsizetype i = 0; i < points.size(); ++i) {
      const double x = first + static_cast<double>(i);
      ASSERT_EQ(points[i].x(), x);
      ASSERT_EQ(points[i].y(), valuesAt(x)[static_cast<std::size_t>(n - 1)]);
    }
  }
}

// Up to 200 points the range stays fixed at 0 to 200. The 201st point drops the oldest and
// switches to following, where the range spans the first to the last x held.
TEST(TraceWindow, FixedUpTo200PointsThenFollowing) {
  TraceWindow w;
  EXPECT_EQ(w.count(), 0);
  EXPECT_FALSE(w.following());
  EXPECT_EQ(w.xRange(), (std::pair<double, double>{0, 200}));

  for (int x = 0; x < 200; ++x) w.append(x, valuesAt(x));
  expectHeld(w, 0, 199);
  // Exactly 200 points still fit, so the switch happens only on the 201st.
  EXPECT_FALSE(w.following());  // 200 points do not trigger it
  EXPECT_EQ(w.xRange(), (std::pair<double, double>{0, 200}));

  w.append(200, valuesAt(200));
  expectHeld(w, 1, 200);
  EXPECT_TRUE(w.following());
  EXPECT_EQ(w.xRange(), (std::pair<double, double>{1, 200}));

  // After 1000 appends only the last 200, x = 800 to 999, remain in every channel.
  for (int x = 201; x < 1000; ++x) w.append(x, valuesAt(x));
  expectHeld(w, 800, 999);
  EXPECT_TRUE(w.following());
  EXPECT_EQ(w.xRange(), (std::pair<double, double>{800, 999}));
}

TEST(TraceWindow, StartsAtAnyX) {
  // A counter that went on while the window was elsewhere: the points carry the X given.
  TraceWindow w;
  // The x is stored as given, even far outside the fixed range, and that range stays 0 to 200
  // while fewer than 201 points are held.
  w.append(5000, valuesAt(5000));
  EXPECT_EQ(w.points(1).first().x(), 5000);
  EXPECT_FALSE(w.following());
  EXPECT_EQ(w.xRange(), (std::pair<double, double>{0, 200}));
}

// Channel numbers outside 1 to 8 give an empty list, never another channel's points.
TEST(TraceWindow, ChannelNumbersOutsideOneToEightHoldNothing) {
  TraceWindow w;
  w.append(0, valuesAt(0));
  for (const int n : {0, 9, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(w.points(n).isEmpty());
  }
}

// ---------------------------------------------------------------------------------------------
// The light counter

TEST(ActivityLight, OnePageTogglesEveryTenthTick) {
  // countLightTick returns true on every tenth call and keeps the counter within 0 to 9. 35 calls
  // toggle at 10, 20 and 30 and leave the counter at 5.
  int32_t contadorLed = 0;
  std::vector<int> toggles;
  for (int tick = 1; tick <= 35; ++tick) {
    if (countLightTick(contadorLed)) toggles.push_back(tick);
    ASSERT_GE(contadorLed, 0);
    ASSERT_LT(contadorLed, 10);
  }
  EXPECT_EQ(toggles, (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(contadorLed, 5);
}

// Both pages pass one counter, so the page whose tick is the tenth toggles its light, whichever
// page counted the others.
TEST(ActivityLight, TwoPagesShareTheCount) {
  struct Page {
    bool led = false;
    int toggles = 0;
  };
  {
    // Strictly alternating, digital first: the tenth tick is always the analog page's.
    int32_t contadorLed = 0;
    Page digital, analog;
    // Strict alternation puts every tenth tick on an even tick, which belongs to the analog page.
    // It toggles six times in 60 ticks, an even number, so its light ends off.
    for (int tick = 1; tick <= 60; ++tick) {
      Page& page = tick % 2 == 1 ? digital : analog;
      if (countLightTick(contadorLed)) {
        page.led = !page.led;
        ++page.toggles;
      }
    }
    EXPECT_EQ(digital.toggles, 0);
    EXPECT_EQ(analog.toggles, 6);
    EXPECT_FALSE(analog.led);
  }
  {
    // Three digital ticks then seven analog ones: the analog page's seventh is the tenth.
    int32_t contadorLed = 0;
    // Ticks 1 to 3 are digital and 4 to 10 analog, so the tenth tick is the analog page's seventh.
    Page digital, analog;
    for (int tick = 1; tick <= 10; ++tick) {
      Page& page = tick <= 3 ? digital : analog;
      if (countLightTick(contadorLed)) ++page.toggles;
    }
    EXPECT_EQ(digital.toggles, 0);
    EXPECT_EQ(analog.toggles, 1);
    // The toggle resets the counter to 0.
    EXPECT_EQ(contadorLed, 0);
  }
}

// A counter outside 0 to 9 is brought back. From 9, and from any value of 10 or more including
// INT32_MAX, the next tick toggles. Negative starts count ten ticks as if from 0, and 5 needs
// five.
TEST(ActivityLight, CounterOutOfRangeComesBack) {
  struct Case {
    int32_t start;
    int ticksToToggle;
  };
  const std::vector<Case> cases = {
      {9, 1}, {10, 1}, {11, 1}, {INT32_MAX, 1}, {-1, 10}, {-5, 10}, {INT32_MIN, 10}, {5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    int32_t contadorLed = c.start;
    int ticks = 0;
    bool toggled = false;
    // The 100-tick bound ends the loop if a start value never toggles, so the count check fails
    // instead of hanging.
    while (!toggled && ticks < 100) {
      toggled = countLightTick(contadorLed);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticksToToggle);
    // Whatever the start, the counter is 0 right after the toggle.
    EXPECT_EQ(contadorLed, 0);
  }
}

}  // namespace
