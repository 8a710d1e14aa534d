#pragma once

#include <QFile>
#include <QString>

// The one data file of both pages. Each line is written whole and handed to the operating
// system at once, so a program that is killed loses no line it has written; a line that cannot
// be written whole is taken back, and raises the platform's error with the system's reason
// (DataFileError). A line written while no file is open fails the same way.
class DataFile {
 public:
  enum class Mode { Emptied, Appended };

  DataFile() = default;
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  bool isOpen() const { return file_.isOpen(); }
  QString fileName() const { return file_.fileName(); }

  // Opens `path` for writing: emptied (created when missing) or appended to. A file that is
  // open is closed first. Raises DataFileError when the file cannot be opened.
  void open(const QString& path, Mode mode);
  // Writes `text` (as UTF-8) and its line end in one piece; the line reaches the operating
  // system before this returns. On failure the file is left as it was before the line, and
  // DataFileError is raised; with no file open it names the last file that was.
  void writeLine(const QString& text);
  // Closes the file if it is open.
  void close();

 private:
  QFile file_;
  QString lastOpened_;  // where the lines went, after a close or a failed open too
};
