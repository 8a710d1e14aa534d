// The integer conversion, the colour names and the settings path.
#include "core/Colors.h"
#include "core/Errors.h"
#include "core/IntConvert.h"
#include "core/SettingsPath.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <climits>
#include <optional>

namespace {

// A case's text as it shows in the test's name: control characters escaped.
std::string shown(const char16_t* text) {
  // Each UTF-16 unit below 0x20 becomes \x and two hex digits, so a leading tab shows as "\x09";
  // every other unit is appended as UTF-8.
  std::string out = "\"";
  for (const QChar c : QString::fromUtf16(text)) {
    if (c.unicode() < 0x20) {
      // QString::number with base 16 writes lower case, and rightJustified pads to two digits: a
      // newline, 10, becomes "0a".
      out += "\\x" + QString::number(c.unicode(), 16).rightJustified(2, u'0').toStdString();
    } else {
      out += QString(c).toStdString();
    }
  }
  return out + '"';
}

struct IntCase {
  const char16_t* text;
  std::optional<int32_t> value;
};

// gtest finds this through argument-dependent lookup in the same namespace and uses it when it
// prints a parameter, instead of dumping the struct's bytes.
void PrintTo(const IntCase& c, std::ostream* os) {
  *os << shown(c.text);
}

class IntConversion : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntConversion, ConvertsOrRefuses) {
  const QString text = QString::fromUtf16(GetParam().text);
  // The optionals are compared whole, so a refused text must give nullopt and not some value.
  EXPECT_EQ(TryStrToInt(text), GetParam().value);
  // 42 is not the value of any case, so getting it back from StrToIntDef can only mean the default
  // was used.
  if (GetParam().value) {
    EXPECT_EQ(StrToInt(text), *GetParam().value);
    EXPECT_EQ(StrToIntDef(text, 42), *GetParam().value);
  } else {
    EXPECT_EQ(StrToIntDef(text, 42), 42);
  }
}

// A decimal text is read as signed 32 bits: "4294967295" fits in unsigned 32 bits and is still
// refused. Leading zeros don't count toward the range, so 30 digits that end in 2147483647 give
// INT32_MAX.
INSTANTIATE_TEST_SUITE_P(
    Decimal, IntConversion,
    ::testing::Values(IntCase{u"0", 0}, IntCase{u"123", 123}, IntCase{u"-123", -123},
                      IntCase{u"+7", 7}, IntCase{u"007", 7}, IntCase{u"257", 257},
                      IntCase{u"2147483647", INT32_MAX}, IntCase{u"-2147483648", INT32_MIN},
                      // One beyond either end of the signed range.
                      IntCase{u"2147483648", std::nullopt}, IntCase{u"-2147483649", std::nullopt},
                      IntCase{u"4294967295", std::nullopt},
                      IntCase{u"99999999999999999999999", std::nullopt},
                      IntCase{u"000000000000000000002147483647", INT32_MAX}));

INSTANTIATE_TEST_SUITE_P(
    Blanks, IntConversion,
    ::testing::Values(IntCase{u"  12", 12}, IntCase{u"\t12", 12}, IntCase{u" \t -5", -5},
                      // Only leading blanks and tabs are allowed; the reader trims the rest.
                      IntCase{u"12 ", std::nullopt}, IntCase{u"\n12", std::nullopt},
                      IntCase{u"1 2", std::nullopt}, IntCase{u"- 5", std::nullopt},
                      IntCase{u"$ 5", std::nullopt}));

// $, 0x and x mark hex, % binary and & octal. The digits form an unsigned 32-bit pattern that is
// then read as signed: $FFFFFFFF is -1, and "-$FFFFFFFF" negates that to 1. Only significant bits
// count: $0000000000FF is 255, while $100000000 needs 33 bits and is refused. "&37777777777" is 2
// + 10 × 3 = 32 one-bits, and "&40000000000" is 2^32. Without a prefix the text is decimal, so
// "1F" is refused.
INSTANTIATE_TEST_SUITE_P(
    Prefixes, IntConversion,
    ::testing::Values(IntCase{u"$FF", 255}, IntCase{u"$ff", 255}, IntCase{u"$000000FF", 255},
                      IntCase{u"0x1F", 31}, IntCase{u"0X1f", 31}, IntCase{u"x10", 16},
                      IntCase{u"X10", 16}, IntCase{u"%101", 5}, IntCase{u"&17", 15},
                      IntCase{u"+$10", 16}, IntCase{u"-$1", -1},
                      // A prefixed value is a 32-bit pattern.
                      IntCase{u"$FFFFFFFF", -1}, IntCase{u"$80000000", INT32_MIN},
                      IntCase{u"$7FFFFFFF", INT32_MAX}, IntCase{u"-$FFFFFFFF", 1},
                      IntCase{u"$0000000000FF", 255},
                      IntCase{u"%11111111111111111111111111111111", -1},
                      IntCase{u"&37777777777", -1}, IntCase{u"$100000000", std::nullopt},
                      IntCase{u"%111111111111111111111111111111111", std::nullopt},
                      IntCase{u"&40000000000", std::nullopt},
                      // Digits of another base.
                      IntCase{u"%102", std::nullopt}, IntCase{u"&8", std::nullopt},
                      IntCase{u"$FG", std::nullopt}, IntCase{u"1F", std::nullopt}));

