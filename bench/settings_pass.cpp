// Prints what settings passes cost. First a page's pass as the program makes it: the 42 keys of
// the analog page written into the program's own file of 82 lines, with one update at the end
// (now) and with an update after every key (as when each write reached the file at once); each
// update of the file is one synced replace, so this runs in a folder on the disk where the
// settings file lives (beside this program, or the folder given as the first argument), not in
// a memory file system where a sync costs nothing. Then the largest file the reader accepts:
// the time to read it, the time of one update and the peak memory, for a file of the shortest
// possible keys and for one of keys as long as the program's own.
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr qint64 kLargestAccepted = qint64{4} << 20;
constexpr int kPasses = 20;

// The analog page's pass: 42 keys in the page's order; with keyByKey, each followed by an
// update of the file.
void analogPass(const QString& path, int salt, bool keyByKey) {
  IniFile ini(path);
  const auto write = [&](const QString& key, const QString& value) {
    ini.WriteString(QStringLiteral("Analogico"), key, value);
    if (keyByKey) ini.UpdateFile();
  };
  for (const char* key : {"A", "T", "N", "D"}) {
    for (int n = 1; n <= 8; ++n) write(key + QString::number(n), QString::number((n + salt) % 4));
  }
  write(QStringLiteral("YAXISL"), QString::number(salt));
  write(QStringLiteral("YAXISH"), QString::number(100 + salt));
  for (int n = 1; n <= 8; ++n) write(QStringLiteral("CC%1A").arg(n), QStringLiteral("clWhite"));
  ini.UpdateFile();
}

// The three sections as the program writes them: 82 lines.
void writeProgramFile(const QString& path) {
  IniFile ini(path);
  ini.WriteString(QStringLiteral("Comunicacion"), QStringLiteral("IP"), QStringLiteral("10.0.0.2"));
  ini.WriteInteger(QStringLiteral("Comunicacion"), QStringLiteral("Porto"), 102);
  ini.WriteInteger(QStringLiteral("Comunicacion"), QStringLiteral("PLC"), 0);
  for (const char* key : {"A", "B", "C"}) {
    for (int n = 1; n <= 8; ++n)
      ini.WriteInteger(QStringLiteral("Digital"), key + QString::number(n), 0);
  }
  for (int n = 1; n <= 8; ++n) {
    ini.WriteString(QStringLiteral("Digital"), QStringLiteral("CC%1").arg(n),
                    QStringLiteral("clWhite"));
  }
  ini.UpdateFile();
  analogPass(path, 0, false);
}

void measurePass(const char* what, const QString& path, bool keyByKey) {
  std::vector<double> times;
  for (int i = 0; i < kPasses; ++i) {
    QElapsedTimer timer;
    timer.start();
    analogPass(path, i, keyByKey);
    times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (const double t : times) sum += t;
  std::printf("%-44s median %8.2f ms  mean %8.2f ms  max %8.2f ms  (%d passes)\n", what,
              times[times.size() / 2], sum / static_cast<double>(times.size()), times.back(),
              kPasses);
}

void measureLargest(const char* what, const QByteArray& line, const QString& path) {
  QByteArray data = "[Analogico]\r\n";
  while (data.size() + line.size() <= kLargestAccepted) data += line;
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
      std::printf("%s: cannot write the sample file\n", what);
      return;
    }
  }
  QElapsedTimer timer;
  timer.start();
  IniFile ini(path);
  (void)ini.ReadString(QStringLiteral("Analogico"), QStringLiteral("CC8A"), QString());
  const qint64 read = timer.restart();
  ini.WriteString(QStringLiteral("Analogico"), QStringLiteral("CC8A"), QStringLiteral("clRed"));
  ini.UpdateFile();
  const qint64 write = timer.elapsed();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%-26s %8.1f KiB  read %5lld ms  one update %5lld ms  peak RSS %4ld MiB\n", what,
              static_cast<double>(data.size()) / 1024, read, write, usage.ru_maxrss / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QString base = argc > 1 ? QString::fromLocal8Bit(argv[1]) : app.applicationDirPath();
  QTemporaryDir dir(QDir(base).filePath(QStringLiteral("settings_pass-XXXXXX")));
  if (!dir.isValid()) {
    std::printf("cannot make a folder in %s\n", qPrintable(base));
    return 1;
  }
  const QString path = dir.filePath(QStringLiteral("quenteliston.ini"));
  std::printf("in %s\n", qPrintable(dir.path()));

  writeProgramFile(path);
  QFile written(path);
  if (!written.open(QIODevice::ReadOnly)) {
    std::printf("cannot read the settings file back\n");
    return 1;
  }
  std::printf("settings file of %lld lines\n",
              static_cast<long long>(written.readAll().count("\r\n")));
  measurePass("analog page pass, 42 keys, one update", path, false);
  measurePass("analog page pass, 42 keys, update per key", path, true);

  measureLargest("program-like keys", "CC1A=$00FF00FF\r\n", path);
  measureLargest("shortest keys", "a=b\r\n", path);
  return 0;
}
