#include "core/DataFile.h"

#include "core/DataLine.h"
#include "core/Errors.h"

#include <QByteArray>

void DataFile::open(const QString& path, Mode mode) {
  close();
  file_.setFileName(path);
  const QIODevice::OpenMode how = mode == Mode::Emptied ? QIODevice::WriteOnly | QIODevice::Truncate
                                                        : QIODevice::WriteOnly | QIODevice::Append;
  if (!file_.open(how)) {
    const QString reason = file_.errorString();
    file_.setFileName(QString());
    throw DataFileError::cannotOpen(path, reason);
  }
}

void DataFile::writeLine(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  if (file_.write(bytes) != bytes.size())
    throw DataFileError::cannotWrite(file_.fileName(), file_.errorString());
  if (file_.write(kLineEnd, sizeof kLineEnd - 1) != sizeof kLineEnd - 1 || !file_.flush())
    throw DataFileError::cannotWrite(file_.fileName(), file_.errorString());
}

void DataFile::close() {
  if (file_.isOpen()) file_.close();
}
