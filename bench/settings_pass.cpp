// Prints what settings passes cost. First a page's pass as the program makes it: the 42 keys of
// the analog page written into the program's own file of 82 lines, with one update at the end
// (now) and with an update after every key (as when each write reached the file at once); each
// update of the file is one synced replace, so this runs in a folder on the disk where the
// settings file lives (beside this program, or the folder given as the argument), not in a
// memory file system where a sync costs nothing. Then the largest file the reader accepts
// that one update adding a key still leaves within the bound: the time to read it, the time of
// that update and the peak memory, for a file of the shortest possible keys and for one of keys
// as long as the program's own.
//
//   settings_pass [--short] [FOLDER]    --short: 3 passes of each kind instead of 20
#include "bench/BenchMain.h"
#include "core/IniFile.h"
#include "core/SettingsLayout.h"
#include "core/SettingsPath.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPasses = 20;
constexpr int kShortPasses = 3;

// The analog page's settings for pass number `salt`.
AnalogSettings analogSettings(int salt) {
  AnalogSettings settings;
  for (int n = 1; n <= kChannels; ++n) {
    settings.area(n) = (n + salt) % 4;
    settings.type(n) = (n + salt) % 4;
    settings.number(n) = (n + salt) % 4;
    settings.address(n) = (n + salt) % 4;
    settings.color(n) = clWhite;
  }
  settings.yLower = salt;
  settings.yUpper = 100 + salt;
  return settings;
}

using KeyValues = std::vector<std::pair<QString, QString>>;

// The keys and values of the analog section as a pass writes them, in their order: the lines
// of a file that only this pass wrote.
KeyValues writtenKeys(const AnalogSettings& settings) {
  QTemporaryDir scratch;
  const QString path = scratch.filePath(QStringLiteral("quenteliston.ini"));
  {
    IniFile ini(path);
    writeSettings(ini, settings);
    ini.UpdateFile();
  }
  QFile file(path);
  KeyValues keys;
  if (!file.open(QIODevice::ReadOnly)) return keys;
  for (const QByteArray& line : file.readAll().split('\n')) {
    const qsizetype equals = line.indexOf('=');
    if (equals > 0) {
      keys.emplace_back(QString::fromUtf8(line.left(equals)),
                        QString::fromUtf8(line.mid(equals + 1).trimmed()));
    }
  }
  return keys;
}

// The analog page's pass: its 42 keys as the program writes them, with one update; or, given
// the keys, the same keys each followed by an update of the file (as when each write reached
// the file at once).
void analogPass(const QString& path, int salt, const KeyValues& keyByKey = {}) {
  IniFile ini(path);
  if (keyByKey.empty()) {
    writeSettings(ini, analogSettings(salt));
  } else {
    for (const auto& [key, value] : keyByKey) {
      ini.WriteString(kAnalogico, key, value);
      ini.UpdateFile();
    }
  }
  ini.UpdateFile();
}

// The three sections as the program writes them: 82 lines.
void writeProgramFile(const QString& path) {
  IniFile ini(path);
  writeSettings(ini, ConnectionSettings{.ip = "10.0.0.2", .port = 102, .plc = 0});
  DigitalSettings digital;
  for (TColor& color : digital.color) color = clWhite;
  writeSettings(ini, digital);
  ini.UpdateFile();
  analogPass(path, 0);
}

void measurePass(const char* what, const QString& path, bool keyByKey, int passes) {
  std::vector<double> times;
  for (int i = 0; i < passes; ++i) {
    const KeyValues keys = keyByKey ? writtenKeys(analogSettings(i)) : KeyValues{};
    QElapsedTimer timer;
    timer.start();
    analogPass(path, i, keys);
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (const double t : times) sum += t;
  std::printf("%-44s median %8.2f ms  mean %8.2f ms  max %8.2f ms  (%d passes)\n", what,
              times[times.size() / 2], sum / static_cast<double>(times.size()), times.back(),
              passes);
}

void measureLargest(const char* what, const QByteArray& line, const QString& path) {
  // The update adds this line at the end of the file's one section; the writer refuses a file
  // past the bound, so the sample leaves room for it.
  const QByteArray added = "CC8A=clRed\r\n";
  QByteArray data = "[Analogico]\r\n";
  while (data.size() + line.size() + added.size() <= IniFile::kMaxFileSize) data += line;
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
      throw std::runtime_error(std::string(what) + ": cannot write the sample file");
  }
  QElapsedTimer timer;
  timer.start();
  IniFile ini(path);
  (void)ini.ReadString(QStringLiteral("Analogico"), QStringLiteral("CC8A"), QString());
  const qint64 read = timer.restart();
  ini.WriteString(QStringLiteral("Analogico"), QStringLiteral("CC8A"), QStringLiteral("clRed"));
  ini.UpdateFile();
  const qint64 write = timer.elapsed();
  if (QFileInfo(path).size() != data.size() + added.size())
    throw std::runtime_error(std::string(what) + ": the update did not add the one line");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%-26s %8.1f KiB  read %5lld ms  one update %5lld ms  peak RSS %4ld MiB\n", what,
              static_cast<double>(data.size()) / 1024, read, write, usage.ru_maxrss / 1024);
}

int run(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int passes = kPasses;
  QString base = app.applicationDirPath();
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--short") == 0) {
      passes = kShortPasses;
    } else if (argv[i][0] == '-' || i + 1 < argc) {
      std::fprintf(stderr, "usage: %s [--short] [FOLDER]\n", argv[0]);
      return 2;
    } else {
      base = QString::fromLocal8Bit(argv[i]);
    }
  }
  QTemporaryDir dir(QDir(base).filePath(QStringLiteral("settings_pass-XXXXXX")));
  if (!dir.isValid()) throw std::runtime_error("cannot make a folder in " + base.toStdString());
  const QString path = dir.filePath(QStringLiteral("quenteliston.ini"));
  std::printf("in %s\n", qPrintable(dir.path()));

  writeProgramFile(path);
  QFile written(path);
  if (!written.open(QIODevice::ReadOnly))
    throw std::runtime_error("cannot read the settings file back");
  std::printf("settings file of %lld lines\n",
              static_cast<long long>(written.readAll().count("\r\n")));
  measurePass("analog page pass, 42 keys, one update", path, false, passes);
  measurePass("analog page pass, 42 keys, update per key", path, true, passes);

  measureLargest("program-like keys", "CC1A=$00FF00FF\r\n", path);
  measureLargest("shortest keys", "a=b\r\n", path);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return benchMain("settings_pass", [&] { return run(argc, argv); });
}
