#pragma once

#include "app/PerChannel.h"

#include <QString>
#include <QStringList>

class ItemList;
class OutlineShape;
class QChart;
class QChartView;
class QCheckBox;
class QLabel;
class QLineSeries;
class QObject;
class QPushButton;
class QSpinBox;
class QTimer;
class QValueAxis;
class QWidget;

// Builders shared by the two sampling pages: every control gets its name as object name.
namespace PageParts {

// Width of the column of channel rows on both pages; the chart takes the rest.
inline constexpr int kColumnWidth = 500;

// A thin grey rectangular frame drawn behind a group of controls, or holding them.
OutlineShape* frame(QWidget* parent, const QString& name);
QLabel* label(QWidget* parent, const QString& name, const QString& text);
// A column heading, centred over its column.
QLabel* heading(QWidget* parent, const QString& name, const QString& text);
// A trace switch: a check box without caption, with the hand cursor.
QCheckBox* traceSwitch(QWidget* parent, const QString& name);
// A drop-down list without typing, at its first item.
ItemList* itemList(QWidget* parent, const QString& name, const QStringList& items);
// An integer spin edit stepping by 1.
QSpinBox* spinEdit(QWidget* parent, const QString& name, int min, int max, int value);
QPushButton* startStopButton(QWidget* parent, const QString& name, const QString& text);
// A sampling timer: 100 ms, off.
QTimer* samplingTimer(QObject* parent, const QString& name);

// The chart of a page: black plot area, X fixed from 0 to 200, the left axis over `yMin` to
// `yMax`, dark grey grid without minor ticks, no title and no legend, and eight one-pixel
// line series without markers, one per channel in channel order.
struct Chart {
  QChart* chart = nullptr;
  QChartView* view = nullptr;
  QValueAxis* axisX = nullptr;
  QValueAxis* axisY = nullptr;
};
Chart chart(QWidget* parent, const QString& name, double yMin, double yMax, bool yLabels,
            PerChannel<QLineSeries*>& series, const QString& seriesSuffix);

}  // namespace PageParts
