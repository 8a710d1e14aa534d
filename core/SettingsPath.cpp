/*
 * Builds the settings file's path from the executable's folder; a replacement executable path,
 * kept in a function-local static, takes the place of the real one when it is not empty.
 */
#include "core/SettingsPath.h"

#include <QCoreApplication>

namespace {

QString& executablePathOverride() {
  static QString path;
  return path;
}

}  // namespace

QString settingsPathFor(const QString& executablePath) {
  // Qt gives paths with "/" on every platform.
  const qsizetype slash = executablePath.lastIndexOf(u'/');
  // With no "/" at all, lastIndexOf gives -1 and the bare file name is returned; "/opt/app/run"
  // gives "/opt/app/quenteliston.ini".
  return executablePath.left(slash + 1) + QStringLiteral("quenteliston.ini");
}

QString settingsPath() {
  const QString& override = executablePathOverride();
  return settingsPathFor(override.isEmpty() ? QCoreApplication::applicationFilePath() : override);
}

void setExecutablePathOverride(const QString& executablePath) {
  executablePathOverride() = executablePath;
}
