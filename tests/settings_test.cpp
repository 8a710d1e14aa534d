// The settings file: reading rules, the layout as written, and how it is replaced.
#include "core/Errors.h"
#include "core/IniFile.h"
#include "core/IntConvert.h"
#include "tests/support/FolderWatch.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cctype>
#include <csignal>
#include <functional>

namespace {

// Each test works in its own temporary folder on one file, quenteliston.ini; put and content
// handle raw bytes without IniFile, and entries lists the folder so a test can show that no stray
// file was left behind.
class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

  QString path() const { return dir_.filePath(QStringLiteral("quenteliston.ini")); }

  void put(const QByteArray& content) const {
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(content), content.size());
  }

  QByteArray content() const {
    QFile file(path());
    // "<no file>" is text no case expects, so a missing file fails a comparison with a readable
    // message.
    if (!file.open(QIODevice::ReadOnly)) return "<no file>";
    return file.readAll();
  }

  // Hidden and System are included so that dot-files or other special entries left by a rewrite
  // would show in the list.
  QStringList entries() const {
    return QDir(dir_.path())
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  }

  QTemporaryDir dir_;
};

// Cases that need permission bits to stop the user: the test run gives them a user of their own
// when it runs as root (run by root by hand, they are skipped).
class SettingsFilePermissions : public SettingsFile {};

// A case's words as a gtest name: letters and digits, '_' for anything else.
std::string caseName(std::string name) {
  // Turns "CR LF line ends" into "CR_LF_line_ends"; the cast to unsigned char keeps isalnum
  // defined for bytes above 127.
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

bool runningAsRoot() {
  // The effective user decides what permission bits allow, so tests branch on it.
  return geteuid() == 0;
}

// Returns 0 when stat fails; tests compare inodes to tell a file written in place from one
// replaced by a new file.
ino_t inodeOf(const QString& path) {
  struct stat info {};
  if (stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  return info.st_ino;
}

mode_t modeOf(const QString& path) {
  struct stat info {};
  if (stat(QFile::encodeName(path).constData(), &info) != 0) return 0;
  // Keeps the permission bits together with setuid, setgid and sticky, dropping the file type; 0
  // when stat fails.
  return info.st_mode & 07777;
}

// One pass of one write.
void writeOne(const QString& path, const char* section, const char* key, const char* value) {
  // A new IniFile reads the file as it now is, so each call is a whole pass of its own.
  IniFile ini(path);
  ini.WriteString(section, key, value);
  ini.UpdateFile();
}

// A pass of one write on `ini`.
void writePass(IniFile& ini, const QString& section, const QString& key, const QString& value) {
  ini.WriteString(section, key, value);
  ini.UpdateFile();
}

// Passes only when `pass` throws Error with exactly `text`; a pass that returns is a failure, and
// an exception of another type is left to propagate out of the test.
template <typename Error>
void expectError(const std::function<void()>& pass, const QString& text) {
  try {
    pass();
    ADD_FAILURE() << "no error, expected " << text.toStdString();
  } catch (const Error& e) {
    EXPECT_EQ(e.text(), text);
  }
}

TEST_F(SettingsFile, WithoutAFileGivesTheDefaultsAndCreatesNothing) {
  {
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("Comunicacion", "IP", ""), "");
    // StrToIntDef turns the default "-1" back into -1, whose low byte is 255.
    EXPECT_EQ(StrToIntDef(ini.ReadString("Comunicacion", "PLC", "-1"), -1) & 0xFF, 255);
    EXPECT_EQ(ini.ReadString("Analogico", "YAXISH", "1"), "1");
    EXPECT_EQ(ini.ReadString("Digital", "CC1", "clWhite"), "clWhite");
  }
  EXPECT_FALSE(QFileInfo::exists(path()));
  // The empty listing shows that reading made not even a temporary file.
  EXPECT_TRUE(entries().isEmpty());

  // The first write creates it, with no byte-order mark of its own.
  writeOne(path(), "Comunicacion", "IP", "192.168.0.1");
  EXPECT_EQ(content(), "[Comunicacion]\r\nIP=192.168.0.1\r\n");
}

// Even lines that a rewrite would drop or reformat stay untouched when a pass only reads.
TEST_F(SettingsFile, ReadingLeavesTheFileAsItIs) {
  const QByteArray hand = "junk\n\n[S]\n  k = 1 \n\n";
  put(hand);
  {
    IniFile ini(path());
    EXPECT_EQ(ini.ReadString("S", "k", "0"), "1");
  }
  EXPECT_EQ(content(), hand);
}

// One read rule: the file's bytes, the section and key looked up, and the value expected back.
struct ReadCase {
  const char* name;
  QByteArray file;
  const char* section;
  const char* key;
  const char16_t* expected;  // default "<def>" when not found
};

// gtest prints a parameter through PrintTo, so a failing case is reported by its name rather than
// its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
  *os << c.name;
}

class Reading : public SettingsFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(Reading, FindsTheValue) {
  put(GetParam().file);
  IniFile ini(path());
  EXPECT_EQ(ini.ReadString(GetParam().section, GetParam().key, "<def>"),
            QString::fromUtf16(GetParam().expected));
}

