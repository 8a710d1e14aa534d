#include "core/NumberText.h"

#include <QLocale>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <optional>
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

// A number text taken apart: sign, integer digits, separator and fraction digits as they
// stand, and the significant digits with the decimal exponent of the first.
struct NumberParts {
  QString sign;
  QString integer;
  QString separator;
  QString fraction;
  bool exponentForm = false;
  qsizetype leadingZeros = 0;  // of the integer and fraction digits
  QString significant;         // leading and trailing zeros dropped
  int exponent = 0;
};

bool isDigit(QChar c) {
  return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

QString digitsFrom(const QString& text, qsizetype& at) {
  const qsizetype start = at;
  while (at < text.size() && isDigit(text.at(at))) ++at;
  return text.mid(start, at - start);
}

// Nothing for a text that is no number or is zero: neither has a magnitude to keep.
std::optional<NumberParts> numberParts(const QString& text) {
  NumberParts p;
  qsizetype at = 0;
  if (at < text.size() && text.at(at) == QLatin1Char('-')) {
    p.sign = QStringLiteral("-");
    ++at;
  }
  p.integer = digitsFrom(text, at);
  if (p.integer.isEmpty()) return std::nullopt;
  if (at < text.size() && text.at(at) != QLatin1Char('E')) {
    // The locale's separator, whatever its characters.
    const qsizetype start = at;
    while (at < text.size() && !isDigit(text.at(at)) && text.at(at) != QLatin1Char('E')) ++at;
    p.separator = text.mid(start, at - start);
    p.fraction = digitsFrom(text, at);
    if (p.fraction.isEmpty()) return std::nullopt;
  }
  int written = 0;
  if (at < text.size()) {
    ++at;  // "E"
    const bool negative = at < text.size() && text.at(at) == QLatin1Char('-');
    if (negative) ++at;
    bool ok = false;
    written = digitsFrom(text, at).toInt(&ok);
    if (!ok || at != text.size()) return std::nullopt;
    if (negative) written = -written;
    p.exponentForm = true;
  }
  const QString all = p.integer + p.fraction;
  qsizetype first = 0;
  while (first < all.size() && all.at(first) == QLatin1Char('0')) ++first;
  if (first == all.size()) return std::nullopt;
  qsizetype end = all.size();
  while (all.at(end - 1) == QLatin1Char('0')) --end;
  p.leadingZeros = first;
  p.significant = all.mid(first, end - first);
  p.exponent = written + static_cast<int>(p.integer.size() - 1 - first);
  return p;
}

// Whether digits other than zeros are dropped.
bool cutsDigits(QStringView dropped) {
  for (const QChar c : dropped)
    if (c != QLatin1Char('0')) return true;
  return false;
}

constexpr QChar kCut(u'\u2026');  // "…"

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

QString fittedNumberText(const QString& text, const std::function<bool(const QString&)>& fits,
                         const QString& decimalSeparator) {
  if (fits(text)) return text;
  const std::optional<NumberParts> parts = numberParts(text);
  if (!parts) return text;
  const NumberParts& p = *parts;

  // Fixed notation keeps every integer digit, and the separator before a cut, so that the cut
  // cannot pass for more integer digits; at least one significant digit stays.
  if (!p.exponentForm) {
    for (qsizetype kept = p.fraction.size() - 1; kept >= 0; --kept) {
      if (p.integer.size() + kept <= p.leadingZeros) break;
      const bool cut = cutsDigits(QStringView(p.fraction).mid(kept));
      QString candidate = p.sign + p.integer;
      if (kept > 0 || cut) candidate += p.separator + p.fraction.left(kept);
      if (cut) candidate += kCut;
      if (fits(candidate)) return candidate;
    }
  }

  // The exponent form, its mantissa cut as far as needed.
  const QString separator = p.separator.isEmpty() ? decimalSeparator : p.separator;
  const QString exponent = QLatin1Char('E') + QString::number(p.exponent);
  QString candidate;
  for (qsizetype kept = p.significant.size() - 1; kept >= 0; --kept) {
    const bool cut = kept < p.significant.size() - 1;
    candidate = p.sign + p.significant.at(0);
    if (kept > 0 || cut) candidate += separator + p.significant.mid(1, kept);
    if (cut) candidate += kCut;
    candidate += exponent;
    if (fits(candidate)) return candidate;
  }
  return candidate;
}

QString fittedNumberText(const QString& text, const std::function<bool(const QString&)>& fits) {
  return fittedNumberText(text, fits, QLocale().decimalPoint());
}
