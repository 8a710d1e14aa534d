/*
 * Keeps eight point lists of equal length and trims them together once they pass kMaxPoints. The
 * first trim switches the X range from fixed to following.
 */
#include "core/TraceWindow.h"

#include <cstddef>

void TraceWindow::append(double x, const std::array<double, kChannels>& y) {
  for (std::size_t i = 0; i < series_.size(); ++i) series_[i].append(QPointF(x, y[i]));
  // Every append adds one point to each list, so channel 1's size stands for all; the 201st point
  // triggers a trim back to 200.
  if (series_[0].size() <= kMaxPoints) return;
  following_ = true;
  for (QList<QPointF>& points : series_) points.removeFirst();
}

const QList<QPointF>& TraceWindow::points(int channel) const {
  static const QList<QPointF> kNone;
  if (channel < 1 || channel > kChannels) return kNone;
  return series_[static_cast<std::size_t>(channel - 1)];
}

std::pair<double, double> TraceWindow::xRange() const {
  if (!following_ || series_[0].isEmpty()) return {0.0, double{kMaxPoints}};
  return {series_[0].first().x(), series_[0].last().x()};
}
