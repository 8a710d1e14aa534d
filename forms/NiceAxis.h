#pragma once

class QChart;
class QValueAxis;

// Keeps the labels of a chart's value axis at nice steps (core/AxisSteps.h) whenever its
// range or the chart's plot area changes. A category axis gets each label written as its own
// text at its value, distinct from every other.
void followNiceSteps(QChart* chart, QValueAxis* axis);

// Moves the axis to [min, max] with nice steps; the chart never lays out a range with a step
// meant for a much narrower one (millions of labels).
void setNiceRange(QChart* chart, QValueAxis* axis, double min, double max);
