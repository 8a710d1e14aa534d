#include "forms/NiceAxis.h"

#include "core/AxisSteps.h"

#include <QCategoryAxis>
#include <QChart>
#include <QValueAxis>

namespace {

// The labels themselves: the chart's own would be printed from values it adds up step by step
// (so a label at zero can come out as "-0.0") and in ten significant digits, the format of the
// other axes, which gives 2147483646.2 and 2147483646.4 the same text. Each label here is a
// whole number of steps, in fixed notation with as many decimals as the step needs.
void writeLabels(QCategoryAxis* axis, const AxisSteps& steps) {
  for (const QString& label : axis->categoriesLabels()) axis->remove(label);
  axis->setStartValue(labelValue(steps, 0));
  for (int i = 0; i < steps.count; ++i) {
    const double value = labelValue(steps, i);
    axis->append(QString::number(value, 'f', steps.decimals), value);
  }
}

void applySteps(QChart* chart, QValueAxis* axis, double min, double max) {
  const AxisSteps steps = niceAxisSteps(min, max, chart->plotArea().height());
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(steps.anchor);
  axis->setTickInterval(steps.interval);
  if (auto* labelled = qobject_cast<QCategoryAxis*>(axis)) {
    writeLabels(labelled, steps);
  } else {
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(steps.decimals));
  }
}

}  // namespace

void followNiceSteps(QChart* chart, QValueAxis* axis) {
  if (auto* labelled = qobject_cast<QCategoryAxis*>(axis))
    labelled->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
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
