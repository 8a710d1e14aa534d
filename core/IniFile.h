#pragma once

#include <QString>
#include <cstdint>

// The settings file object of one read or write pass. Reads the whole file when created (the
// file need not exist); every write rewrites the whole file at once.
// Throws FileOpenError when an existing file cannot be read (or is far too large to be a
// settings file), FileCreateError when a write can neither replace nor overwrite the file.
class IniFile {
 public:
  explicit IniFile(const QString& path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int32_t value);
  // Ends a pass of writes.
  void UpdateFile();

 private:
  struct Impl;
  Impl* d;
};
