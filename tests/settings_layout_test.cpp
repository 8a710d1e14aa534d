// The settings file's three sections: which key holds what, its default and conversion, and the
// bytes a section's write gives.
#include "core/Colors.h"
#include "core/Errors.h"
#include "core/IniFile.h"
#include "core/SettingsLayout.h"
#include "tests/support/SettingsFolder.h"

#include <gtest/gtest.h>
#include <QFileInfo>

#include <climits>
#include <functional>

namespace {

// Each test gets its own SettingsFolder; put and content work on raw bytes, while read parses them
// through readSettings the way the program does.
class SettingsLayout : public ::testing::Test {
 protected:
  // An ASSERT in SetUp stops the test before its body, so no case runs against a folder that could
  // not be made.
  void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

  void put(const QByteArray& content) const { folder_.writeIni(content); }
  QByteArray content() const { return folder_.readIni(); }
  // A fresh IniFile per call reads the file as it stands now, so a read after put always sees the
  // bytes just written.
  StoredSettings read() const { return readSettings(IniFile(folder_.iniPath())); }

  SettingsFolder folder_;
};

// Builds one CR LF line from key, index and suffix; for example line("CC", 3, "A", "$103") gives
// "CC3A=$103\r\n".
QByteArray line(const char* key, int n, const char* suffix, const QByteArray& value) {
  return key + QByteArray::number(n) + suffix + "=" + value + "\r\n";
}

TEST_F(SettingsLayout, EveryKeyIsReadFromItsOwnName) {
  // Every value differs; each page section also holds the other page's colour names, which are
  // not its own.
  QByteArray file = "[Analogico]\r\n";
  // Each key gets its own decade (A 11..18, T 21..28, N 31..38, D 41..48), so a key read under the
  // wrong name shows up as a value from the wrong decade; colours are written in hex after a '$',
  // so n=1 gives "$101".
  for (int n = 1; n <= 8; ++n) {
    file += line("A", n, "", QByteArray::number(10 + n)) +
            line("T", n, "", QByteArray::number(20 + n)) +
            line("N", n, "", QByteArray::number(30 + n)) +
            line("D", n, "", QByteArray::number(40 + n)) +
            line("CC", n, "A", "$" + QByteArray::number(0x100 + n, 16)) + line("CC", n, "", "x");
  }
  // The axis bounds appear once per file, not once per channel.
  file += "YAXISL=-7\r\nYAXISH=70\r\n[Digital]\r\n";
  for (int n = 1; n <= 8; ++n) {
    file += line("A", n, "", QByteArray::number(50 + n)) +
            line("B", n, "", QByteArray::number(60 + n)) +
            line("C", n, "", QByteArray::number(70 + n)) +
            line("CC", n, "", "$" + QByteArray::number(0x200 + n, 16)) + line("CC", n, "A", "x");
  }
  // The connection section comes last here, although writing puts it first, so the test also shows
  // that reading does not depend on where a section stands.
  file += "[Comunicacion]\r\nPLC=1\r\nPorto=502\r\nIP=10.1.2.3\r\n";
  put(file);

  const StoredSettings stored = read();
  EXPECT_EQ(stored.connection, (ConnectionSettings{.ip = "10.1.2.3", .port = 502, .plc = 1}));
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(stored.digital.area(n), 50 + n);
    EXPECT_EQ(stored.digital.byteAddress(n), 60 + n);
    EXPECT_EQ(stored.digital.bit(n), 70 + n);
    EXPECT_EQ(stored.digital.color(n), static_cast<TColor>(0x200 + n));
    EXPECT_EQ(stored.analog.area(n), 10 + n);
    EXPECT_EQ(stored.analog.type(n), 20 + n);
    EXPECT_EQ(stored.analog.number(n), 30 + n);
    EXPECT_EQ(stored.analog.address(n), 40 + n);
    EXPECT_EQ(stored.analog.color(n), static_cast<TColor>(0x100 + n));
  }
  EXPECT_EQ(stored.analog.yLower, -7);
  EXPECT_EQ(stored.analog.yUpper, 70);
  // 16 is the eight digital colours plus the eight analog ones; the "x" values under the other
  // page's names would have raised a colour error had either page read them.
  EXPECT_EQ(stored.colorsRead, 16);
  EXPECT_FALSE(stored.colorError);
}

