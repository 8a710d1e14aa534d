// Label steps of the analog value axis: the preferred steps where they give a readable axis,
// the room-based nice step at the extremes, and no runaway label count anywhere.
#include "core/AxisSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr double kInt32Min = std::numeric_limits<int32_t>::min();
constexpr double kInt32Max = std::numeric_limits<int32_t>::max();

bool isNiceNumber(double step) {
  const double exponent = std::floor(std::log10(step));
  const double mantissa = step / std::pow(10.0, exponent);
  for (const double m : {1.0, 2.0, 5.0, 10.0})
    if (std::fabs(mantissa - m) < 1e-9) return true;
  return false;
}

TEST(AxisSteps, TypicalAndExtremeRanges) {
  struct Case {
    double min, max, pixels;
    double interval;
    double anchor;
    int count;
  };
  const Case cases[] = {
      {0, 100, 500, 10, 0, 11},     // the window's own range: the finest preferred step
      {0, 250, 500, 20, 0, 13},     // 10 would crowd 26 labels into 500 pixels
      {0, 100, 100, 50, 0, 3},      // little room: the coarsest preferred step
      {-50, -10, 500, 10, -50, 5},  // negative limits
      {20, 100, 500, 10, 20, 9},
      {3, 97, 500, 10, 10, 9},  // anchor at the first label inside the range
      {0, 15, 500, 10, 0, 2},   // two labels still read as a scale
      {0, 1, 500, 0.1, 0, 11},  // no preferred step has two labels: by the room
      {0, 5, 500, 0.5, 0, 11},
      {0, 100000, 500, 10000, 0, 11},  // the preferred steps would draw 10001 labels
      {kInt32Min, kInt32Max, 500, 5e8, -2e9, 9},
      {kInt32Min, kInt32Max, 0, 5e9, 0, 1},  // not laid out yet: one or two labels
  };
  for (const Case& c : cases) {
    const AxisSteps s = niceAxisSteps(c.min, c.max, c.pixels);
    EXPECT_DOUBLE_EQ(s.interval, c.interval) << c.min << ".." << c.max << " @" << c.pixels;
    EXPECT_DOUBLE_EQ(s.anchor, c.anchor) << c.min << ".." << c.max << " @" << c.pixels;
    EXPECT_EQ(s.count, c.count) << c.min << ".." << c.max << " @" << c.pixels;
  }
}

TEST(AxisSteps, EmptyOrBrokenRangesGetOneLabel) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const auto& [min, max] : {std::pair{5.0, 5.0}, std::pair{10.0, -10.0}, std::pair{nan, 1.0},
                                 std::pair{0.0, inf}, std::pair{-inf, inf}}) {
    const AxisSteps s = niceAxisSteps(min, max, 500);
    EXPECT_EQ(s.count, 1) << min << ".." << max;
    EXPECT_TRUE(std::isfinite(s.interval) && s.interval > 0) << min << ".." << max;
    EXPECT_TRUE(std::isfinite(s.anchor)) << min << ".." << max;
  }
}

// Over every pair of 32-bit limits the axis can hold, in a spread of sizes: a nice step, at
// least one label, never more than the room holds, the anchor the first label of the range.
TEST(AxisSteps, EveryRangeStaysReadable) {
  const double ends[] = {kInt32Min, -1e6, -1000, -101, -50,  -1,    0,   1,        2,
                         7,         10,   99,    100,  1000, 65535, 1e9, kInt32Max};
  for (const double pixels : {0.0, 39.0, 120.0, 540.0, 2000.0}) {
    const double room = std::max(2.0, std::floor(pixels / kMinPixelsPerLabel) + 1);
    for (const double min : ends) {
      for (const double max : ends) {
        if (!(min < max)) continue;
        const AxisSteps s = niceAxisSteps(min, max, pixels);
        EXPECT_TRUE(isNiceNumber(s.interval)) << min << ".." << max << " step " << s.interval;
        EXPECT_GE(s.count, 1) << min << ".." << max << " @" << pixels;
        EXPECT_LE(s.count, room) << min << ".." << max << " @" << pixels;
        EXPECT_GE(s.anchor, min - 1e-9 * std::fabs(min)) << min << ".." << max;
        EXPECT_LT(s.anchor - s.interval, min) << min << ".." << max;
      }
    }
  }
}

TEST(AxisSteps, DecimalsOfTheNiceSteps) {
  const std::pair<double, int> cases[] = {{5e8, 0}, {10, 0},   {1, 0},    {0.5, 1},  {0.2, 1},
                                          {0.1, 1}, {0.05, 2}, {0.02, 2}, {0.01, 2}, {0.005, 3}};
  for (const auto& [step, decimals] : cases) EXPECT_EQ(stepDecimals(step), decimals) << step;
}

// Label texts as the axis prints them: distinct, in order and inside the range for every pair
// of limits the boxes admit, the tightest ones at the ends of the 32-bit range included.
TEST(AxisSteps, LabelTextsAreDistinctAndInOrder) {
  std::vector<std::pair<double, double>> ranges = {{kInt32Max - 1, kInt32Max},
                                                   {kInt32Min, kInt32Min + 1},
                                                   {kInt32Max - 3, kInt32Max},
                                                   {-1, 1},
                                                   {-3, 2},
                                                   {1e9, 1e9 + 1}};
  const double ends[] = {kInt32Min, -1e6, -1000, -101, -50, -1,  0,        1,
                         2,         7,    10,    99,   100, 1e9, kInt32Max};
  for (const double min : ends)
    for (const double max : ends)
      if (min < max) ranges.emplace_back(min, max);
  for (const double pixels : {0.0, 120.0, 540.0, 2000.0}) {
    for (const auto& [min, max] : ranges) {
      const AxisSteps s = niceAxisSteps(min, max, pixels);
      std::vector<std::string> texts;
      for (int i = 0; i < s.count; ++i) {
        const double value = labelValue(s, i);
        EXPECT_GE(value, min) << min << ".." << max;
        EXPECT_LE(value, max) << min << ".." << max;
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", s.decimals, value);
        texts.emplace_back(text);
      }
      for (std::size_t i = 1; i < texts.size(); ++i) {
        EXPECT_LT(std::stod(texts[i - 1]), std::stod(texts[i]))
            << min << ".." << max << " @" << pixels << ": " << texts[i - 1] << " " << texts[i];
      }
      for (const std::string& text : texts)
        EXPECT_FALSE(text.front() == '-' && std::stod(text) == 0) << "negative zero " << text;
    }
  }
}

}  // namespace
