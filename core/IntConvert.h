#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The platform's integer conversion: optional leading blanks or tabs, an optional sign, an
// optional base prefix ("$", "0x" or "x" hexadecimal, "%" binary, "&" octal), then digits.
// Decimal values must lie in the signed 32-bit range; prefixed values must fit in 32 bits
// and are taken as that bit pattern.
std::optional<int32_t> TryStrToInt(const QString& text);
// As TryStrToInt; throws ConvertError ("\"abc\" is an invalid integer") on failure.
int32_t StrToInt(const QString& text);
// StrToInt with a default for text that does not convert.
int32_t StrToIntDef(const QString& text, int32_t def);