// With no file, the port and every page field read 0, PLC reads -1, the upper axis bound reads 1
// and every colour reads clWhite.
TEST_F(SettingsLayout, WithoutAFileEveryKeyIsItsDefault) {
  const StoredSettings stored = read();
  EXPECT_EQ(stored.connection, (ConnectionSettings{.ip = "", .port = 0, .plc = -1}));
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(stored.digital.area(n), 0);
    EXPECT_EQ(stored.digital.byteAddress(n), 0);
    EXPECT_EQ(stored.digital.bit(n), 0);
    EXPECT_EQ(stored.digital.color(n), clWhite);
    EXPECT_EQ(stored.analog.area(n), 0);
    EXPECT_EQ(stored.analog.type(n), 0);
    EXPECT_EQ(stored.analog.number(n), 0);
    EXPECT_EQ(stored.analog.address(n), 0);
    EXPECT_EQ(stored.analog.color(n), clWhite);
    // A missing colour key still counts as read: only a malformed value stops the count.
    EXPECT_TRUE(stored.digitalColorRead(n));
    EXPECT_TRUE(stored.analogColorRead(n));
  }
  EXPECT_EQ(stored.analog.yLower, 0);
  EXPECT_EQ(stored.analog.yUpper, 1);
  EXPECT_EQ(stored.colorsRead, 16);
  EXPECT_FALSE(stored.colorError);
  EXPECT_FALSE(QFileInfo::exists(folder_.iniPath())) << "reading creates no file";
}

// Each case writes a file of one or two keys and turns a single field into text, so numbers and
// colours share one comparison.
TEST_F(SettingsLayout, MissingAndMalformedValuesTakeTheirDefaults) {
  struct Case {
    QByteArray file;
    std::function<QString(const StoredSettings&)> value;
    QString expected;
  };
  const auto number = [](int32_t v) { return QString::number(v); };
  const auto ip = [](const StoredSettings& s) { return s.connection.ip; };
  const auto port = [number](const StoredSettings& s) { return number(s.connection.port); };
  const auto plc = [number](const StoredSettings& s) { return number(s.connection.plc); };
  const auto bit3 = [number](const StoredSettings& s) { return number(s.digital.bit(3)); };
  const auto type8 = [number](const StoredSettings& s) { return number(s.analog.type(8)); };
  const auto yLower = [number](const StoredSettings& s) { return number(s.analog.yLower); };
  const auto yUpper = [number](const StoredSettings& s) { return number(s.analog.yUpper); };
  const auto color2 = [](const StoredSettings& s) { return ColorToString(s.digital.color(2)); };
  const auto color5A = [](const StoredSettings& s) { return ColorToString(s.analog.color(5)); };
  // Readings these cases pin down: "2147483648" is one past the int32 range and falls back to 0,
  // "$10" is hex 16, "$FFFFFFFF" wraps to -1, and PLC=257 is kept whole at this layer; an empty
  // number takes its default, while YAXISH=0 is taken as written although the default is 1; colour
  // names match in any letter case, 255 and "$FF" both read as clRed, and a colour with no name
  // prints as '$' and eight hex digits.
  const Case cases[] = {
      {"[Comunicacion]\r\nPorto=102\r\n", ip, ""},
      {"[Comunicacion]\r\nIP='10.0.0.1'\r\n", ip, "10.0.0.1"},
      {"[Comunicacion]\r\nIP=\r\n", ip, ""},
      {"[Comunicacion]\r\nPorto=abc\r\n", port, "0"},
      {"[Comunicacion]\r\nPorto=\r\n", port, "0"},
      {"[Comunicacion]\r\nPorto=2147483648\r\n", port, "0"},
      {"[Comunicacion]\r\nPorto=  502  \r\n", port, "502"},
      {"[Comunicacion]\r\nPorto=$10\r\n", port, "16"},
      {"[Comunicacion]\r\nIP=x\r\n", plc, "-1"},
      {"[Comunicacion]\r\nPLC=x\r\n", plc, "-1"},
      {"[Comunicacion]\r\nPLC=257\r\n", plc, "257"},
      {"[Digital]\r\nC3=\r\n", bit3, "0"},
      {"[Digital]\r\nC3=9\r\n", bit3, "9"},
      {"[Digital]\r\nC3=$FFFFFFFF\r\n", bit3, "-1"},
      {"[Analogico]\r\nT8=Real\r\n", type8, "0"},
      {"[Analogico]\r\nT8=-1\r\n", type8, "-1"},
      {"[Analogico]\r\nYAXISL=abc\r\n", yLower, "0"},
      {"[Analogico]\r\nYAXISL=-2147483648\r\n", yLower, "-2147483648"},
      {"[Analogico]\r\nYAXISL=5\r\n", yUpper, "1"},
      {"[Analogico]\r\nYAXISH=abc\r\n", yUpper, "1"},
      {"[Analogico]\r\nYAXISH=\r\n", yUpper, "1"},
      {"[Analogico]\r\nYAXISH=0\r\n", yUpper, "0"},
      {"[Digital]\r\nCC1=clRed\r\n", color2, "clWhite"},
      {"[Digital]\r\nCC2=clred\r\n", color2, "clRed"},
      {"[Digital]\r\nCC2=$000000FF\r\n", color2, "clRed"},
      {"[Digital]\r\nCC2=$FF\r\n", color2, "clRed"},
      {"[Digital]\r\nCC2=255\r\n", color2, "clRed"},
      {"[Digital]\r\nCC2=$002A2A2A\r\n", color2, "$002A2A2A"},
      {"[Digital]\r\nCC2=clNone\r\n", color2, "clNone"},
      {"[Analogico]\r\nCC5A=clLime\r\n", color5A, "clLime"},
      {"[Digital]\r\nCC5A=clLime\r\n", color5A, "clWhite"},
  };
  // put replaces the whole file, so no key from an earlier case survives into the next.
  for (const Case& c : cases) {
    put(c.file);
    EXPECT_EQ(c.value(read()), c.expected) << c.file.constData();
  }
}

