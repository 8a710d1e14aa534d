/*
 * Builds the controls, the channel-row grid, the bottom-group rows, the page layout and the chart
 * that both sampling pages share. A page calls channelColumn first, then heading and placeRowStart
 * for each row, then finishColumn and pageRow. The grid's first and last columns are padding that
 * only the row frames occupy. chart makes one series per channel and returns them through the
 * caller's PerChannel, along with the chart, its view and both axes.
 */
#include "forms/PageParts.h"

#include "core/TraceWindow.h"
#include "forms/ActivityLed.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/OutlineShape.h"
#include "forms/ValueBox.h"

#include <QApplication>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGraphicsLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPen>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

namespace PageParts {

namespace {

const QColor kGridColor(0x2A, 0x2A, 0x2A);
const QColor kFrameColor(0x80, 0x80, 0x80);
// Both axes' labels use this pixel size, so their height does not follow the system font.
constexpr int kAxisLabelPixels = 12;

// Gives an axis its range and the look both charts share: a solid dark grey grid, no minor ticks,
// no shades, no title. The %.10g format prints up to ten significant digits, so 1234.5 stays
// 1234.5 while 12345678901 turns to exponent form.
void setUpAxis(QValueAxis* axis, double min, double max, bool labels) {
  axis->setRange(min, max);
  axis->setLabelsVisible(labels);
  axis->setGridLineVisible(true);
  axis->setGridLinePen(QPen(kGridColor, 1, Qt::SolidLine));
  axis->setMinorTickCount(0);
  axis->setMinorGridLineVisible(false);
  axis->setShadesVisible(false);
  axis->setTitleVisible(false);
  QFont font = axis->labelsFont();
  font.setPixelSize(kAxisLabelPixels);
  axis->setLabelsFont(font);
  // The colour is read once here from the application palette.
  axis->setLabelsColor(QApplication::palette().color(QPalette::WindowText));
  axis->setLabelFormat(QStringLiteral("%.10g"));
}

// Digits without group separators for every value; Qt's own text keeps them for the lowest
// 32-bit value, whose magnitude does not fit its check.
class IntegerSpinEdit : public QSpinBox {
 public:
  explicit IntegerSpinEdit(QWidget* parent = nullptr) : QSpinBox(parent) {}

