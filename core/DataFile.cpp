#include "core/DataFile.h"

#include "core/DataLine.h"
#include "core/Errors.h"

#include <QByteArray>

void DataFile::open(const QString& path, Mode mode) {
  close();
  file_.setFileName(path);
  // Unbuffered: each line goes to the system as it is written, and a line that fails leaves
  // nothing of itself behind in a buffer for the next write to carry.
  const QIODevice::OpenMode how = QIODevice::WriteOnly | QIODevice::Unbuffered |
                                  (mode == Mode::Emptied ? QIODevice::Truncate : QIODevice::Append);
  if (!file_.open(how)) {
    const QString reason = file_.errorString();
    file_.setFileName(QString());
    throw DataFileError::cannotOpen(path, reason);
  }
  lastOpened_ = path;
}

void DataFile::writeLine(const QString& text) {
  // A closed QFile gives no reason of its own; the system's for a closed descriptor ("Bad file
  // descriptor") would tell a user nothing.
  if (!file_.isOpen())
    throw DataFileError::cannotWrite(lastOpened_, QStringLiteral("File not open"));
  QByteArray bytes = text.toUtf8();
  bytes.append(kLineEnd, sizeof kLineEnd - 1);
  const qint64 before = file_.pos();
  // A write cut short (a file-size limit, a medium filling up) leaves QFile's error unset; the
  // write of the rest then writes nothing and so takes the system's reason.
  qint64 written = 0;
  while (written < bytes.size()) {
    const qint64 n = file_.write(bytes.constData() + written, bytes.size() - written);
    if (n <= 0) break;
    written += n;
  }
  if (written == bytes.size()) return;
  const QString reason = file_.errorString();
  if (written > 0) {
    // The file holds whole lines only; the position goes back too, so that a later line of
    // the other page follows the last whole one without a gap.
    file_.resize(before);
    file_.seek(before);
  }
  throw DataFileError::cannotWrite(file_.fileName(), reason);
}

void DataFile::close() {
  if (file_.isOpen()) file_.close();
}