// A colour value that does not convert stops the colour reading there: colorsRead counts the
// colours taken before it, digital 1..8 first and analog 1..8 after, and only the first error is
// kept.
TEST_F(SettingsLayout, AMalformedColourEndsTheColoursWithItsError) {
  struct Case {
    QByteArray digital;
    QByteArray analog;
    int colorsRead;
    QString error;
  };
  // Traced: with CC1=clRed and an empty CC3, colour 1 is red, colour 2 is absent and so white,
  // colour 3 fails, giving 2; the last case fails at digital colour 4, so the empty CC6A is never
  // reached and the error names "x". Unlike a number, an empty colour value is an error, not its
  // default.
  const Case cases[] = {
      {"CC1=clRed\r\nCC3=\r\n", "", 2, "\"\" is an invalid integer"},
      {"CC1=purple\r\n", "", 0, "\"purple\" is an invalid integer"},
      {"CC1=clRed\r\nCC8=$100000000\r\n", "", 7, "\"$100000000\" is an invalid integer"},
      {"CC1=clRed\r\n", "CC1A=clRedd\r\n", 8, "\"clRedd\" is an invalid integer"},
      {"CC1=clRed\r\nCC4=x\r\n", "CC6A=\r\n", 3, "\"x\" is an invalid integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.digital.constData());
    // The numbers and the connection stand before the colours in the file and after them.
    put("[Comunicacion]\r\nIP=1.2.3.4\r\n[Digital]\r\nB1=7\r\n" + c.digital +
        "B8=77\r\n[Analogico]\r\nYAXISH=5\r\nCC1=clRed\r\n" + c.analog + "D8=88\r\n");
    // The numbers around the colours are all read, so a colour error cuts short no other key; the
    // analog section's CC1 has the digital spelling and is not read by the analog page.
    const StoredSettings stored = read();
    EXPECT_EQ(stored.colorsRead, c.colorsRead);
    ASSERT_TRUE(stored.colorError);
    EXPECT_EQ(stored.colorError->text(), c.error);
    EXPECT_EQ(stored.connection.ip, "1.2.3.4");
    EXPECT_EQ(stored.digital.byteAddress(1), 7);
    EXPECT_EQ(stored.digital.byteAddress(8), 77);
    EXPECT_EQ(stored.analog.yUpper, 5);
    EXPECT_EQ(stored.analog.address(8), 88);
    for (int n = 1; n <= 8; ++n) {
      // A digital colour counts as read when its index is within colorsRead, an analog one when 8
      // plus its index is, which pins the reading order.
      EXPECT_EQ(stored.digitalColorRead(n), n <= c.colorsRead) << n;
      EXPECT_EQ(stored.analogColorRead(n), 8 + n <= c.colorsRead) << n;
    }
    if (c.colorsRead > 0) {
      EXPECT_EQ(stored.digital.color(1), clRed);
    }
    if (c.colorsRead > 1) {
      EXPECT_EQ(stored.digital.color(2), clWhite);
    }
  }
}

// Values of every kind a control or a hand-edited file can give.
ConnectionSettings someConnection() {
  // The port is beyond 16 bits and the address keeps its leading zeros; both come back unchanged,
  // so neither is checked or normalised on the way.
  return {.ip = "010.000.000.001", .port = 99999, .plc = -1};
}

DigitalSettings someDigital() {
  DigitalSettings s;
  for (int n = 1; n <= 8; ++n) {
    // Area cycles 0, 1, 2, -1 and bit runs 0..7.
    s.area(n) = n % 4 - 1;
    s.byteAddress(n) = n * 128;
    s.bit(n) = n - 1;
  }
  // Colours 7 and 8 keep the default of a fresh DigitalSettings, which the layout test shows
  // written as clBlack, unlike the clWhite a missing key reads as.
  s.color(1) = clRed;
  s.color(2) = 0x2A2A2A;
  s.color(3) = clNone;
  s.color(4) = clDefault;
  // A colour with its top byte set, written as "$FF00FF00".
  s.color(5) = 0xFF00FF00;
  s.color(6) = clWhite;
  return s;
}

AnalogSettings someAnalog() {
  AnalogSettings s;
  for (int n = 1; n <= 8; ++n) {
    // Area cycles 0, 1, 2, 3, -1, type runs -1..6, and colours step by 0x010101, so n=3 gives
    // 0x030303, written "$00030303".
    s.area(n) = n % 5 - 1;
    s.type(n) = n - 2;
    s.number(n) = n * 11;
    s.address(n) = 1000 + n;
    s.color(n) = static_cast<TColor>(0x010101 * n);
  }
  // The int32 extremes show that the axis bounds survive writing as plain decimal.
  s.yLower = INT32_MIN;
  s.yUpper = INT32_MAX;
  return s;
}

// The sections are written in another order than the read order, through one pass with a single
// UpdateFile; the block closes the IniFile before the read.
TEST_F(SettingsLayout, WhatIsWrittenReadsBackTheSame) {
  {
    IniFile ini(folder_.iniPath());
    writeSettings(ini, someAnalog());
    writeSettings(ini, someConnection());
    writeSettings(ini, someDigital());
    ini.UpdateFile();
  }
  const StoredSettings stored = read();
  EXPECT_EQ(stored.connection, someConnection());
  EXPECT_EQ(stored.digital, someDigital());
  EXPECT_EQ(stored.analog, someAnalog());
  EXPECT_EQ(stored.colorsRead, 16);
  EXPECT_FALSE(stored.colorError);
}

// Sections stand in the order of their first writes with one empty line between them; within a
// section the keys follow writeSettings' fixed order, named colours are written by name and the
// rest as '$' and eight hex digits.
TEST_F(SettingsLayout, EachSectionIsWrittenInItsKeyOrder) {
  {
    IniFile ini(folder_.iniPath());
    writeSettings(ini, ConnectionSettings{.ip = "192.168.0.10", .port = 102, .plc = 1});
    writeSettings(ini, someDigital());
    writeSettings(ini, someAnalog());
    ini.UpdateFile();
  }
  EXPECT_EQ(content(),
            "[Comunicacion]\r\nIP=192.168.0.10\r\nPorto=102\r\nPLC=1\r\n"
            "\r\n[Digital]\r\n"
            "A1=0\r\nA2=1\r\nA3=2\r\nA4=-1\r\nA5=0\r\nA6=1\r\nA7=2\r\nA8=-1\r\n"
            "B1=128\r\nB2=256\r\nB3=384\r\nB4=512\r\nB5=640\r\nB6=768\r\nB7=896\r\nB8=1024\r\n"
            "C1=0\r\nC2=1\r\nC3=2\r\nC4=3\r\nC5=4\r\nC6=5\r\nC7=6\r\nC8=7\r\n"
            "CC1=clRed\r\nCC2=$002A2A2A\r\nCC3=clNone\r\nCC4=clDefault\r\nCC5=$FF00FF00\r\n"
            "CC6=clWhite\r\nCC7=clBlack\r\nCC8=clBlack\r\n"
            "\r\n[Analogico]\r\n"
            "A1=0\r\nA2=1\r\nA3=2\r\nA4=3\r\nA5=-1\r\nA6=0\r\nA7=1\r\nA8=2\r\n"
            "T1=-1\r\nT2=0\r\nT3=1\r\nT4=2\r\nT5=3\r\nT6=4\r\nT7=5\r\nT8=6\r\n"
            "N1=11\r\nN2=22\r\nN3=33\r\nN4=44\r\nN5=55\r\nN6=66\r\nN7=77\r\nN8=88\r\n"
            "D1=1001\r\nD2=1002\r\nD3=1003\r\nD4=1004\r\nD5=1005\r\nD6=1006\r\nD7=1007\r\n"
            "D8=1008\r\n"
            "YAXISL=-2147483648\r\nYAXISH=2147483647\r\n"
            "CC1A=$00010101\r\nCC2A=$00020202\r\nCC3A=$00030303\r\nCC4A=$00040404\r\n"
            "CC5A=$00050505\r\nCC6A=$00060606\r\nCC7A=$00070707\r\nCC8A=$00080808\r\n");
}

}  // namespace
