#include "core/Colors.h"

#include "core/IntConvert.h"
#include "platform/AsciiCase.h"

#include <array>
#include <string_view>

namespace {

struct NamedColor {
  TColor value;
  const char* name;
};

// System colours carry their system colour index in the low byte.
constexpr TColor kSystemBase = 0x80000000;

// Written in this spelling; read without regard to case. The sixteen standard colours come
// first, in their order.
constexpr std::array kColorNames{
    NamedColor{0x000000, "clBlack"},
    NamedColor{0x000080, "clMaroon"},
    NamedColor{0x008000, "clGreen"},
    NamedColor{0x008080, "clOlive"},
    NamedColor{0x800000, "clNavy"},
    NamedColor{0x800080, "clPurple"},
    NamedColor{0x808000, "clTeal"},
    NamedColor{0x808080, "clGray"},
    NamedColor{0xC0C0C0, "clSilver"},
    NamedColor{0x0000FF, "clRed"},
    NamedColor{0x00FF00, "clLime"},
    NamedColor{0x00FFFF, "clYellow"},
    NamedColor{0xFF0000, "clBlue"},
    NamedColor{0xFF00FF, "clFuchsia"},
    NamedColor{0xFFFF00, "clAqua"},
    NamedColor{0xFFFFFF, "clWhite"},
    NamedColor{0xC0DCC0, "clMoneyGreen"},
    NamedColor{0xF0CAA6, "clSkyBlue"},
    NamedColor{0xF0FBFF, "clCream"},
    NamedColor{0xA4A0A0, "clMedGray"},
    NamedColor{clNone, "clNone"},
    NamedColor{clDefault, "clDefault"},
    NamedColor{kSystemBase + 0, "clScrollBar"},
    NamedColor{kSystemBase + 1, "clBackground"},
    NamedColor{kSystemBase + 2, "clActiveCaption"},
    NamedColor{kSystemBase + 3, "clInactiveCaption"},
    NamedColor{kSystemBase + 4, "clMenu"},
    NamedColor{kSystemBase + 5, "clWindow"},
    NamedColor{kSystemBase + 6, "clWindowFrame"},
    NamedColor{kSystemBase + 7, "clMenuText"},
    NamedColor{kSystemBase + 8, "clWindowText"},
    NamedColor{kSystemBase + 9, "clCaptionText"},
    NamedColor{kSystemBase + 10, "clActiveBorder"},
    NamedColor{kSystemBase + 11, "clInactiveBorder"},
    NamedColor{kSystemBase + 12, "clAppWorkspace"},
    NamedColor{kSystemBase + 13, "clHighlight"},
    NamedColor{kSystemBase + 14, "clHighlightText"},
    NamedColor{kSystemBase + 15, "clBtnFace"},
    NamedColor{kSystemBase + 16, "clBtnShadow"},
    NamedColor{kSystemBase + 17, "clGrayText"},
    NamedColor{kSystemBase + 18, "clBtnText"},
    NamedColor{kSystemBase + 19, "clInactiveCaptionText"},
    NamedColor{kSystemBase + 20, "clBtnHighlight"},
    NamedColor{kSystemBase + 21, "cl3DDkShadow"},
    NamedColor{kSystemBase + 22, "cl3DLight"},
    NamedColor{kSystemBase + 23, "clInfoText"},
    NamedColor{kSystemBase + 24, "clInfoBk"},
    NamedColor{kSystemBase + 26, "clHotLight"},
    NamedColor{kSystemBase + 27, "clGradientActiveCaption"},
    NamedColor{kSystemBase + 28, "clGradientInactiveCaption"},
    NamedColor{kSystemBase + 29, "clMenuHighlight"},
    NamedColor{kSystemBase + 30, "clMenuBar"},
};

// How the system colours show here: the classic desktop scheme, fixed so that a swatch looks
// the same on every machine. Indexed by system colour index; index 25 has no colour.
constexpr std::array<TColor, 31> kSystemRgb{
    0xC8D0D4,  // scroll bar
    0xA56E3A,  // background
    0x6A240A,  // active caption
    0x808080,  // inactive caption
    0xC8D0D4,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC8D0D4,  // active border
    0xC8D0D4,  // inactive border
    0x808080,  // application workspace
    0x6A240A,  // highlight
    0xFFFFFF,  // highlight text
    0xC8D0D4,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC8D0D4,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x404040,  // 3D dark shadow
    0xC8D0D4,  // 3D light
    0x000000,  // info text
    0xE1FFFF,  // info background
    0xC8D0D4,  // (none)
    0x800000,  // hot light
    0xF0CAA6,  // gradient active caption
    0xC0C0C0,  // gradient inactive caption
    0xC56A31,  // menu highlight
    0xC8D0D4,  // menu bar
};

QColor fromBgr(TColor bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

}  // namespace

std::array<TColor, 16> standardColors() {
  std::array<TColor, 16> colors{};
  for (std::size_t i = 0; i < colors.size(); ++i) colors[i] = kColorNames[i].value;
  return colors;
}

QString ColorToString(TColor color) {
  for (const auto& entry : kColorNames) {
    if (entry.value == color) return QString::fromLatin1(entry.name);
  }
  return QStringLiteral("$%1").arg(color, 8, 16, QLatin1Char('0')).toUpper();
}

TColor StringToColor(const QString& text) {
  // In UTF-8 a character beyond ASCII is bytes no letter of a name can match.
  const QByteArray bytes = text.toUtf8();
  const std::string_view name(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  for (const auto& entry : kColorNames) {
    if (equalWithoutAsciiCase(name, entry.name)) return entry.value;
  }
  return static_cast<TColor>(StrToInt(text));
}

QColor toQColor(TColor color) {
  if (color == clNone) return QColor(Qt::transparent);
  // The program's own default colour for traces and swatches.
  if (color == clDefault) return QColor(Qt::white);
  if ((color & 0xFF000000) == kSystemBase) {
    const TColor index = color & 0xFF;
    if (index < kSystemRgb.size()) return fromBgr(kSystemRgb[index]);
  }
  // Plain colours, and whatever else a hand-edited file holds, by their low three bytes.
  return fromBgr(color & 0xFFFFFF);
}

TColor fromQColor(const QColor& color) {
  const QColor rgb = color.toRgb();
  return static_cast<TColor>(rgb.red()) | (static_cast<TColor>(rgb.green()) << 8) |
         (static_cast<TColor>(rgb.blue()) << 16);
}
