#include "forms/NiceAxis.h"

#include "core/AxisSteps.h"

#include <QChart>
#include <QValueAxis>

namespace {

void applySteps(QChart* chart, QValueAxis* axis, double min, double max) {
  const AxisSteps steps = niceAxisSteps(min, max, chart->plotArea().height());
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(steps.anchor);
  axis->setTickInterval(steps.interval);
}

}  // namespace

void followNiceSteps(QChart* chart, QValueAxis* axis) {
  applySteps(chart, axis, axis->min(), axis->max());
  QObject::connect(axis, &QValueAxis::rangeChanged, chart,
                   [chart, axis](qreal min, qreal max) { applySteps(chart, axis, min, max); });
  QObject::connect(chart, &QChart::plotAreaChanged, axis,
                   [chart, axis] { applySteps(chart, axis, axis->min(), axis->max()); });
}

void setNiceRange(QChart* chart, QValueAxis* axis, double min, double max) {
  // Until the range has moved the step must suit both ranges: the coarser of the two does.
  const AxisSteps next = niceAxisSteps(min, max, chart->plotArea().height());
  if (next.interval > axis->tickInterval()) {
    axis->setTickAnchor(next.anchor);
    axis->setTickInterval(next.interval);
  }
  axis->setRange(min, max);
  applySteps(chart, axis, min, max);
}
