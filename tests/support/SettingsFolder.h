#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// A temporary folder that stands in for the executable's while it lives, so the settings file
// is its quenteliston.ini; the real folder comes back when it goes. In a fixture, declare it
// before the windows so that they close while the folder is still in place.
class SettingsFolder {
 public:
  SettingsFolder();
  ~SettingsFolder();
  SettingsFolder(const SettingsFolder&) = delete;
  SettingsFolder& operator=(const SettingsFolder&) = delete;

  bool isValid() const { return dir_.isValid(); }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  QString iniPath() const;

  // Replaces the settings file with `content`.
  void writeIni(const QByteArray& content) const;
  // The settings file's bytes; empty when there is none.
  QByteArray readIni() const;

 private:
  QTemporaryDir dir_;
};
