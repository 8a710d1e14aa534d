#pragma once

#include <QString>

// The general number text of analog values: rounded to 15 significant digits; fixed notation
// when the rounded value's decimal exponent lies from -5 to 14, otherwise a mantissa, "E" and
// the exponent (1E15, 2.5E-6); trailing zeros and a trailing separator dropped; "-" for
// negatives; no digit grouping; zero (either sign) is "0". NaN is "NaN", the infinities "INF"
// and "-INF".
//
// Written by hand: QLocale groups digits and switches notation at other exponents, and printf
// follows the C locale's separator, none of which this text may do.
QString generalNumberText(double value, const QString& decimalSeparator);

// The same with the user's locale's decimal separator.
QString generalNumberText(double value);
