#pragma once

#include <QColor>
#include <QString>
#include <array>
#include <cstdint>

// A colour value as the settings file stores it: $00BBGGRR for plain colours, red in the low
// byte; special and system colours have a non-zero high byte.
using TColor = uint32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The sixteen standard colours, clBlack to clWhite in the library's order (clMaroon, clGreen,
// clOlive, clNavy, ...); the colour dialog starts with them as its custom colours.
std::array<TColor, 16> standardColors();

// The colour's name where it has one ("clWhite"), else "$" and eight upper-case hex digits.
QString ColorToString(TColor color);
// A colour name (any letter case), else the integer conversion; throws ConvertError.
TColor StringToColor(const QString& text);

// How a colour value shows on screen, and back (plain colours only for the latter).
QColor toQColor(TColor color);
TColor fromQColor(const QColor& color);
