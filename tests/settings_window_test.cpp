// The main window's settings passes: what LeeINI loads into the controls, and what
// EscribeINIDigi / EscribeINIAna write, in which order.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "connection/u_configuracion.h"
#include "core/Errors.h"
#include "core/SettingsPath.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/ValueBox.h"
#include "tests/support/FolderWatch.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLineEdit>
#include <QLineSeries>
#include <QSpinBox>
#include <functional>

namespace {

using SettingsWindowTest = WindowsTest;

TEST_F(SettingsWindowTest, ConnectionFieldsAndTheirConversions) {
  struct Case {
    QByteArray file;
    QString ip;
    int32_t port;
    uint8_t plc;
  };
  // Each row's expected values follow from the file: section and key names match in any letter
  // case, surrounding blanks are trimmed, and a matching pair of single quotes is stripped while a
  // lone quote stays in the IP. A port that is not a number, is empty, or exceeds int32
  // (2147483648) reads as 0. PLC keeps only its low byte (257 gives 1, -1 gives 255), and an
  // absent PLC also gives 255.
  const Case cases[] = {
      {"[comunicacion]\r\nip=10.0.0.1\r\nporto=102\r\nplc=1\r\n", "10.0.0.1", 102, 1},
      {"[Comunicacion]\r\nPorto=abc\r\nPLC=257\r\n", "", 0, 1},
      {"[Comunicacion]\r\nPorto=\r\nPLC=-1\r\n", "", 0, 255},
      {"[Comunicacion]\r\nPorto=2147483648\r\n", "", 0, 255},
      {"[Comunicacion]\r\nIP='192.168.0.1'\r\nPorto=  502  \r\nPLC=0\r\n", "192.168.0.1", 502, 0},
      {"[Comunicacion]\r\nIP='192.168.0.1\r\n", "'192.168.0.1", 0, 255},
  };
  for (const Case& c : cases) {
    writeIni(c.file);
    f().LeeINI();
    // A key missing from the file reads as empty, so the IP from the previous row does not carry
    // over.
    EXPECT_EQ(f().DireccionIP, c.ip) << c.file.constData();
    EXPECT_EQ(f().PortoPLC, c.port) << c.file.constData();
    EXPECT_EQ(f().TipoPLC, c.plc) << c.file.constData();
  }
}

TEST_F(SettingsWindowTest, ListIndexesAndNumbersFollowTheControlsRules) {
  struct Case {
    const char* a1;
    int expectedArea;  // from a shown index of 1 ("Q")
  };
  // Each row starts from a shown index of 1: indexes 3 and -2 leave it unchanged, -1 clears the
  // selection, and 2 selects item 2.
  for (const Case c : {Case{"3", 1}, Case{"-2", 1}, Case{"-1", -1}, Case{"2", 2}}) {
    f().paginaD().ui().Cmb_Area(1)->setItemIndex(1);
    writeIni(QByteArray("[Digital]\r\nA1=") + c.a1 +
             "\r\nB1=2000\r\nC1=9\r\n[Analogico]\r\nN1=150\r\n");
    f().LeeINI();
    EXPECT_EQ(f().paginaD().ui().Cmb_Area(1)->itemIndex(), c.expectedArea) << c.a1;
    // Numbers are clamped to each box's range: B1=2000 becomes 1024, C1=9 becomes bit 7, and
    // N1=150 becomes 100.
    EXPECT_EQ(f().paginaD().ui().Sp_Byte(1)->value(), 1024);
    EXPECT_EQ(f().paginaD().ui().Sp_Bit(1)->value(), 7);
    EXPECT_EQ(f().paginaA().ui().Sp_NumA(1)->value(), 100);
  }
}

TEST_F(SettingsWindowTest, MalformedColourEndsThePassWithEarlierValuesLoaded) {
  writeIni(
      "[Comunicacion]\r\nIP=1.2.3.4\r\n"
      "[Digital]\r\nB8=77\r\nCC1=clRed\r\nCC2=$00FF0000\r\nCC3=\r\nCC4=clLime\r\n"
      "[Analogico]\r\nYAXISL=-5\r\nYAXISH=5\r\nCC1A=clRed\r\n");
  // Black marks the analog swatches, so the test can show that none of them was reached.
  for (int n = 1; n <= 8; ++n) f().paginaA().ui().Color_A(n)->setBrushColor(clBlack);
  // CC3 is empty, so converting it throws and the pass stops at that key.
  EXPECT_THROW(f().LeeINI(), ConvertError);
  // The IP, B8 and the Y limits were all read before the digital colours, so they stay loaded
  // after the throw.
  EXPECT_EQ(f().DireccionIP, QStringLiteral("1.2.3.4"));
  EXPECT_EQ(f().paginaD().ui().Sp_Byte(8)->value(), 77);
  EXPECT_EQ(f().paginaA().ui().Sp_L->value(), -5);
  EXPECT_EQ(f().paginaA().ui().Sp_H->value(), 5);
  EXPECT_EQ(f().paginaD().ui().Color_(1)->brushColor(), clRed);
  // $00FF0000 becomes QColor(0, 0, 255), which shows that the hex value stores its bytes in the
  // reverse order of QColor's red, green, blue.
  EXPECT_EQ(f().paginaD().ui().Serie_(2)->color(), QColor(0, 0, 255));
  EXPECT_EQ(f().paginaD().ui().Color_(4)->brushColor(), clWhite) << "later colours are not loaded";
  EXPECT_EQ(f().paginaA().ui().Color_A(1)->brushColor(), clBlack)
      << "analog colours keep their former colour";
}

// The colour name matches in any letter case and sets three things: the swatch, the chart trace
// and the value box's text colour.
TEST_F(SettingsWindowTest, AnalogColourReachesSwatchTraceAndValueText) {
  writeIni("[Analogico]\r\nCC2A=clred\r\n");
  f().LeeINI();
  EXPECT_EQ(f().paginaA().ui().Color_A(2)->brushColor(), clRed);
  EXPECT_EQ(f().paginaA().ui().Serie_A(2)->color(), QColor(255, 0, 0));
  EXPECT_EQ(f().paginaA().ui().Ed_Dato(2)->palette().color(QPalette::Text), QColor(255, 0, 0));
}

TEST_F(SettingsWindowTest, PageWritesUseTheirKeyOrderAndKeepOtherSections) {
  writeIni("[Comunicacion]\r\nIP=10.0.0.1\r\nPorto=102\r\nPLC=0\r\n");
  f().paginaD().ui().Cmb_Area(2)->setItemIndex(2);
  f().paginaD().ui().Sp_Byte(3)->setValue(12);
  f().paginaD().ui().Sp_Bit(4)->setValue(5);
  f().paginaD().ui().Color_(5)->setBrushColor(0x2A2A2A);
  // A section missing from the file is added at the end after a blank line. Its keys run A1..A8,
  // B1..B8, C1..C8, CC1..CC8, and controls left untouched give 0 and clWhite.
  f().EscribeINIDigi();

  QByteArray expected = "[Comunicacion]\r\nIP=10.0.0.1\r\nPorto=102\r\nPLC=0\r\n\r\n[Digital]\r\n";
  for (int n = 1; n <= 8; ++n)
    expected += "A" + QByteArray::number(n) + "=" + (n == 2 ? "2" : "0") + "\r\n";
  for (int n = 1; n <= 8; ++n)
    expected += "B" + QByteArray::number(n) + "=" + (n == 3 ? "12" : "0") + "\r\n";
  for (int n = 1; n <= 8; ++n)
    expected += "C" + QByteArray::number(n) + "=" + (n == 4 ? "5" : "0") + "\r\n";
  for (int n = 1; n <= 8; ++n)
    expected += "CC" + QByteArray::number(n) + "=" + (n == 5 ? "$002A2A2A" : "clWhite") + "\r\n";
  EXPECT_EQ(readIni(), expected);

  f().paginaA().ui().Sp_H->setValue(250);
  f().EscribeINIAna();
  QByteArray analog = "\r\n[Analogico]\r\n";
  for (const char* k : {"A", "T", "N", "D"})
    for (int n = 1; n <= 8; ++n) analog += k + QByteArray::number(n) + "=0\r\n";
  analog += "YAXISL=0\r\nYAXISH=250\r\n";
  for (int n = 1; n <= 8; ++n) analog += "CC" + QByteArray::number(n) + "A=clWhite\r\n";
  EXPECT_EQ(readIni(), expected + analog);

  // Writing the digital page again leaves the other two sections line for line unchanged.
  f().EscribeINIDigi();
  // An existing section is rewritten in place, so a second pass produces the same bytes.
  EXPECT_EQ(readIni(), expected + analog);
}

// A file edited by hand: a byte-order mark, lines before the first comment, a foreign section,
// blanks, empty lines, CR line ends, names in other letter case, a twice-written key.
const QByteArray kHandEdited =
    "\xEF\xBB\xBF"
    "junk before\n; head comment\n[Foreign]\n  x = 1 \n\n"
    "[analogico]\ra1=3\r; channel notes\rcc1a = clred\rExtra=keep\rT1=9\rT1=dup\r"
    "[comunicacion]\nip='10.0.0.1'\n";

// Reading accepts CR, LF or CRLF line ends, and writing always ends lines with CRLF. The
// byte-order mark is kept, lines before the first comment or section are dropped, blanks around
// '=' are removed, and empty lines survive.
TEST_F(SettingsWindowTest, PassesOnAHandEditedFileWriteTheseBytes) {
  writeIni(kHandEdited);
  d().ui().IP1->setText("192");
  d().ui().IP2->setText("168");
  d().ui().IP3->setText("0");
  d().ui().IP4->setText("10");
  d().ui().RG_Fabricante->setItemIndex(1);
  d().ui().Ed_Porto->setText("102");
  d().EscribeIni();
  const QByteArray head =
      "\xEF\xBB\xBF; head comment\r\n"
      "[Foreign]\r\nx=1\r\n\r\n";
  const QByteArray analogBefore =
      "[analogico]\r\na1=3\r\n; channel notes\r\ncc1a=clred\r\nExtra=keep\r\nT1=9\r\n"
      "T1=dup\r\n\r\n";
  // The key keeps the name it already had in the file ("ip"), and its value joins IP1..IP4 with
  // dots. Porto and PLC were missing, so they are appended under their own names, and
  // RG_Fabricante index 1 becomes PLC=1.
  const QByteArray connection = "[comunicacion]\r\nip=192.168.0.10\r\nPorto=102\r\nPLC=1\r\n";
  EXPECT_EQ(readIni(), head + analogBefore + connection);

  for (int n = 1; n <= 8; ++n) {
    f().paginaA().ui().Cmb_AreaA(n)->setItemIndex(n % 4);
    f().paginaA().ui().Cmb_Tipo(n)->setItemIndex(n - 1);
    f().paginaA().ui().Sp_NumA(n)->setValue(n * 3);
    f().paginaA().ui().Sp_DirA(n)->setValue(100 + n);
    f().paginaA().ui().Color_A(n)->setBrushColor(clWhite);
  }
  f().paginaA().applyStoredYLimits(-10, 250);
  f().paginaA().ui().Color_A(1)->setBrushColor(clRed);
  f().paginaA().ui().Color_A(2)->setBrushColor(0x2A2A2A);
  f().paginaA().ui().Color_A(3)->setBrushColor(0x00FF00);
  f().EscribeINIAna();
  // Existing keys keep their written name and position (a1, cc1a). Only the first T1 is updated,
  // and the duplicate "T1=dup" is left as it is. Missing keys follow the section's last line in
  // the order A, T, N, D, Y limits, colours, and the section's trailing blank line stays in front
  // of the next one. 0x00FF00 is written by its name, clLime.
  const QByteArray analog =
      "[analogico]\r\na1=1\r\n; channel notes\r\ncc1a=clRed\r\nExtra=keep\r\nT1=0\r\n"
      "T1=dup\r\n"
      "A2=2\r\nA3=3\r\nA4=0\r\nA5=1\r\nA6=2\r\nA7=3\r\nA8=0\r\n"
      "T2=1\r\nT3=2\r\nT4=3\r\nT5=4\r\nT6=5\r\nT7=6\r\nT8=7\r\n"
      "N1=3\r\nN2=6\r\nN3=9\r\nN4=12\r\nN5=15\r\nN6=18\r\nN7=21\r\nN8=24\r\n"
      "D1=101\r\nD2=102\r\nD3=103\r\nD4=104\r\nD5=105\r\nD6=106\r\nD7=107\r\nD8=108\r\n"
      "YAXISL=-10\r\nYAXISH=250\r\n"
      "CC2A=$002A2A2A\r\nCC3A=clLime\r\nCC4A=clWhite\r\nCC5A=clWhite\r\nCC6A=clWhite\r\n"
      "CC7A=clWhite\r\nCC8A=clWhite\r\n\r\n";
  EXPECT_EQ(readIni(), head + analog + connection);
}

TEST_F(SettingsWindowTest, EachWritingPassReplacesTheFileOnce) {
  struct Case {
    const char* pass;
    std::function<void()> run;
    int replaces;
  };
  const Case cases[] = {
      {"EscribeIni", [] { d().EscribeIni(); }, 1},
      {"EscribeINIDigi", [this] { f().EscribeINIDigi(); }, 1},
      {"EscribeINIAna", [this] { f().EscribeINIAna(); }, 1},
      {"LeeINI", [this] { f().LeeINI(); }, 0},
  };
  // Ed_Porto is given a port before the EscribeIni case runs.
  writeIni(kHandEdited);
  d().ui().Ed_Porto->setText("102");
  // The watch covers the folder that holds the settings file, so a write can be seen as a
  // replacement of the file or as a change in place.
  FolderWatch watch(QFileInfo(folder_.iniPath()).absolutePath().toStdString());
  ASSERT_TRUE(watch.isValid());
  for (const Case& c : cases) {
    watch.clear();
    c.run();
    // Every writing pass swaps in a whole new file exactly once and never changes the old file in
    // place, while LeeINI only reads.
    EXPECT_EQ(watch.replaces("quenteliston.ini"), c.replaces) << c.pass;
    EXPECT_EQ(watch.modified("quenteliston.ini"), 0) << c.pass;
  }
}

TEST_F(SettingsWindowTest, UnwritableFolderReportsTheCreationError) {
  // The settings file path is the executable's path with ".ini" added, so it points into a folder
  // where the file cannot be created.
  setExecutablePathOverride(QStringLiteral("/proc/quenteliston-nowhere/quenteliston"));
  try {
    f().EscribeINIDigi();
    FAIL() << "no error";
  } catch (const FileCreateError& e) {
    EXPECT_EQ(
        e.text(),
        QStringLiteral("Unable to create file \"/proc/quenteliston-nowhere/quenteliston.ini\""));
  }
}

}  // namespace
