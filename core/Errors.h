#pragma once

#include <QDir>
#include <QString>
#include <stdexcept>

// Errors the platform raises on the way (a malformed number or colour, a file that cannot be
// opened or created). They end the running event handler and reach the user through the
// error box of EventGuard with their own text.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const QString& text) : std::runtime_error(text.toStdString()) {}
  QString text() const { return QString::fromUtf8(what()); }
};

// "\"abc\" is an invalid integer"
class ConvertError : public PlatformError {
 public:
  using PlatformError::PlatformError;
  static ConvertError invalidInteger(const QString& s) {
    return ConvertError(QStringLiteral("\"%1\" is an invalid integer").arg(s));
  }
};

// "Unable to open file \"path\"", the path with the system's own separators.
class FileOpenError : public PlatformError {
 public:
  explicit FileOpenError(const QString& path)
      : PlatformError(
            QStringLiteral("Unable to open file \"%1\"").arg(QDir::toNativeSeparators(path))) {}
};

// "Unable to create file \"path\"", the path with the system's own separators.
class FileCreateError : public PlatformError {
 public:
  explicit FileCreateError(const QString& path)
      : PlatformError(
            QStringLiteral("Unable to create file \"%1\"").arg(QDir::toNativeSeparators(path))) {}
};

// A data file that cannot be opened or written: "Unable to open file \"path\": reason", with
// the operating system's own reason.
class DataFileError : public PlatformError {
 public:
  using PlatformError::PlatformError;
  static DataFileError cannotOpen(const QString& path, const QString& reason) {
    return DataFileError(QStringLiteral("Unable to open file \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason));
  }
  static DataFileError cannotWrite(const QString& path, const QString& reason) {
    return DataFileError(QStringLiteral("Unable to write file \"%1\": %2")
                             .arg(QDir::toNativeSeparators(path), reason));
  }
};
