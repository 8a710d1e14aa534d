#pragma once

#include "core/PerChannel.h"

#include <QList>
#include <QPointF>
#include <array>
#include <utility>

// The points of a page's eight traces and the 200-point window over them. The chart series are
// fed from here (one replace per series), so the rule stays testable without a chart.
class TraceWindow {
 public:
  static constexpr int kMaxPoints = 200;

  // One point per channel at `x` (y[0] is channel 1). When channel 1 then holds more than
  // kMaxPoints points, the window follows the points from now on and the oldest point of every
  // channel is removed. The values are finite.
  void append(double x, const std::array<double, kChannels>& y);

  // False while the X range is the fixed 0 to kMaxPoints; true from the first trim on, for good.
  bool following() const { return following_; }

  // The points held for channel 1 to 8, oldest first; an empty list for any other number.
  const QList<QPointF>& points(int channel) const;

  // Points each channel holds (all eight hold the same number).
  qsizetype count() const { return series_[0].size(); }

  // The X range to show: 0 to kMaxPoints while fixed, the first to the last X held once
  // following.
  std::pair<double, double> xRange() const;

 private:
  std::array<QList<QPointF>, kChannels> series_;
  bool following_ = false;
};
