#pragma once

// Label steps of the analog chart's value axis. Pure arithmetic, no Qt.
//
// The preferred steps are the nice numbers (0.2, 0.5 or 1 times a power of ten) between 10 and
// 50 axis units, that is 10, 20 or 50. They serve only when they give a readable number of
// labels for the room the axis has: a range of 0 to 1 holds at most one of their labels and a
// range of the whole 32-bit span would hold tens of millions (the chart draws every one of
// them). Otherwise the step is the smallest nice number whose labels fit the axis's length.
struct AxisSteps {
  double interval = 1;  // distance between two labels, in axis units
  double anchor = 0;    // the first label at or above the axis minimum
  int count = 0;        // labels that fall inside the range
  int decimals = 0;     // digits after the decimal point that tell every two labels apart
  double first = 0;     // the first label's value in steps: anchor = first * interval
};

// The value of label i (0 for the first) as a whole number of steps, so that a label at zero is
// exactly zero and no rounding error adds up from one label to the next.
double labelValue(const AxisSteps& steps, int i);

// Digits after the decimal point that a step needs: none for whole steps, one for 0.5 or 0.2,
// two for 0.05 and so on. Every label then differs from the next, however large the values.
int stepDecimals(double step);

// Minimum distance between two labels, in pixels.
inline constexpr double kMinPixelsPerLabel = 40;

// Steps for an axis from `min` to `max` drawn over `pixelLength` pixels (0 when not yet laid
// out). An empty or non-finite range gets a single label at `min`.
AxisSteps niceAxisSteps(double min, double max, double pixelLength);