// A sign or prefix with no digits after it, a sign after the prefix ("$-1") and any character
// after the digits all refuse the text.
INSTANTIATE_TEST_SUITE_P(
    Malformed, IntConversion,
    ::testing::Values(IntCase{u"", std::nullopt}, IntCase{u" ", std::nullopt},
                      IntCase{u"abc", std::nullopt}, IntCase{u"-", std::nullopt},
                      IntCase{u"+", std::nullopt}, IntCase{u"$", std::nullopt},
                      IntCase{u"0x", std::nullopt}, IntCase{u"x", std::nullopt},
                      IntCase{u"%", std::nullopt}, IntCase{u"&", std::nullopt},
                      IntCase{u"--1", std::nullopt}, IntCase{u"1.5", std::nullopt},
                      IntCase{u"12a", std::nullopt}, IntCase{u"$-1", std::nullopt},
                      // Digits of other scripts are no digits here.
                      IntCase{u"\uFF11\uFF12", std::nullopt}, IntCase{u"\u0661", std::nullopt}));

TEST(IntConvert, ErrorCarriesTheTextInQuotes) {
  // A null QString shows as empty quotes in the message, and a number out of range gets the same
  // message as text that is no number at all.
  for (const QString& text : {QStringLiteral("abc"), QString(), QStringLiteral("2147483648")}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.text(), QStringLiteral("\"%1\" is an invalid integer").arg(text));
    }
  }
}

struct ColorCase {
  const char16_t* text;
  TColor value;
  const char* written;  // ColorToString of the value
};

void PrintTo(const ColorCase& c, std::ostream* os) {
  *os << shown(c.text);
}

class ColorForms : public ::testing::TestWithParam<ColorCase> {};

// The written form is the colour's name whenever the value has one, whatever spelling or number
// form was read.
TEST_P(ColorForms, ReadsAndWritesBack) {
  const TColor color = StringToColor(QString::fromUtf16(GetParam().text));
  EXPECT_EQ(color, GetParam().value);
  EXPECT_EQ(ColorToString(color), QString::fromLatin1(GetParam().written));
}

// Names match without regard to case and are written in their own case. Number forms go through
// the integer reader, so "255", "$FF" and "0xff" all give clRed. Values are laid out $00BBGGRR,
// which is why $FF0000 is clBlue. Values without a name are written as $ and eight upper-case hex
// digits; "-1" is the pattern 0xFFFFFFFF.
INSTANTIATE_TEST_SUITE_P(
    Plain, ColorForms,
    ::testing::Values(
        ColorCase{u"clRed", clRed, "clRed"}, ColorCase{u"clred", clRed, "clRed"},
        ColorCase{u"CLRED", clRed, "clRed"}, ColorCase{u"$000000FF", clRed, "clRed"},
        ColorCase{u"$FF", clRed, "clRed"}, ColorCase{u"255", clRed, "clRed"},
        ColorCase{u"0xff", clRed, "clRed"}, ColorCase{u"clWhite", clWhite, "clWhite"},
        ColorCase{u"clBlack", clBlack, "clBlack"}, ColorCase{u"0", clBlack, "clBlack"},
        ColorCase{u"clMoneyGreen", 0xC0DCC0, "clMoneyGreen"},
        ColorCase{u"clSkyBlue", 0xF0CAA6, "clSkyBlue"}, ColorCase{u"clcream", 0xF0FBFF, "clCream"},
        ColorCase{u"clMedGray", 0xA4A0A0, "clMedGray"}, ColorCase{u"$FF0000", 0xFF0000, "clBlue"},
        // Colours without a name.
        ColorCase{u"$002A2A2A", 0x2A2A2A, "$002A2A2A"},
        ColorCase{u"$abcdef", 0xABCDEF, "$00ABCDEF"}, ColorCase{u"-1", 0xFFFFFFFF, "$FFFFFFFF"}));

// Besides clNone ($1FFFFFFF) and clDefault ($20000000), system colours are 0x80000000 plus an
// index. The named ones are written back by name, and index 25 (0x19) is written back in hex.
INSTANTIATE_TEST_SUITE_P(Special, ColorForms,
                         ::testing::Values(ColorCase{u"clNone", clNone, "clNone"},
                                           ColorCase{u"CLNONE", clNone, "clNone"},
                                           ColorCase{u"$1FFFFFFF", clNone, "clNone"},
                                           ColorCase{u"clDefault", clDefault, "clDefault"},
                                           ColorCase{u"$20000000", clDefault, "clDefault"},
                                           ColorCase{u"clScrollBar", 0x80000000, "clScrollBar"},
                                           ColorCase{u"clWindow", 0x80000005, "clWindow"},
                                           ColorCase{u"clbtnface", 0x8000000F, "clBtnFace"},
                                           ColorCase{u"$8000000F", 0x8000000F, "clBtnFace"},
                                           ColorCase{u"clInactiveCaptionText", 0x80000013,
                                                     "clInactiveCaptionText"},
                                           ColorCase{u"cl3DDkShadow", 0x80000015, "cl3DDkShadow"},
                                           ColorCase{u"clInfoBk", 0x80000018, "clInfoBk"},
                                           ColorCase{u"clHotLight", 0x8000001A, "clHotLight"},
                                           ColorCase{u"clMenuBar", 0x8000001E, "clMenuBar"},
                                           // Index 25 has no system colour.
                                           ColorCase{u"$80000019", 0x80000019, "$80000019"}));