// Rules the cases pin down: names match in any letter case and the first matching section or key
// wins, so [s] after [S] is never searched; an empty value gives "" rather than the default; bytes
// up to the blank are trimmed from both ends, but 0x7f is kept; keys before the first section and
// ';' lines are never found; a value loses its quotes only when the same quote stands at both ends
// after trimming, and what lies between them is kept as is.
INSTANTIATE_TEST_SUITE_P(
    Rules, Reading,
    ::testing::Values(
        ReadCase{"plain", "[Comunicacion]\r\nIP=10.0.0.1\r\n", "Comunicacion", "IP", u"10.0.0.1"},
        ReadCase{"lower case", "[comunicacion]\nporto=102\n", "Comunicacion", "Porto", u"102"},
        ReadCase{"upper case", "[COMUNICACION]\nPORTO=102", "Comunicacion", "Porto", u"102"},
        ReadCase{"case of A to Z only", "[\xC3\x91]\nk=1\n", "\xC3\xB1", "k", u"<def>"},
        ReadCase{"first key wins", "[S]\nk=1\nK=2\n", "S", "k", u"1"},
        ReadCase{"first section wins", "[S]\na=1\n[s]\nb=2\n", "S", "b", u"<def>"},
        ReadCase{"missing section", "[S]\na=1\n", "T", "a", u"<def>"},
        ReadCase{"missing key", "[S]\na=1\n", "S", "b", u"<def>"},
        ReadCase{"empty value is no default", "[S]\nk=\n", "S", "k", u""},
        ReadCase{"blanks around", "[S]\n  k  =  12  \n", "S", "k", u"12"},
        ReadCase{"control characters around", "\t[S]\x01\n\tk=1\x7f\x02\n", "S", "k", u"1\x7f"},
        ReadCase{"blanks inside kept", "[S]\nk=a  b\n", "S", "k", u"a  b"},
        ReadCase{"value holds =", "[S]\nk=a=b\n", "S", "k", u"a=b"},
        ReadCase{"key before the first section", "k=1\n[S]\nj=2\n", "S", "k", u"<def>"},
        ReadCase{"comment is no key", "[S]\n;k=1\n", "S", ";k", u"<def>"},
        ReadCase{"UTF-8 value",
                 "[S]\nk=Se\xC3\xB1"
                 "al\n",
                 "S", "k", u"Señal"},
        ReadCase{"CR line ends", "[S]\rk=1\rj=2\r", "S", "j", u"2"},
        ReadCase{"LF line ends", "[S]\nk=1\nj=2", "S", "j", u"2"},
        ReadCase{"CR LF line ends", "[S]\r\nk=1\r\nj=2\r\n", "S", "j", u"2"},
        ReadCase{"mixed line ends", "[S]\r\n\rk=1\n\r\nj=2", "S", "j", u"2"},
        ReadCase{"byte-order mark", "\xEF\xBB\xBF[S]\r\nk=1\r\n", "S", "k", u"1"},
        ReadCase{"double quotes", "[S]\nk=\" a b \"\n", "S", "k", u" a b "},
        ReadCase{"single quotes", "[S]\nIP='10.0.0.1'\n", "S", "IP", u"10.0.0.1"},
        ReadCase{"quote at the start only", "[S]\nIP='10.0.0.1\n", "S", "IP", u"'10.0.0.1"},
        ReadCase{"quote at the end only", "[S]\nIP=10.0.0.1\"\n", "S", "IP", u"10.0.0.1\""},
        ReadCase{"different quotes", "[S]\nk='a\"\n", "S", "k", u"'a\""},
        ReadCase{"one quote", "[S]\nk='\n", "S", "k", u"'"},
        ReadCase{"two quotes", "[S]\nk=''\n", "S", "k", u""},
        ReadCase{"quotes inside blanks", "[S]\nk=  'a'  \n", "S", "k", u"a"}),
    [](const auto& info) { return caseName(info.param.name); });

// Out-of-range, empty or non-numeric text gives the default, blanks around a number are trimmed,
// "$FFFFFFFF" wraps to -1, and PLC=257 masked to a byte gives 1.
TEST_F(SettingsFile, NumbersFallBackToTheirDefaults) {
  put("[comunicacion]\r\nporto=abc\r\nPLC=257\r\n"
      "[Digital]\r\nA1=\r\nA2=2147483648\r\nA3=  12  \r\nA4=$FFFFFFFF\r\nA5=-1\r\n");
  IniFile ini(path());
  const auto number = [&](const char* section, const char* key, int32_t def) {
    // The default goes in as text and comes back out as the same number when the key is absent, as
    // A6 shows.
    return StrToIntDef(ini.ReadString(section, key, QString::number(def)), def);
  };
  EXPECT_EQ(number("Comunicacion", "Porto", 0), 0);
  EXPECT_EQ(number("Comunicacion", "PLC", -1), 257);
  EXPECT_EQ(number("Comunicacion", "PLC", -1) & 0xFF, 1);
  EXPECT_EQ(number("Digital", "A1", 0), 0);
  EXPECT_EQ(number("Digital", "A2", 0), 0);
  EXPECT_EQ(number("Digital", "A3", 0), 12);
  EXPECT_EQ(number("Digital", "A4", 0), -1);
  EXPECT_EQ(number("Digital", "A5", 0), -1);
  EXPECT_EQ(number("Digital", "A6", 0), 0);
}

// An empty `before` means no file exists when the pass starts; each write is a section, a key and
// a value.
struct WriteCase {
  const char* name;
  QByteArray before;  // empty: no file
  std::vector<std::array<const char16_t*, 3>> writes;
  QByteArray after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
  *os << c.name;
}

// Both tests below run every WriteCase, once with a single UpdateFile and once with one per write.
class Writing : public SettingsFile, public ::testing::WithParamInterface<WriteCase> {};

