#pragma once

#include <QString>
#include <functional>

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

// `text`, an integer or general number text, shortened until `fits` takes it, with the same
// magnitude: digits are cut from the end of the fraction or the mantissa (marked with "…"),
// never from the integer digits or the exponent. A fixed text whose integer digits alone do not
// fit turns to the exponent form, with `decimalSeparator` when the text has none. A text that
// fits, or that is no number text (NaN, INF, anything else), comes back as it is; when nothing
// fits, the shortest exponent form.
QString fittedNumberText(const QString& text, const std::function<bool(const QString&)>& fits,
                         const QString& decimalSeparator);

// The same with the user's locale's decimal separator.
QString fittedNumberText(const QString& text, const std::function<bool(const QString&)>& fits);