// " clRed" is refused even though the integer reader skips leading blanks, and a bad colour raises
// the integer conversion's message.
TEST(Colors, MalformedTextRaisesTheConversionError) {
  const QString texts[] = {QStringLiteral("xyz"), QString(), QStringLiteral(" clRed"),
                           QStringLiteral("clRedd"),
                           // A Kelvin sign folds to "k" in Unicode, but names match on A to Z only.
                           QStringLiteral("clBlac\u212A")};
  for (const QString& text : texts) {
    try {
      StringToColor(text);
      ADD_FAILURE() << "no error for " << text.toStdString();
    } catch (const ConvertError& e) {
      EXPECT_EQ(e.text(), QStringLiteral("\"%1\" is an invalid integer").arg(text));
    }
  }
}

TEST(Colors, ShowOnScreen) {
  EXPECT_EQ(toQColor(clRed), QColor(255, 0, 0));
  // Red sits in the low byte: 0x563412 is red 0x12, green 0x34, blue 0x56.
  EXPECT_EQ(toQColor(0x563412), QColor(0x12, 0x34, 0x56));
  EXPECT_EQ(toQColor(0x2A2A2A), QColor(42, 42, 42));
  EXPECT_EQ(toQColor(clNone).alpha(), 0);
  EXPECT_EQ(toQColor(clDefault), QColor(Qt::white));
  // Each of the 32 system indexes, 0 to 0x1F, must map to a valid, opaque colour.
  for (TColor system = 0x80000000; system <= 0x8000001F; ++system) {
    EXPECT_TRUE(toQColor(system).isValid());
    EXPECT_EQ(toQColor(system).alpha(), 255);
  }
  EXPECT_EQ(toQColor(0x80000005), QColor(Qt::white));  // clWindow
  EXPECT_EQ(toQColor(0x80000008), QColor(Qt::black));  // clWindowText

  // The byte order is reversed back. HSV hue 120 at full saturation and value is pure green, so a
  // colour given in a non-RGB form converts too.
  EXPECT_EQ(fromQColor(QColor(0x12, 0x34, 0x56)), 0x563412u);
  EXPECT_EQ(fromQColor(QColor(Qt::red)), clRed);
  EXPECT_EQ(fromQColor(QColor::fromHsv(120, 255, 255)), 0x00FF00u);
  // Plain colours must survive the round trip through QColor unchanged.
  for (const TColor plain : {clBlack, clWhite, clRed, TColor{0x2A2A2A}, TColor{0xC0DCC0}}) {
    EXPECT_EQ(fromQColor(toQColor(plain)), plain);
  }
}

TEST(SettingsPath, IsTheExecutablesFolderPlusTheFileName) {
  // The last path component is replaced by quenteliston.ini whatever the executable's name; dots
  // in folder names, spaces and non-ASCII letters are kept, and a name with no folder gives a bare
  // file name.
  const struct {
    const char16_t* exe;
    const char16_t* ini;
  } cases[] = {
      {u"/opt/q/bin/quenteliston", u"/opt/q/bin/quenteliston.ini"},
      {u"/quenteliston", u"/quenteliston.ini"},
      {u"/home/ana/Señal 2/visor.bin", u"/home/ana/Señal 2/quenteliston.ini"},
      {u"/a.b/c", u"/a.b/quenteliston.ini"},
      {u"quenteliston", u"quenteliston.ini"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(settingsPathFor(QString::fromUtf16(c.exe)), QString::fromUtf16(c.ini));
  }
}

TEST(SettingsPath, FollowsTheExecutableNotTheWorkingDirectory) {
  QTemporaryDir other;
  ASSERT_TRUE(other.isValid());
  const QString before = QDir::currentPath();
  // Changing the working directory shows that settingsPath ignores it; the old directory is
  // restored at the end.
  ASSERT_TRUE(QDir::setCurrent(other.path()));
  EXPECT_EQ(settingsPath(), QCoreApplication::applicationDirPath() + "/quenteliston.ini");

  // An override takes precedence over the application's folder, and an empty QString removes it
  // again.
  setExecutablePathOverride(QStringLiteral("/tmp/elsewhere/quenteliston"));
  EXPECT_EQ(settingsPath(), QStringLiteral("/tmp/elsewhere/quenteliston.ini"));
  setExecutablePathOverride(QString());
  EXPECT_EQ(settingsPath(), QCoreApplication::applicationDirPath() + "/quenteliston.ini");
  QDir::setCurrent(before);
}

}  // namespace