// A pass of the case's writes ends with one UpdateFile, or (keyByKey) with one after every
// write, as a pass that writes each key at once: both give the same bytes.
void writePass(IniFile& ini, const WriteCase& c, bool keyByKey) {
  for (const auto& [section, key, value] : c.writes) {
    ini.WriteString(QString::fromUtf16(section), QString::fromUtf16(key),
                    QString::fromUtf16(value));
    if (keyByKey) ini.UpdateFile();
  }
  ini.UpdateFile();
}

// The listing check shows that a pass leaves no temporary file next to the settings file.
TEST_P(Writing, OnePassRewritesInTheLayout) {
  if (!GetParam().before.isEmpty()) put(GetParam().before);
  IniFile ini(path());
  writePass(ini, GetParam(), false);
  EXPECT_EQ(content(), GetParam().after);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

TEST_P(Writing, KeyByKeyGivesTheSameBytes) {
  if (!GetParam().before.isEmpty()) put(GetParam().before);
  IniFile ini(path());
  writePass(ini, GetParam(), true);
  EXPECT_EQ(content(), GetParam().after);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

// Layout the cases pin down: lines come back with CR LF, blanks around names and values and empty
// lines dropped, and one empty line before each section after the first; lines before the first
// comment or section are dropped, a line without '=' becomes "=line", an existing key changes
// where it stands and keeps its spelling, a new key goes at the end of its section after any
// comments, a new section goes at the end, and a byte-order mark and the bytes of foreign values
// are kept.
INSTANTIATE_TEST_SUITE_P(
    Layout, Writing,
    ::testing::Values(WriteCase{"new file",
                                {},
                                {{u"Comunicacion", u"IP", u"1.2.3.4"},
                                 {u"Comunicacion", u"Porto", u"102"},
                                 {u"Comunicacion", u"PLC", u"0"}},
                                "[Comunicacion]\r\nIP=1.2.3.4\r\nPorto=102\r\nPLC=0\r\n"},
                      WriteCase{"sections in the order of their first writes",
                                {},
                                {{u"Digital", u"A1", u"0"},
                                 {u"Comunicacion", u"IP", u"x"},
                                 {u"Digital", u"A2", u"1"}},
                                "[Digital]\r\nA1=0\r\nA2=1\r\n\r\n[Comunicacion]\r\nIP=x\r\n"},
                      WriteCase{"new section at the end after one empty line",
                                "[Comunicacion]\r\nIP=x\r\n",
                                {{u"Digital", u"A1", u"0"}},
                                "[Comunicacion]\r\nIP=x\r\n\r\n[Digital]\r\nA1=0\r\n"},
                      WriteCase{"foreign section and comments kept, empty lines dropped",
                                "\n\n[Foreign]\n\n  x = 1 \n\n;note\n\n[Digital]\nA1=3\n\n\n",
                                {{u"Digital", u"A1", u"2"}},
                                "[Foreign]\r\nx=1\r\n;note\r\n\r\n[Digital]\r\nA1=2\r\n"},
                      WriteCase{"lines before the first comment dropped",
                                "junk\nk=v\n  ; head\nfoo\nbar = 1\n;c2\n[S]\na=1\n",
                                {{u"S", u"a", u"2"}},
                                "; head\r\n=foo\r\nbar=1\r\n;c2\r\n[S]\r\na=2\r\n"},
                      WriteCase{"new section right after a lone comment block",
                                "; only a comment\n",
                                {{u"S", u"a", u"1"}},
                                "; only a comment\r\n[S]\r\na=1\r\n"},
                      WriteCase{"line without = kept as =line",
                                "[S]\njust text\na=1",
                                {{u"S", u"a", u"2"}},
                                "[S]\r\n=just text\r\na=2\r\n"},
                      WriteCase{"existing key changed where it stands",
                                "[S]\na=1\nb=2\nc=3\n",
                                {{u"S", u"b", u"5"}},
                                "[S]\r\na=1\r\nb=5\r\nc=3\r\n"},
                      WriteCase{"new key at the end of its section",
                                "[S]\na=1\n;c\n[T]\nb=1\n",
                                {{u"S", u"z", u"9"}},
                                "[S]\r\na=1\r\n;c\r\nz=9\r\n\r\n[T]\r\nb=1\r\n"},
                      WriteCase{"names keep their spelling",
                                "[digital]\na1=1\n",
                                {{u"Digital", u"A1", u"2"}, {u"DIGITAL", u"B1", u"3"}},
                                "[digital]\r\na1=2\r\nB1=3\r\n"},
                      WriteCase{"first occurrence written",
                                "[S]\nk=1\nk=2\n[s]\nk=3\n",
                                {{u"S", u"k", u"9"}},
                                "[S]\r\nk=9\r\nk=2\r\n\r\n[s]\r\nk=3\r\n"},
                      WriteCase{"stored quotes kept",
                                "[S]\nIP='1.2.3.4'\n",
                                {{u"S", u"Porto", u"1"}},
                                "[S]\r\nIP='1.2.3.4'\r\nPorto=1\r\n"},
                      WriteCase{"byte-order mark kept",
                                "\xEF\xBB\xBF[S]\na=1\n",
                                {{u"S", u"a", u"2"}},
                                "\xEF\xBB\xBF[S]\r\na=2\r\n"},
                      WriteCase{"CR line ends written as CR LF",
                                "[S]\ra=1\r[T]\rb=2",
                                {{u"T", u"b", u"3"}},
                                "[S]\r\na=1\r\n\r\n[T]\r\nb=3\r\n"},
                      WriteCase{"foreign bytes kept as they are",
                                "[F]\nk=\xFF\xFE\x80\n[S]\na=1\n",
                                {{u"S", u"a", u"2"}},
                                "[F]\r\nk=\xFF\xFE\x80\r\n\r\n[S]\r\na=2\r\n"},
                      WriteCase{"values written as UTF-8",
                                {},
                                {{u"S", u"IP", u"Señal"}},
                                "[S]\r\nIP=Se\xC3\xB1"
                                "al\r\n"}),
    [](const auto& info) { return caseName(info.param.name); });

// Negative and extreme values are written in plain decimal, with no hex or padding, which the
// number reading takes back as is.
TEST_F(SettingsFile, IntegersWrittenAsPlainDecimal) {
  IniFile ini(path());
  ini.WriteInteger("S", "a", -1);
  ini.WriteInteger("S", "b", INT32_MIN);
  ini.WriteInteger("S", "c", 257);
  ini.UpdateFile();
  EXPECT_EQ(content(), "[S]\r\na=-1\r\nb=-2147483648\r\nc=257\r\n");
}

// The three sections as the program writes them.
void writeAll(IniFile& ini, int salt) {
  ini.WriteString("Comunicacion", "IP", "10.0.0.2");
  ini.WriteInteger("Comunicacion", "Porto", 102);
  ini.WriteInteger("Comunicacion", "PLC", 1);
  for (const char* key : {"A", "B", "C"}) {
    for (int n = 1; n <= 8; ++n) ini.WriteInteger("Digital", key + QString::number(n), n + salt);
  }
  for (int n = 1; n <= 8; ++n) ini.WriteString("Digital", QStringLiteral("CC%1").arg(n), "clRed");
  for (const char* key : {"A", "T", "N", "D"}) {
    for (int n = 1; n <= 8; ++n) ini.WriteInteger("Analogico", key + QString::number(n), n);
  }
  ini.WriteInteger("Analogico", "YAXISL", 0);
  ini.WriteInteger("Analogico", "YAXISH", 100);
  for (int n = 1; n <= 8; ++n) {
    ini.WriteString("Analogico", QStringLiteral("CC%1A").arg(n), "$002A2A2A");
  }
}

// No value writeAll writes holds '[', so the split gives an empty first part and then one part per
// section.
QByteArrayList sectionBlocks(const QByteArray& file) {
  return file.split('[');
}

TEST_F(SettingsFile, AWriteToOneSectionLeavesTheOthersByteForByte) {
  {
    IniFile ini(path());
    writeAll(ini, 0);
    ini.UpdateFile();
  }
  const QByteArray before = content();
  EXPECT_EQ(before.count("\r\n"), 82);
  EXPECT_EQ(before.count("\r\n\r\n"), 2);
  EXPECT_FALSE(before.endsWith("\r\n\r\n"));

  {
    IniFile ini(path());
    for (const char* key : {"A", "B", "C"}) {
      for (int n = 1; n <= 8; ++n) ini.WriteInteger("Digital", key + QString::number(n), 7);
    }
    ini.UpdateFile();
  }
  const QByteArray after = content();
  const QByteArrayList was = sectionBlocks(before);
  const QByteArrayList is = sectionBlocks(after);
  ASSERT_EQ(is.size(), 4);
  EXPECT_EQ(is[1], was[1]);  // Comunicacion
  EXPECT_NE(is[2], was[2]);  // Digital
  EXPECT_EQ(is[3], was[3]);  // Analogico
  EXPECT_EQ(after.count("\r\n"), 82);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

// The file is read when the IniFile is built; the later put is not seen, and UpdateFile writes the
// object's own content, so [Other] is lost.
TEST_F(SettingsFile, APassHoldsTheContentAsItWasRead) {
  put("[S]\r\na=1\r\n");
  IniFile ini(path());
  put("[Other]\r\nb=2\r\n");
  EXPECT_EQ(ini.ReadString("S", "a", "0"), "1");
  ini.WriteString("S", "c", "3");
  ini.UpdateFile();
  EXPECT_EQ(content(), "[S]\r\na=1\r\nc=3\r\n");
}

// The watch shows that writes alone make no file, each UpdateFile with pending writes replaces the
// file once, and one with nothing pending does nothing.
TEST_F(SettingsFile, APassReplacesTheFileOnceWhateverItWrites) {
  FolderWatch watch(dir_.path().toStdString());
  ASSERT_TRUE(watch.isValid());
  const std::string name = "quenteliston.ini";
  {
    IniFile ini(path());
    writeAll(ini, 0);
    EXPECT_EQ(watch.created(), 0) << "a write alone touches no file";
    ini.UpdateFile();
    EXPECT_EQ(watch.replaces(name), 1);
    ini.UpdateFile();
    EXPECT_EQ(watch.replaces(name), 1) << "nothing written since: nothing to do";
  }
  watch.clear();
  {
    IniFile ini(path());
    writeAll(ini, 1);
    ini.UpdateFile();
  }
  EXPECT_EQ(watch.replaces(name), 1);
  EXPECT_EQ(watch.modified(name), 0) << "replaced, not written in place";
  EXPECT_EQ(content().count("\r\n"), 82);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

// Leaving scope without UpdateFile drops the pending writes: no file is created.
TEST_F(SettingsFile, WithoutUpdateFileAPassWritesNothing) {
  {
    IniFile ini(path());
    writeAll(ini, 0);
  }
  EXPECT_TRUE(entries().isEmpty()) << "no file made";

  // An existing file stays as it is, its own layout included, also when UpdateFile follows
  // no write.
  const QByteArray hand = "junk\n[S]\n  a = 1 \n\n";
  put(hand);
  {
    IniFile ini(path());
    ini.WriteString("S", "a", "2");
  }
  EXPECT_EQ(content(), hand);
  {
    IniFile ini(path());
    ini.UpdateFile();
  }
  EXPECT_EQ(content(), hand);
}

// A fixed seed gives the same 200000 bytes on every run; the unsigned arithmetic wraps modulo 2^32
// and each byte takes bits 16 to 23 of the state. The newline puts [S] on a line of its own,
// whatever the last random byte was.
TEST_F(SettingsFile, AnyBytesReadWithoutHarm) {
  QByteArray garbage;
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245 + 12345;
    garbage += static_cast<char>(seed >> 16);
  }
  garbage += "\n[S]\na=1\n";
  put(garbage);
  IniFile ini(path());
  EXPECT_EQ(ini.ReadString("S", "a", "0"), "1");
  ini.WriteString("S", "a", "2");
  ini.UpdateFile();
  IniFile again(path());
  EXPECT_EQ(again.ReadString("S", "a", "0"), "2");
}

TEST_F(SettingsFile, OnlyAFileFarBeyondAnySettingsFileIsRefused) {
  // A hand-edited file of a few mebibytes still loads; beyond the reader's bound it is refused
  // as unreadable, with the open error's own text.
  constexpr qint64 kLimit = IniFile::kMaxFileSize;
  QByteArray fits = "[S]\r\na=1\r\n";
  while (fits.size() < kLimit - 64) fits += "; a comment line of a hand-edited file\r\n";
  // The comment lines stop at or past kLimit - 64, then one last comment line padded with 'x'
  // brings the file to exactly kLimit bytes, which still loads; one byte more is refused when the
  // IniFile is built.
  fits += ';';
  fits += QByteArray(kLimit - fits.size(), 'x');
  put(fits);
  EXPECT_EQ(IniFile(path()).ReadString("S", "a", "0"), "1");

  put(fits + 'x');
  expectError<FileOpenError>([&] { IniFile ini(path()); },
                             QStringLiteral("Unable to open file \"%1\"").arg(path()));
}

TEST_F(SettingsFile, APassNeverGrowsTheFilePastWhatTheReaderTakes) {
  // A hand-grown file just under the reader's bound: a pass that would take it past the bound
  // writes nothing and reports it; one that ends exactly at the bound is written and read back.
  constexpr qint64 kLimit = IniFile::kMaxFileSize;
  QByteArray grown = "[S]\r\na=1\r\n";
  while (grown.size() < kLimit - 400) grown += "; a comment line of a hand-edited file\r\n";
  put(grown);
  // The new line is "b=", the value and CR LF: 4 bytes beside the value.
  const QString tooMuch(static_cast<int>(kLimit - grown.size() - 3), u'x');  // one byte over
  {
    IniFile ini(path());
    expectError<FileCreateError>([&] { writePass(ini, "S", "b", tooMuch); },
                                 QStringLiteral("Unable to create file \"%1\"").arg(path()));
  }
  // The refused pass leaves the file's bytes and no temporary file.
  EXPECT_EQ(content(), grown);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});

  // Traced: with the file at s bytes, tooMuch has kLimit - s - 3 characters and its line adds 4
  // more, giving kLimit + 1; one character less ends exactly at kLimit. All characters are ASCII,
  // so characters and UTF-8 bytes agree.
  const QString fits = tooMuch.left(tooMuch.size() - 1);
  writeOne(path(), "S", "b", fits.toUtf8().constData());
  EXPECT_EQ(content().size(), kLimit);
  EXPECT_EQ(IniFile(path()).ReadString("S", "b", "0"), fits);
}

TEST_F(SettingsFilePermissions, AnUnreadableFileRaisesTheOpenError) {
  if (runningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
  put("[S]\r\na=1\r\n");
  // Write-only for the owner, so opening for reading fails; the bits are put back afterwards so
  // content() and the folder's cleanup can read and remove the file.
  ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::WriteOwner));
  expectError<FileOpenError>([&] { IniFile ini(path()); },
                             QStringLiteral("Unable to open file \"%1\"").arg(path()));
  QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  EXPECT_EQ(content(), "[S]\r\na=1\r\n");
}

