/*
 * Builds the digital page: a fixed-width column of eight channel rows (trace switch, name with
 * swatch, area, byte, bit) above a framed group with the save switch, the light and Start/Stop. To
 * the right come a strip of "1"/"0" marks and the chart. The chart's Y runs from 0 to 16, and nine
 * ticks put grid lines every 2 units, so channel n owns the band between 16-2n and 18-2n.
 * placeLevelMarks lines each mark up with its level and runs again whenever the chart's plot area
 * changes. The sampling timer and the tab order are set last.
 */
#include "forms/Ui_PaginaDigital.h"

#include "forms/ActivityLed.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/OutlineShape.h"
#include "forms/PageParts.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

namespace {

// Grid columns of the channel rows; the frame of a row spans all of them.
enum Column { kPadLeft, kSwitch, kCanal, kArea, kByte, kBit, kPadRight, kColumns };

// Eight channels with two levels each.
constexpr double kLevels = 16;

// "Canal n" with the swatch below it.
QWidget* canalCell(QWidget* parent, QLabel* label, ColorSwatch* swatch) {
  // The label and the swatch are reparented into this cell and stacked with a 2-pixel gap.
  auto* cell = new QWidget(parent);
  auto* box = new QVBoxLayout(cell);
  box->setContentsMargins(0, 0, 0, 0);
  box->setSpacing(2);
  label->setParent(cell);
  swatch->setParent(cell);
  box->addWidget(label);
  box->addWidget(swatch);
  return cell;
}

// One channel's row: its frame, trace switch, "Canal n" with swatch, area, byte and bit.
void buildRow(Ui_TabDixital& ui, QWidget* parent, QGridLayout* grid, int n) {
  // Row n is channel n; row 0 holds the headings.
  const int row = n;
  const QString num = QString::number(n);
  // The frames are named Shape9 to Shape16 for channels 1 to 8. Each frame is created before its
  // row's controls, so it stays behind them.
  ui.ShapeD(n) = PageParts::frame(parent, QStringLiteral("Shape%1").arg(8 + n));
  ui.Chk_Canal(n) = PageParts::traceSwitch(parent, QStringLiteral("Chk_Canal") + num);
  ui.LabelCanalD(n) =
      PageParts::label(parent, QStringLiteral("Label") + num, Ui_TabDixital::tr("Canal %1").arg(n));
  ui.Color_(n) = new ColorSwatch(parent);
  ui.Color_(n)->setObjectName(QStringLiteral("Color_") + num);
  ui.Cmb_Area(n) =
      PageParts::itemList(parent, QStringLiteral("Cmb_Area") + num,
                          {QStringLiteral("I"), QStringLiteral("Q"), QStringLiteral("M")});
  // Byte runs from 0 to 1024 and bit from 0 to 7, both starting at 0.
  ui.Sp_Byte(n) = PageParts::spinEdit(parent, QStringLiteral("Sp_Byte") + num, 0, 1024, 0);
  ui.Sp_Bit(n) = PageParts::spinEdit(parent, QStringLiteral("Sp_Bit") + num, 0, 7, 0);

  QWidget* cell = canalCell(parent, ui.LabelCanalD(n), ui.Color_(n));
  // The frame spans every column from kPadLeft, padding included.
  grid->addWidget(ui.ShapeD(n), row, kPadLeft, 1, kColumns);
  grid->addWidget(ui.Chk_Canal(n), row, kSwitch, Qt::AlignVCenter);
  grid->addWidget(cell, row, kCanal, Qt::AlignVCenter);
  grid->addWidget(ui.Cmb_Area(n), row, kArea, Qt::AlignVCenter);
  grid->addWidget(ui.Sp_Byte(n), row, kByte, Qt::AlignVCenter);
  grid->addWidget(ui.Sp_Bit(n), row, kBit, Qt::AlignVCenter);
  // The row is 10 pixels taller than the name-and-swatch cell, so the frame has room around the
  // controls.
  grid->setRowMinimumHeight(row, cell->sizeHint().height() + 10);
}

}  // namespace

