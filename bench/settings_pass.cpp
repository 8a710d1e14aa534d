// Prints what one settings pass costs on the largest file the reader accepts: the time to read
// it, the time of one write (each write rewrites the whole file) and the peak memory, for a
// file of the shortest possible keys and for one of keys as long as the program's own.
#include "core/IniFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <cstdio>

namespace {

constexpr qint64 kLargestAccepted = qint64{4} << 20;

void measure(const char* what, const QByteArray& line, const QString& path) {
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
  const qint64 write = timer.elapsed();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%-26s %8.1f KiB  read %5lld ms  one write %5lld ms  peak RSS %4ld MiB\n", what,
              static_cast<double>(data.size()) / 1024, read, write, usage.ru_maxrss / 1024);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("quenteliston.ini"));
  measure("program-like keys", "CC1A=$00FF00FF\r\n", path);
  measure("shortest keys", "a=b\r\n", path);
  return 0;
}