TEST_F(SettingsFile, SomethingElseInPlaceOfTheFileRaisesTheOpenError) {
  const QString text = QStringLiteral("Unable to open file \"%1\"").arg(path());
  // A folder in place of the file is refused at open.
  ASSERT_TRUE(QDir(dir_.path()).mkdir("quenteliston.ini"));
  expectError<FileOpenError>([&] { IniFile ini(path()); }, text);
  ASSERT_TRUE(QDir(dir_.path()).rmdir("quenteliston.ini"));

  // A pipe would block a plain read for ever.
  ASSERT_EQ(mkfifo(QFile::encodeName(path()).constData(), 0600), 0);
  // The FIFO gets the same open error rather than a blocking read, so the test finishes.
  expectError<FileOpenError>([&] { IniFile ini(path()); }, text);
}

// With the folder absent, reading gives defaults and the write stays in the object; only
// UpdateFile raises, and no folder is made on the way.
TEST_F(SettingsFile, AFolderThatCannotBeWrittenRaisesTheCreationError) {
  const QString missing = dir_.filePath("no/such/folder/quenteliston.ini");
  IniFile ini(missing);
  EXPECT_EQ(ini.ReadString("S", "a", "0"), "0");
  ini.WriteString("S", "a", "1");  // the object only: no error yet
  expectError<FileCreateError>([&] { ini.UpdateFile(); },
                               QStringLiteral("Unable to create file \"%1\"").arg(missing));
  EXPECT_TRUE(entries().isEmpty());
}

