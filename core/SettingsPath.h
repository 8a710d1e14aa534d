#pragma once

#include <QString>

// The settings file: the executable's folder plus "quenteliston.ini". The working directory
// does not matter.
QString settingsPathFor(const QString& executablePath);

// Its sections: the connection, and the channels of each page.
inline const QString kComunicacion = QStringLiteral("Comunicacion");
inline const QString kDigital = QStringLiteral("Digital");
inline const QString kAnalogico = QStringLiteral("Analogico");

// The path for this run: from the executable's path, or from the one set below.
QString settingsPath();
// Replaces the executable's path used by settingsPath() (tests point it into a temporary
// folder); an empty path restores the real one.
void setExecutablePathOverride(const QString& executablePath);
