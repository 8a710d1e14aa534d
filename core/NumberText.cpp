#include "core/NumberText.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace {

constexpr int kSignificantDigits = 15;
constexpr int kMinFixedExponent = -5;
constexpr int kMaxFixedExponent = 14;

// The 15 significant digits of a magnitude, trailing zeros dropped (at least one kept), and
// the decimal exponent of the first one, after rounding. to_chars is locale-free and rounds
// correctly, so a carry (9.999...e14 to 1e15) already shows in the exponent it gives.
struct Rounded {
  std::array<char, kSignificantDigits> digits{};
  int count = 0;
  int exponent = 0;
};

Rounded roundedDigits(double magnitude) {
  // d.dddddddddddddde-ddd: 21 characters at most.
  std::array<char, 32> buffer{};
  const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                       std::chars_format::scientific, kSignificantDigits - 1);
  Rounded r;
  if (ec != std::errc()) {
    r.digits[0] = '0';
    r.count = 1;
    return r;
  }
  const char* p = buffer.data();
  for (; p != end && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && r.count < kSignificantDigits)
      r.digits[static_cast<std::size_t>(r.count++)] = *p;
  if (p != end && p + 1 != end) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, r.exponent);
  while (r.count > 1 && r.digits[static_cast<std::size_t>(r.count - 1)] == '0') --r.count;
  return r;
}

}  // namespace

QString generalNumberText(double value, const QString& decimalSeparator) {
  if (std::isnan(value)) return QStringLiteral("NaN");
  if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
  if (value == 0) return QStringLiteral("0");

  const Rounded r = roundedDigits(std::fabs(value));
  const char* digits = r.digits.data();
  const int count = r.count;
  const int exponent = r.exponent;

  QString text;
  if (value < 0) text += QLatin1Char('-');
  if (exponent >= kMinFixedExponent && exponent <= kMaxFixedExponent) {
    if (exponent < 0) {
      text += QLatin1Char('0') + decimalSeparator + QString(-exponent - 1, QLatin1Char('0'));
      text += QLatin1String(digits, count);
    } else if (count <= exponent + 1) {
      text += QLatin1String(digits, count) + QString(exponent + 1 - count, QLatin1Char('0'));
    } else {
      text += QLatin1String(digits, exponent + 1) + decimalSeparator;
      text += QLatin1String(digits + exponent + 1, count - exponent - 1);
    }
    return text;
  }
  text += QLatin1Char(digits[0]);
  if (count > 1) text += decimalSeparator + QLatin1String(digits + 1, count - 1);
  text += QLatin1Char('E') + QString::number(exponent);
  return text;
}

QString generalNumberText(double value) {
  return generalNumberText(value, QLocale().decimalPoint());
}