// Takes the right to change a folder's entries (or a file) away while it lives: for root, which
// permission bits do not stop, by the file system's immutable flag.
class WriteProtection {
 public:
  // For root, the current inode flags are saved and the immutable flag added; otherwise the mode
  // is saved and every write bit cleared. active_ is set only when the change took, so a file
  // system without these flags leaves it false and the test skips.
  explicit WriteProtection(const QString& path) : path_(QFile::encodeName(path)) {
    if (runningAsRoot()) {
      const int fd = open(path_.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      if (ioctl(fd, FS_IOC_GETFLAGS, &flags_) == 0) {
        int locked = flags_ | FS_IMMUTABLE_FL;
        active_ = ioctl(fd, FS_IOC_SETFLAGS, &locked) == 0;
      }
      close(fd);
    } else {
      mode_ = modeOf(path);
      active_ = chmod(path_.constData(), mode_ & ~0222) == 0;
    }
  }
  ~WriteProtection() {
    // Only a change that was made is undone, back to the saved flags or mode.
    if (!active_) return;
    if (runningAsRoot()) {
      const int fd = open(path_.constData(), O_RDONLY | O_CLOEXEC);
      if (fd < 0) return;
      ioctl(fd, FS_IOC_SETFLAGS, &flags_);
      close(fd);
    } else {
      chmod(path_.constData(), mode_);
    }
  }
  // A copy would restore the flags or mode a second time.
  WriteProtection(const WriteProtection&) = delete;
  WriteProtection& operator=(const WriteProtection&) = delete;

  bool active() const { return active_; }

 private:
  QByteArray path_;
  int flags_ = 0;
  mode_t mode_ = 0;
  bool active_ = false;
};

// The protected folder takes no new file, so no replacement can be made and each pass writes into
// the existing file, keeping its inode.
TEST_F(SettingsFilePermissions, AFolderThatTakesNoNewFileHasTheFileWrittenInPlace) {
  const QByteArray former = "[Comunicacion]\r\nIP=10.0.0.1\r\n\r\n[S]\r\na=1\r\n";
  put(former);
  const ino_t inode = inodeOf(path());
  {
    const WriteProtection folder(dir_.path());
    // GTEST_SKIP returns from the test; the protection's destructor still restores the folder.
    if (!folder.active()) GTEST_SKIP() << "cannot protect a folder here";
    IniFile ini(path());
    ini.WriteString("S", "a", "2");
    ini.UpdateFile();
    EXPECT_EQ(content(), "[Comunicacion]\r\nIP=10.0.0.1\r\n\r\n[S]\r\na=2\r\n");
    // Shorter than before: the rest of the former content is cut away.
    ini.WriteString("Comunicacion", "IP", "1");
    ini.UpdateFile();
    EXPECT_EQ(content(), "[Comunicacion]\r\nIP=1\r\n\r\n[S]\r\na=2\r\n");

    // A pass of many keys writes the whole content once (and cuts it), in place as well.
    FolderWatch watch(dir_.path().toStdString());
    ASSERT_TRUE(watch.isValid());
    writeAll(ini, 0);
    ini.UpdateFile();
    // 85 lines: four for [Comunicacion], two for [S], 33 for [Digital], 43 for [Analogico] and
    // three empty lines between the four sections.
    EXPECT_EQ(content().count("\r\n"), 85);
    EXPECT_EQ(watch.replaces("quenteliston.ini"), 0);
    const int changes = watch.modified("quenteliston.ini");
    EXPECT_GE(changes, 1);
    EXPECT_LE(changes, 2) << "at most the write and the cut";
  }
  EXPECT_EQ(inodeOf(path()), inode) << "the same file, not a replacement";
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

TEST_F(SettingsFilePermissions, AFolderThatTakesNoNewFileAndNoFileYetIsTheCreationError) {
  const QString text = QStringLiteral("Unable to create file \"%1\"").arg(path());
  const WriteProtection folder(dir_.path());
  if (!folder.active()) GTEST_SKIP() << "cannot protect a folder here";

  // No file yet: there is nothing to write in place.
  IniFile none(path());
  expectError<FileCreateError>([&] { writePass(none, "S", "a", "2"); }, text);
  EXPECT_TRUE(entries().isEmpty());
}

// With both the folder and the file protected there is neither a replacement nor a write in place,
// and the file keeps its bytes.
TEST_F(SettingsFilePermissions, InAFolderThatTakesNoNewFileAProtectedFileKeepsItsContent) {
  const QString text = QStringLiteral("Unable to create file \"%1\"").arg(path());
  put("[S]\r\na=1\r\n");
  const WriteProtection folder(dir_.path());
  const WriteProtection file(path());
  if (!folder.active() || !file.active()) GTEST_SKIP() << "cannot protect a folder here";
  IniFile ini(path());
  expectError<FileCreateError>([&] { writePass(ini, "S", "a", "2"); }, text);
  EXPECT_EQ(content(), "[S]\r\na=1\r\n");
}

// The folder could take a new file here, yet a file without write permission is refused rather
// than replaced, and it keeps its mode.
TEST_F(SettingsFilePermissions, AReadOnlyFileStaysProtected) {
  if (runningAsRoot()) GTEST_SKIP() << "permission bits do not stop root";
  put("[S]\r\na=1\r\n");
  ASSERT_EQ(chmod(QFile::encodeName(path()).constData(), 0440), 0);
  IniFile ini(path());
  expectError<FileCreateError>([&] { writePass(ini, "S", "a", "2"); },
                               QStringLiteral("Unable to create file \"%1\"").arg(path()));
  EXPECT_EQ(content(), "[S]\r\na=1\r\n");
  EXPECT_EQ(modeOf(path()), 0440u);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

// A replacement takes the former file's mode, 0640 here.
TEST_F(SettingsFile, AReplacedFileKeepsItsPermissionsAndItsLink) {
  put("[S]\r\na=1\r\n");
  ASSERT_EQ(chmod(QFile::encodeName(path()).constData(), 0640), 0);
  writeOne(path(), "S", "a", "2");
  EXPECT_EQ(modeOf(path()), 0640u);

  // A settings file that is a link to another one is written through the link.
  const QString link = dir_.filePath("link.ini");
  // The pass goes through the link: the link stays a link and its target gets the new content.
  ASSERT_TRUE(QFile::link(path(), link));
  writeOne(link, "S", "a", "3");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_EQ(content(), "[S]\r\na=3\r\n");
}

// Under umask 022 the new file comes out 0644; the former umask is put back at once so later tests
// run under their usual mask.
TEST_F(SettingsFile, ANewFileGetsTheUsualRights) {
  const mode_t old = umask(022);
  writeOne(path(), "S", "a", "1");
  umask(old);
  EXPECT_EQ(modeOf(path()), 0644u);
}

// Makes every write beyond a few bytes fail, as a full disk does.
class FileSizeLimit {
 public:
  // Lowers only the soft file-size limit; with SIGXFSZ ignored, a write past it fails with an
  // error instead of ending the process. The destructor puts back both the limits and the former
  // handler.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};

TEST_F(SettingsFile, AFailedRewriteLeavesTheFormerFileWhole) {
  const QByteArray former = "[Comunicacion]\r\nIP=10.0.0.1\r\n\r\n[S]\r\na=1\r\n";
  put(former);
  IniFile ini(path());
  {
    // 64 bytes leave no room for the 200-character value, so the new content cannot be written in
    // full.
    const FileSizeLimit limit(64);
    expectError<FileCreateError>([&] { writePass(ini, "S", "a", QString(200, u'x')); },
                                 QStringLiteral("Unable to create file \"%1\"").arg(path()));
  }
  EXPECT_EQ(content(), former);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});

  // Once the disk has room again the next write goes through.
  ini.WriteString("S", "a", "2");
  ini.UpdateFile();
  EXPECT_EQ(content(), "[Comunicacion]\r\nIP=10.0.0.1\r\n\r\n[S]\r\na=2\r\n");
}

TEST_F(SettingsFile, AFailedPassLeavesTheFormerFileWholeNotHalfWritten) {
  // The pass grows the file beyond the room left. Written key by key, its first keys would
  // reach the file before the room ran out; as one update, none does.
  const QByteArray former = "[Comunicacion]\r\nIP=10.0.0.1\r\n";
  put(former);
  IniFile ini(path());
  writeAll(ini, 0);
  {
    const FileSizeLimit limit(256);
    expectError<FileCreateError>([&] { ini.UpdateFile(); },
                                 QStringLiteral("Unable to create file \"%1\"").arg(path()));
  }
  EXPECT_EQ(content(), former);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});

