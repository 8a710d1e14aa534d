/*
 * Parses a 32-bit integer text by hand: leading blanks and tabs, an optional sign, an optional
 * base prefix, then digits checked against the base. StrToInt and StrToIntDef both go through
 * TryStrToInt, one throwing on failure, the other returning its default.
 */
#include "core/IntConvert.h"

#include "core/Errors.h"

namespace {

// Gives 0 to 15 for a hex digit of either case and -1 otherwise, so the caller rejects any digit
// outside its base with one test.
int digitValue(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9') return u - u'0';
  if (u >= u'a' && u <= u'f') return u - u'a' + 10;
  if (u >= u'A' && u <= u'F') return u - u'A' + 10;
  return -1;
}

}  // namespace

std::optional<int32_t> TryStrToInt(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && (text[i] == u' ' || text[i] == u'\t')) ++i;

  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }

  int base = 10;
  if (i < n) {
    const QChar c = text[i];
    if (c == u'$' || c == u'x' || c == u'X') {
      base = 16;
      ++i;
    } else if (c == u'%') {
      base = 2;
      ++i;
    } else if (c == u'&') {
      base = 8;
      ++i;
    } else if (c == u'0' && i + 1 < n && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
      base = 16;
      i += 2;
    }
  }
  // A text with no digits, such as "-" or "$", fails here.
  if (i >= n) return std::nullopt;

  // Decimal values must fit the signed range (one more for a negative value); prefixed ones
  // any 32-bit pattern.
  const uint64_t limit =
      base == 10 ? (negative ? uint64_t{0x80000000} : uint64_t{0x7FFFFFFF}) : uint64_t{0xFFFFFFFF};
  uint64_t value = 0;
  for (; i < n; ++i) {
    const int d = digitValue(text[i]);
    if (d < 0 || d >= base) return std::nullopt;
    value = value * base + d;
    // Checking after each digit keeps the value far below the uint64_t limit.
    if (value > limit) return std::nullopt;
  }

  auto bits = static_cast<uint32_t>(value);
  // Two's complement negation: "-$1" gives 0xFFFFFFFF, that is -1, and "-2147483648" gives
  // 0x80000000, the lowest int32_t.
  if (negative) bits = 0u - bits;
  return static_cast<int32_t>(bits);
}

int32_t StrToInt(const QString& text) {
  if (const auto value = TryStrToInt(text)) return *value;
  throw ConvertError::invalidInteger(text);
}

int32_t StrToIntDef(const QString& text, int32_t def) {
  return TryStrToInt(text).value_or(def);
}
