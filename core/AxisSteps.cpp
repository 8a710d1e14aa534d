#include "core/AxisSteps.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The nice numbers between 10 and 50 axis units, finest first.
constexpr std::array<double, 3> kPreferredSteps = {10, 20, 50};
constexpr std::array<double, 3> kMantissas = {1, 2, 5};

// Index of the first and last multiple of `step` inside [min, max]; a quotient within rounding
// of a whole number counts as that number (0.3 / 0.1 is 2.9999999999999996).
double firstMultiple(double min, double step) {
  const double q = min / step;
  return std::ceil(q - 1e-12 * std::max(1.0, std::fabs(q)));
}
double lastMultiple(double max, double step) {
  const double q = max / step;
  return std::floor(q + 1e-12 * std::max(1.0, std::fabs(q)));
}

double labelCount(double min, double max, double step) {
  return std::max(0.0, lastMultiple(max, step) - firstMultiple(min, step) + 1);
}

AxisSteps stepsFor(double min, double max, double step) {
  AxisSteps s;
  s.interval = step;
  s.decimals = stepDecimals(step);
  s.first = firstMultiple(min, step);
  s.anchor = s.first * step;
  s.count = static_cast<int>(labelCount(min, max, step));
  return s;
}

}  // namespace

int stepDecimals(double step) {
  if (!std::isfinite(step) || !(step > 0) || step >= 1) return 0;
  // A nice step is a whole number times a power of ten; within rounding of it counts as it.
  int decimals = 0;
  for (double scaled = step; decimals < 15; scaled *= 10, ++decimals) {
    if (std::fabs(scaled - std::round(scaled)) < 1e-9 * std::max(1.0, scaled)) break;
  }
  return decimals;
}

double labelValue(const AxisSteps& steps, int i) {
  const double value = (steps.first + i) * steps.interval;
  return value == 0 ? 0.0 : value;  // never a negative zero ("-0")
}

AxisSteps niceAxisSteps(double min, double max, double pixelLength) {
  if (!std::isfinite(min) || !std::isfinite(max) || !(max > min)) {
    AxisSteps single;
    single.interval = std::isfinite(min) ? std::max(1.0, std::fabs(min)) : 1;
    single.anchor = std::isfinite(min) ? min : 0;
    single.count = 1;
    single.first = single.anchor / single.interval;
    return single;
  }

  const double room = std::isfinite(pixelLength) ? std::max(0.0, pixelLength) : 0;
  const double maxLabels = std::max(2.0, std::floor(room / kMinPixelsPerLabel) + 1);

  // The preferred steps, finest first, while they give at least two labels that fit.
  for (const double step : kPreferredSteps) {
    const double count = labelCount(min, max, step);
    if (count >= 2 && count <= maxLabels) return stepsFor(min, max, step);
  }

  // Otherwise the finest nice step whose labels fit; the search starts a little below the
  // step that spreads maxLabels labels evenly, so it ends within a few rounds.
  const double span = max - min;
  const int start = static_cast<int>(std::floor(std::log10(span / maxLabels))) - 1;
  for (int exponent = start; exponent <= start + 4; ++exponent) {
    for (const double mantissa : kMantissas) {
      const double step = mantissa * std::pow(10.0, exponent);
      if (labelCount(min, max, step) <= maxLabels) return stepsFor(min, max, step);
    }
  }
  return stepsFor(min, max, span);
}