  // The writes stay in the object: once there is room, the next update writes them all.
  ini.UpdateFile();
  EXPECT_TRUE(content().startsWith("[Comunicacion]\r\nIP=10.0.0.2\r\nPorto=102\r\nPLC=1\r\n"));
  // 82 lines, the same count a new file gets, so the connection keys changed where they stood and
  // no line was doubled.
  EXPECT_EQ(content().count("\r\n"), 82);
}

TEST_F(SettingsFilePermissions, AShortWriteInPlaceIsTheCreationError) {
  put("[S]\r\na=1\r\n");
  IniFile ini(path());
  // The folder is protected after the IniFile has read the file, so the pass must write in place,
  // and the 64-byte limit makes the longer text fail there.
  const WriteProtection folder(dir_.path());
  if (!folder.active()) GTEST_SKIP() << "cannot protect a folder here";
  {
    const FileSizeLimit limit(64);
    expectError<FileCreateError>([&] { writePass(ini, "S", "a", QString(200, u'x')); },
                                 QStringLiteral("Unable to create file \"%1\"").arg(path()));
  }
  // The room for the longer text was refused before the first byte changed.
  EXPECT_EQ(content(), "[S]\r\na=1\r\n");
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

// A failed stat is recorded as a test failure naming the path, and the zeroed struct is still
// returned.
struct stat statOf(const QString& path) {
  struct stat info {};
  EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return info;
}

// With a second hard link the file is written in place, so both names keep sharing one inode and
// see the same bytes.
TEST_F(SettingsFile, AFileWithOtherLinksIsWrittenInPlaceForAllItsNames) {
  const QByteArray former = "; kept\r\n[S]\r\na=1\r\n";
  put(former);
  const QString other = dir_.filePath("other.ini");
  ASSERT_EQ(link(QFile::encodeName(path()).constData(), QFile::encodeName(other).constData()), 0);
  const ino_t inode = inodeOf(path());
  IniFile ini(path());

  // A longer text on a full disk: neither name loses a byte.
  {
    const FileSizeLimit limit(64);
    expectError<FileCreateError>([&] { writePass(ini, "S", "a", QString(200, u'x')); },
                                 QStringLiteral("Unable to create file \"%1\"").arg(path()));
  }
  EXPECT_EQ(content(), former);

  // A longer value and then a shorter one: the shorter write must also cut the rest, or the exact
  // comparisons on both names would fail.
  for (const char* value : {"a longer value than before", "2"}) {
    SCOPED_TRACE(value);
    writePass(ini, "S", "a", value);
    const QByteArray expected = QByteArray("; kept\r\n[S]\r\na=") + value + "\r\n";
    EXPECT_EQ(content(), expected);
    QFile second(other);
    ASSERT_TRUE(second.open(QIODevice::ReadOnly));
    EXPECT_EQ(second.readAll(), expected);
    EXPECT_EQ(inodeOf(path()), inode);
    EXPECT_EQ(statOf(path()).st_nlink, 2u);
  }
  EXPECT_EQ(entries(), (QStringList{"other.ini", "quenteliston.ini"}));
}

// Used both as the user and the group id given to files and to the child process.
constexpr uid_t kNobody = 65534;

// A pass of another account (one run under sudo) leaves the file to its owner.
TEST_F(SettingsFile, AReplacedFileKeepsItsOwnerGroupAndMode) {
  if (!runningAsRoot()) GTEST_SKIP() << "only root gives a file another owner";
  struct Owner {
    uid_t uid;
    gid_t gid;
    mode_t mode;
  };
  // The three owners cover another user, another group and both; each file is replaced by a new
  // inode yet keeps the former uid, gid and mode.
  for (const Owner owner :
       {Owner{kNobody, kNobody, 0640}, Owner{0, kNobody, 0660}, Owner{kNobody, 0, 0604}}) {
    SCOPED_TRACE(testing::Message()
                 << owner.uid << ':' << owner.gid << ' ' << std::oct << owner.mode);
    put("[S]\r\na=1\r\n");
    const QByteArray name = QFile::encodeName(path());
    ASSERT_EQ(chown(name.constData(), owner.uid, owner.gid), 0);
    ASSERT_EQ(chmod(name.constData(), owner.mode), 0);
    const ino_t inode = inodeOf(path());
    writeOne(path(), "S", "a", "2");
    EXPECT_EQ(content(), "[S]\r\na=2\r\n");
    const struct stat info = statOf(path());
    EXPECT_EQ(info.st_uid, owner.uid);
    EXPECT_EQ(info.st_gid, owner.gid);
    EXPECT_EQ(info.st_mode & 07777, owner.mode);
    EXPECT_NE(info.st_ino, inode) << "replaced as a whole";
    EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
    // Removing the file lets the next round start from a file root owns.
    ASSERT_TRUE(QFile::remove(path()));
  }
}

// Runs `pass` in a child process as the user nobody; true when it ended without an error.
bool passAsNobody(const std::function<void()>& pass) {
  const pid_t child = fork();
  if (child == 0) {
    // Groups are dropped and the group set before the user, since after setuid the process could
    // no longer change its group; any failure exits with 2.
    if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(2);
    try {
      pass();
    } catch (const PlatformError&) {
      // _exit leaves at once, without running the parent's test teardown or atexit handlers in the
      // child.
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  // A failed fork or wait counts as a failed pass.
  if (child < 0 || waitpid(child, &status, 0) != child) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(SettingsFile, AUserWhoCannotKeepTheOwnerWritesInPlace) {
  if (!runningAsRoot()) GTEST_SKIP() << "only root gives a file another owner";
  // A folder where nobody may make new files, and root's file there that anyone may write.
  ASSERT_EQ(chown(QFile::encodeName(dir_.path()).constData(), kNobody, kNobody), 0);
  put("; kept\r\n[S]\r\na=1\r\n");
  ASSERT_EQ(chmod(QFile::encodeName(path()).constData(), 0666), 0);
  const ino_t inode = inodeOf(path());

  // nobody may write the file and make new entries in the folder but cannot give a new file root's
  // owner, so the pass writes into the existing file, as the kept inode and owner show.
  EXPECT_TRUE(passAsNobody([&] { writeOne(path(), "S", "a", "a longer value than before"); }));
  EXPECT_EQ(content(), "; kept\r\n[S]\r\na=a longer value than before\r\n");
  const struct stat info = statOf(path());
  EXPECT_EQ(info.st_ino, inode) << "the same file, not a replacement";
  EXPECT_EQ(info.st_uid, 0u);
  EXPECT_EQ(info.st_gid, 0u);
  EXPECT_EQ(info.st_mode & 07777, 0666u);
  EXPECT_EQ(entries(), QStringList{"quenteliston.ini"});
}

// toNativeSeparators turns '/' into '\' on Windows and leaves the path as it is elsewhere, so the
// expected texts hold on every platform; only Windows checks the converted path itself.
TEST(PlatformErrors, PathsShowTheSystemsSeparators) {
  const QString path = QStringLiteral("C:/Programas/quenteliston/quenteliston.ini");
  const QString shown = QDir::toNativeSeparators(path);
  EXPECT_EQ(FileOpenError(path).text(), QStringLiteral("Unable to open file \"%1\"").arg(shown));
  EXPECT_EQ(FileCreateError(path).text(),
            QStringLiteral("Unable to create file \"%1\"").arg(shown));
#ifdef Q_OS_WIN
  EXPECT_EQ(shown, QStringLiteral("C:\\Programas\\quenteliston\\quenteliston.ini"));
#endif
}

}  // namespace
