// Temporary stand-in until the settings module lands: reads nothing, writes nothing.
#include "app/Colors.h"
#include "app/IniFile.h"
#include "app/IntConvert.h"
#include "app/SettingsPath.h"

struct IniFile::Impl {};
IniFile::IniFile(const QString&) : d(new Impl) {}
IniFile::~IniFile() { delete d; }
// Every read returns its default, so each setting read here comes back as the caller's default.
QString IniFile::ReadString(const QString&, const QString&, const QString& def) const { return def; }
void IniFile::WriteString(const QString&, const QString&, const QString&) {}
void IniFile::WriteInteger(const QString&, const QString&, int32_t) {}
// Surrounding spaces are ignored: " 42 " gives 42, while "4x" or an empty text gives no value.
std::optional<int32_t> TryStrToInt(const QString& t) {
  bool ok = false;
  const int v = t.trimmed().toInt(&ok);
  if (!ok) return {};
  return v;
}
int32_t StrToInt(const QString& t) { return TryStrToInt(t).value_or(0); }
int32_t StrToIntDef(const QString& t, int32_t def) { return TryStrToInt(t).value_or(def); }
// "$" and eight upper-case hex digits: 255 gives "$000000FF".
QString ColorToString(TColor c) { return QStringLiteral("$%1").arg(c, 8, 16, QLatin1Char('0')).toUpper(); }
TColor StringToColor(const QString& t) { return t.compare(QLatin1String("clWhite"), Qt::CaseInsensitive) == 0 ? clWhite : static_cast<TColor>(StrToInt(t)); }
// The low byte is red, the next green, the third blue: 0x0000FF is pure red.
QColor toQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
TColor fromQColor(const QColor& c) { return static_cast<TColor>(c.red() | (c.green() << 8) | (c.blue() << 16)); }
// Keeps the path up to and including its last slash: "/opt/q/bin" gives "/opt/q/quenteliston.ini".
QString settingsPathFor(const QString& exe) { return exe.left(exe.lastIndexOf(QLatin1Char('/')) + 1) + QStringLiteral("quenteliston.ini"); }
QString settingsPath() { return settingsPathFor(QStringLiteral("/nonexistent/x")); }
void setExecutablePathOverride(const QString&) {}
