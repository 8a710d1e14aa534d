#pragma once

#include <QString>
#include <cstdint>

// The settings file object of one read or write pass. Reads the whole file when created (the
// file need not exist). Writes change the object only; UpdateFile() then writes the whole file
// at once, so a pass costs one replace of the file however many keys it writes, and the file is
// either the old one or the new one, never a pass half written; the new file keeps the old one's
// owner, group and mode. (Where the folder takes no new file, where the owner cannot be kept or
// where the file has other links, the file is overwritten in place instead: a failed write
// there may leave it partly overwritten, but a full disk leaves it whole.) A pass that ends
// without UpdateFile() writes nothing: its writes go with the object, as a destructor must not
// throw and so cannot be the one to write.
// Throws FileOpenError when an existing file cannot be read (or is far too large to be a
// settings file), FileCreateError when UpdateFile() can neither replace nor overwrite the file,
// or when the file would grow past what the reader takes (the file then stays as it was).
class IniFile {
 public:
  // The program writes 82 short lines, a few kilobytes; a file edited by hand may hold much
  // more (comments, sections of other programs). Only a file far beyond any of these (a runaway
  // log or a disk image put in its place) is refused as unreadable, so that a pass never takes
  // memory without bound. The writer holds the same bound: it never makes a file the reader
  // refuses.
  static constexpr qint64 kMaxFileSize = qint64{4} << 20;

  explicit IniFile(const QString& path);
  ~IniFile();
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;

  QString ReadString(const QString& section, const QString& key, const QString& def) const;
  void WriteString(const QString& section, const QString& key, const QString& value);
  void WriteInteger(const QString& section, const QString& key, int32_t value);
  // Writes the file from the object if a write changed the object since it was read or last
  // written; otherwise does nothing. After an error the writes stay in the object, so a later
  // call tries again.
  void UpdateFile();

 private:
  struct Impl;
  Impl* d;
};
