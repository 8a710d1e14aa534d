/*
 * Points the executable path override at a file named "quenteliston" inside a temporary directory,
 * so the settings path becomes quenteliston.ini there; the destructor removes the override by
 * passing an empty string. writeIni and readIni work on that file directly.
 */
#include "tests/support/SettingsFolder.h"

#include "core/SettingsPath.h"

#include <gtest/gtest.h>
#include <QFile>

SettingsFolder::SettingsFolder() {
  setExecutablePathOverride(dir_.filePath(QStringLiteral("quenteliston")));
}

SettingsFolder::~SettingsFolder() {
  setExecutablePathOverride(QString());
}

QString SettingsFolder::iniPath() const {
  return dir_.filePath(QStringLiteral("quenteliston.ini"));
}

void SettingsFolder::writeIni(const QByteArray& content) const {
  QFile file(iniPath());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << iniPath().toStdString();
  ASSERT_EQ(file.write(content), content.size());
}

QByteArray SettingsFolder::readIni() const {
  QFile file(iniPath());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