 protected:
  // The locale may group digits, for example "1,234,567" where ',' is the separator; removing
  // every separator leaves "1234567".
  QString textFromValue(int value) const override {
    QString text = locale().toString(value);
    text.remove(locale().groupSeparator());
    return text;
  }
};

}  // namespace

// One-pixel grey outline, named by the caller.
OutlineShape* frame(QWidget* parent, const QString& name) {
  auto* f = new OutlineShape(parent);
  f->setObjectName(name);
  f->setPen(kFrameColor, 1);
  // Behind the controls, or holding them: the controls inside must keep their clicks.
  f->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  return f;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  return l;
}

QCheckBox* traceSwitch(QWidget* parent, const QString& name) {
  auto* c = new QCheckBox(parent);
  c->setObjectName(name);
  c->setCursor(Qt::PointingHandCursor);
  return c;
}

// With an empty item list, index 0 is not below count 0, so setItemIndex ignores it and the list
// stays without a choice.
ItemList* itemList(QWidget* parent, const QString& name, const QStringList& items) {
  auto* list = new ItemList(parent);
  list->setObjectName(name);
  list->addItems(items);
  list->setItemIndex(0);
  return list;
}

// The range is set before the value. Otherwise a value such as 1000 would be clamped to the spin
// box's default maximum of 99.
QSpinBox* spinEdit(QWidget* parent, const QString& name, int min, int max, int value) {
  auto* s = new IntegerSpinEdit(parent);
  s->setObjectName(name);
  s->setRange(min, max);
  s->setSingleStep(1);
  s->setValue(value);
  s->setAlignment(Qt::AlignRight);
  return s;
}

ValueBox* valueBox(QWidget* parent, const QString& name) {
  auto* box = new ValueBox(parent);
  box->setObjectName(name);
  return box;
}

// Only the Text role changes; every other colour of the box's palette is kept.
void setValueColor(QLineEdit* box, const QColor& color) {
  QPalette palette = box->palette();
  palette.setColor(QPalette::Text, color);
  box->setPalette(palette);
}

QPushButton* startStopButton(QWidget* parent, const QString& name, const QString& text) {
  auto* b = new QPushButton(text, parent);
  b->setObjectName(name);
  b->setCursor(Qt::PointingHandCursor);
  // In a dialog, an auto-default button would be pressed by Enter; this one is pressed only by a
  // click or by its own keys.
  b->setAutoDefault(false);
  return b;
}

QTimer* samplingTimer(QObject* parent, const QString& name) {
  auto* t = new QTimer(parent);
  t->setObjectName(name);
  // The timer is created stopped; the caller starts it.
  t->setInterval(100);
  return t;
}

// The column holds the rows' widget, and the grid lives on that widget. The column gets its own
// layout only later, in finishColumn.
ChannelColumn channelColumn(QWidget* page, const QString& name, int columns,
                            int horizontalSpacing) {
  ChannelColumn c;
  c.columns = columns;
  c.column = new QWidget(page);
  c.column->setObjectName(name);
  c.rows = new QWidget(c.column);
  c.grid = new QGridLayout(c.rows);
  c.grid->setContentsMargins(0, 0, 0, 0);
  c.grid->setHorizontalSpacing(horizontalSpacing);
  c.grid->setVerticalSpacing(4);
  // Both padding columns start at zero minimum width, so only the frames spanning them give them
  // content.
  c.grid->setColumnMinimumWidth(kPadLeft, 0);
  c.grid->setColumnMinimumWidth(columns - 1, 0);
  return c;
}

// Bottom alignment keeps each heading just above row 1's controls.
QLabel* heading(const ChannelColumn& c, const QString& name, const QString& text, int at) {
  QLabel* l = label(c.rows, name, text);
  l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
  c.grid->addWidget(l, 0, at);
  return l;
}

// The label and the swatch are moved into one cell, stacked with a 2-pixel gap. The frame spans
// c.columns columns from kPadLeft, which is the whole row.
void placeRowStart(const ChannelColumn& c, int n, QWidget* frame, QCheckBox* traceSwitch,
                   QLabel* canal, ColorSwatch* swatch) {
  auto* cell = new QWidget(c.rows);
  auto* box = new QVBoxLayout(cell);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  canal->setParent(cell);
  swatch->setParent(cell);
  box->addWidget(canal);
  box->addWidget(swatch);

  c.grid->addWidget(frame, n, kPadLeft, 1, c.columns);
  c.grid->addWidget(traceSwitch, n, kSwitch, Qt::AlignVCenter);
  c.grid->addWidget(cell, n, kCanal, Qt::AlignVCenter);
  // For example, a 40-pixel cell gives a 50-pixel row, which leaves room around the controls
  // inside the frame.
  c.grid->setRowMinimumHeight(n, cell->sizeHint().height() + 10);
}

// The trailing stretch keeps the rows and the group at the top. The fixed horizontal policy stops
// the column from growing with the page.
void finishColumn(const ChannelColumn& c, QWidget* bottomGroup) {
  auto* box = new QVBoxLayout(c.column);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(8);
  box->addWidget(c.rows);
  box->addWidget(bottomGroup);
  box->addStretch(1);
  c.column->setMinimumWidth(kColumnWidth);
  c.column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

// The layout is made without a parent; it is owned once the caller adds it to another layout.
QHBoxLayout* runRow(QCheckBox* save, ActivityLed* light, QPushButton* startStop) {
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  row->addWidget(save);
  row->addStretch(1);
  row->addWidget(light);
  row->addWidget(startStop);
  return row;
}

// The layout is installed on the page itself; its only stretch comes from what the caller adds
// after the gap.
QHBoxLayout* pageRow(QWidget* page, QWidget* column) {
  auto* row = new QHBoxLayout(page);
  row->setContentsMargins(8, 6, 2, 2);
  row->setSpacing(0);
  row->addWidget(column);
  row->addSpacing(12);
  return row;
}

// The chart is created without a parent; the view built from it takes ownership, as QChartView
// does.
Chart chart(QWidget* parent, const QString& name, double yMin, double yMax, bool yLabels,
            PerChannel<QLineSeries*>& series, const QString& seriesSuffix) {
  Chart c;
  c.chart = new QChart;
  c.chart->setObjectName(name);
  c.chart->legend()->hide();
  c.chart->setTitle(QString());
  c.chart->setBackgroundRoundness(0);
  c.chart->setBackgroundBrush(QApplication::palette().window());
  c.chart->setPlotAreaBackgroundBrush(Qt::black);
  c.chart->setPlotAreaBackgroundVisible(true);
  c.chart->setMargins(QMargins(2, 8, 8, 10));
  c.chart->layout()->setContentsMargins(0, 0, 0, 0);
  c.chart->setAnimationOptions(QChart::NoAnimation);

  c.axisX = new QValueAxis(c.chart);
  c.axisX->setObjectName(name + QStringLiteral("AxisX"));
  // X runs from 0 to TraceWindow::kMaxPoints without labels; 11 ticks make ten equal divisions.
  setUpAxis(c.axisX, 0, TraceWindow::kMaxPoints, false);
  c.axisX->setTickCount(11);
  // A labelled value axis gets its labels written one by one (forms/NiceAxis).
  c.axisY = yLabels ? new QCategoryAxis(c.chart) : new QValueAxis(c.chart);
  c.axisY->setObjectName(name + QStringLiteral("AxisY"));
  setUpAxis(c.axisY, yMin, yMax, yLabels);
  c.chart->addAxis(c.axisX, Qt::AlignBottom);
  c.chart->addAxis(c.axisY, Qt::AlignLeft);

  // Each series is attached to both axes and named from its channel and the suffix; channel 3 with
  // suffix "A" gives "Serie_3A".
  for (int n = 1; n <= kChannels; ++n) {
    auto* s = new QLineSeries(c.chart);
    s->setObjectName(QStringLiteral("Serie_%1%2").arg(n).arg(seriesSuffix));
    c.chart->addSeries(s);
    s->attachAxis(c.axisX);
    s->attachAxis(c.axisY);
    // After addSeries: the chart's theme would replace an earlier pen.
    s->setPen(QPen(Qt::white, 1, Qt::SolidLine));
    s->setPointsVisible(false);
    s->setPointLabelsVisible(false);
    // The caller's PerChannel receives the series in channel order.
    series(n) = s;
  }

  c.view = new QChartView(c.chart, parent);
  c.view->setObjectName(name + QStringLiteral("View"));
  c.view->setFrameShape(QFrame::NoFrame);
  c.view->setFocusPolicy(Qt::NoFocus);
  // Lines are drawn without antialiasing.
  c.view->setRenderHint(QPainter::Antialiasing, false);
  c.view->setMinimumSize(200, 150);
  c.view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  return c;
}

}  // namespace PageParts
