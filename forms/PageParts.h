#pragma once

#include "core/PerChannel.h"

#include <QColor>
#include <QString>
#include <QStringList>

class ActivityLed;
class ColorSwatch;
class ItemList;
class OutlineShape;
class QChart;
class QChartView;
class QCheckBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QLineSeries;
class QObject;
class QPushButton;
class QSpinBox;
class QTimer;
class QValueAxis;
class QWidget;
class ValueBox;

// Builders shared by the two sampling pages: every control gets its name as object name.
namespace PageParts {

// Width of the column of channel rows on both pages; the chart takes the rest.
inline constexpr int kColumnWidth = 500;

// A thin grey rectangular frame drawn behind a group of controls, or holding them.
OutlineShape* frame(QWidget* parent, const QString& name);
QLabel* label(QWidget* parent, const QString& name, const QString& text);
// A trace switch: a check box without caption, with the hand cursor.
QCheckBox* traceSwitch(QWidget* parent, const QString& name);
// A drop-down list without typing, at its first item.
ItemList* itemList(QWidget* parent, const QString& name, const QStringList& items);
// An integer spin edit stepping by 1.
QSpinBox* spinEdit(QWidget* parent, const QString& name, int min, int max, int value);
// A channel's value box (forms/ValueBox).
ValueBox* valueBox(QWidget* parent, const QString& name);
// The value box's text takes the trace's colour.
void setValueColor(QLineEdit* box, const QColor& color);
QPushButton* startStopButton(QWidget* parent, const QString& name, const QString& text);
// A sampling timer: 100 ms, off.
QTimer* samplingTimer(QObject* parent, const QString& name);

// The column at a page's left: the grid of channel rows above the bottom group. Row 0 of the
// grid holds the headings, row n channel n; every row starts with these columns, the page's
// own follow, and an empty column closes it.
enum RowStart { kPadLeft, kSwitch, kCanal, kOwnColumns };
struct ChannelColumn {
  QWidget* column = nullptr;
  QWidget* rows = nullptr;  // the grid's widget, the parent of the rows' controls
  QGridLayout* grid = nullptr;
  int columns = 0;  // both padding columns included
};
ChannelColumn channelColumn(QWidget* page, const QString& name, int columns, int horizontalSpacing);
// A heading in row 0, centred over grid column `at`.
QLabel* heading(const ChannelColumn& c, const QString& name, const QString& text, int at);
// The start of channel n's row: `frame` across the whole row, the trace switch, and "Canal n"
// above the swatch; the row is 10 pixels taller than that cell. Make the frame before the
// row's controls, so that it stays behind them.
void placeRowStart(const ChannelColumn& c, int n, QWidget* frame, QCheckBox* traceSwitch,
                   QLabel* canal, ColorSwatch* swatch);
// Stacks the rows above the bottom group and fixes the column's width.
void finishColumn(const ChannelColumn& c, QWidget* bottomGroup);
// The run row of a bottom group: "Guardar datos" at the left, the light and Start/Stop at the
// right. The caller places the row.
QHBoxLayout* runRow(QCheckBox* save, ActivityLed* light, QPushButton* startStop);
// The page's own layout: the column, a gap, then what the caller adds (the chart stretching).
QHBoxLayout* pageRow(QWidget* page, QWidget* column);

// The chart of a page: black plot area, X fixed over the trace window, the left axis over `yMin` to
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