void Ui_TabDixital::setupDigitalPage(QWidget* page) {
  auto* column = new QWidget(page);
  column->setObjectName(QStringLiteral("ColumnaD"));
  auto* rows = new QWidget(column);
  auto* grid = new QGridLayout(rows);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(4);
  grid->setColumnMinimumWidth(kPadLeft, 0);
  grid->setColumnMinimumWidth(kPadRight, 0);

  Label9 = PageParts::heading(rows, QStringLiteral("Label9"), tr("Área"));
  Label10 = PageParts::heading(rows, QStringLiteral("Label10"), tr("Byte"));
  Label11 = PageParts::heading(rows, QStringLiteral("Label11"), tr("Bit"));
  // Headings sit in row 0 over their columns.
  grid->addWidget(Label9, 0, kArea);
  grid->addWidget(Label10, 0, kByte);
  grid->addWidget(Label11, 0, kBit);
  for (int n = 1; n <= PerChannel<int>::kCount; ++n) buildRow(*this, rows, grid, n);
  // Equal stretch lets area, byte and bit share any extra width.
  for (const int c : {kArea, kByte, kBit}) grid->setColumnStretch(c, 1);

  // The bottom group's controls are children of its frame, and the frame carries their layout.
  Shape18 = PageParts::frame(column, QStringLiteral("Shape18"));
  Chk_GuardarD = new QCheckBox(tr("Guardar datos"), Shape18);
  Chk_GuardarD->setObjectName(QStringLiteral("Chk_GuardarD"));
  Led_D = new ActivityLed(Shape18);
  Led_D->setObjectName(QStringLiteral("Led_D"));
  Btn_Iniciar =
      PageParts::startStopButton(Shape18, QStringLiteral("Btn_Iniciar"), tr("Start/Stop"));
  auto* bottom = new QHBoxLayout(Shape18);
  bottom->setContentsMargins(10, 8, 10, 8);
  bottom->setSpacing(10);
  bottom->addWidget(Chk_GuardarD);
  bottom->addStretch(1);
  bottom->addWidget(Led_D);
  bottom->addWidget(Btn_Iniciar);

  auto* columnBox = new QVBoxLayout(column);
  columnBox->setContentsMargins(0, 0, 0, 0);
  columnBox->setSpacing(8);
  columnBox->addWidget(rows);
  columnBox->addWidget(Shape18);
  columnBox->addStretch(1);
  // The column is at least kColumnWidth wide and does not grow; the chart takes the rest of the
  // width.
  column->setMinimumWidth(PageParts::kColumnWidth);
  column->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);

  PerChannel<QLineSeries*> series;
  // Y runs from 0 to kLevels without labels. The empty suffix names the series Serie_1 to Serie_8.
  const PageParts::Chart chart =
      PageParts::chart(page, QStringLiteral("Graph_D"), 0, kLevels, false, series, QString());
  Graph_D = chart.chart;
  Graph_DView = chart.view;
  Graph_DAxisX = chart.axisX;
  Graph_DAxisY = chart.axisY;
  Serie_ = series;
  // One grid line between every two channels' bands.
  Graph_DAxisY->setTickCount(9);

  // The "1" and "0" of each channel, just left of the chart (its own numbers are hidden).
  marksStrip_ = new QWidget(page);
  marksStrip_->setObjectName(QStringLiteral("MarcasD"));
  // The strip is just wide enough for one digit; the chart's own Y numbers are hidden.
  marksStrip_->setFixedWidth(14);
  for (int n = 1; n <= PerChannel<int>::kCount; ++n) {
    // Channel n's marks are named Label(23+2n) and Label(24+2n), from Label25 and Label26 for
    // channel 1 up to Label39 and Label40 for channel 8.
    MarcaUno(n) = PageParts::label(marksStrip_, QStringLiteral("Label%1").arg(23 + 2 * n),
                                   QStringLiteral("1"));
    MarcaCero(n) = PageParts::label(marksStrip_, QStringLiteral("Label%1").arg(24 + 2 * n),
                                    QStringLiteral("0"));
    for (QLabel* mark : {MarcaUno(n), MarcaCero(n)}) {
      QFont font = mark->font();
      font.setPixelSize(12);
      mark->setFont(font);
      mark->setAlignment(Qt::AlignCenter);
    }
  }
  // The marks are first placed here, once the chart has a plot area; before that placeLevelMarks
  // returns without effect.
  QObject::connect(Graph_D, &QChart::plotAreaChanged, marksStrip_, [this] { placeLevelMarks(); });

  auto* pageBox = new QHBoxLayout(page);
  pageBox->setContentsMargins(8, 6, 2, 2);
  pageBox->setSpacing(0);
  pageBox->addWidget(column);
  pageBox->addSpacing(12);
  pageBox->addWidget(marksStrip_);
  // The chart view takes all the stretch, so the column and the strip keep their widths.
  pageBox->addWidget(Graph_DView, 1);

  Temporizador_D = PageParts::samplingTimer(page, QStringLiteral("Temporizador_D"));

  // Start/Stop, row by row area, byte and bit, the trace switches, "Guardar datos".
  QWidget* previous = Btn_Iniciar;
  // Each call makes `next` follow the previous widget. The chain starts at Btn_Iniciar, so
  // Start/Stop comes first.
  auto chain = [&previous](QWidget* next) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (int n = 1; n <= PerChannel<int>::kCount; ++n) {
    chain(Cmb_Area(n));
    chain(Sp_Byte(n));
    chain(Sp_Bit(n));
  }
  for (int n = 1; n <= PerChannel<int>::kCount; ++n) chain(Chk_Canal(n));
  chain(Chk_GuardarD);
}

// The marks are placed only once the chart exists and its plot area is not empty.
void Ui_TabDixital::placeLevelMarks() {
  if (!Graph_D || !marksStrip_ || Graph_D->plotArea().isEmpty()) return;
  auto yOnStrip = [this](int n, double level) {
    // Only the y coordinate counts. The position is mapped through series n, which uses the
    // chart's Y axis.
    const QPointF inChart = Graph_D->mapToPosition(QPointF(0, level), Serie_(n));
    // The chart view keeps its chart at the viewport's origin, at the viewport's size.
    const QPoint inView(0, qRound(inChart.y()));
    QWidget* page = marksStrip_->parentWidget();
    // The point is mapped from the viewport to the page, then from the page to the strip, which
    // are siblings on the page.
    return marksStrip_->mapFrom(page, Graph_DView->viewport()->mapTo(page, inView)).y();
  };
  const int width = marksStrip_->width();
  for (int n = 1; n <= PerChannel<int>::kCount; ++n) {
    for (const auto& [mark, level] :
         {std::pair{MarcaUno(n), 17.0 - 2 * n}, std::pair{MarcaCero(n), 16.0 - 2 * n}}) {
      const int height = mark->sizeHint().height();
      // Subtracting half the height centres the mark on its level's line; each mark spans the
      // strip's full width.
      mark->setGeometry(0, yOnStrip(n, level) - height / 2, width, height);
    }
  }
}
