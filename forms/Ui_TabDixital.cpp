/*
 * Builds the digital page on a given widget. The left column is a grid: the headings, then eight
 * channel rows that share their first columns with the other page through PageParts and add area,
 * byte and bit. Below it sits a bottom group with the save switch, the LED and Start/Stop. To the
 * right are a strip of "1"/"0" marks and a chart with eight traces. setupDigitalPage must run
 * first: placeLevelMarks reads the chart, its series and the strip it creates, and runs again
 * whenever the chart's plot area changes.
 */
#include "forms/Ui_TabDixital.h"

#include "core/DataTypes.h"
#include "core/Decoding.h"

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
#include <QValueAxis>

namespace {

// Grid columns of the channel rows after the shared start; the frame of a row spans them all.
enum Column { kArea = PageParts::kOwnColumns, kByte, kBit, kPadRight, kColumns };

// One channel's row: its frame, trace switch, "Canal n" with swatch, area, byte and bit.
void buildRow(Ui_TabDixital& ui, const PageParts::ChannelColumn& c, int n) {
  QWidget* parent = c.rows;
  const QString num = QString::number(n);
  // The frame numbers follow the channel: n = 1 gives Shape9 and n = 8 gives Shape16.
  ui.ShapeD(n) = PageParts::frame(parent, QStringLiteral("Shape%1").arg(8 + n));
  ui.Chk_Canal(n) = PageParts::traceSwitch(parent, QStringLiteral("Chk_Canal") + num);
  ui.LabelCanalD(n) =
      PageParts::label(parent, QStringLiteral("Label") + num, Ui_TabDixital::tr("Canal %1").arg(n));
  ui.Color_(n) = new ColorSwatch(parent);
  ui.Color_(n)->setObjectName(QStringLiteral("Color_") + num);
  ui.Cmb_Area(n) =
      PageParts::itemList(parent, QStringLiteral("Cmb_Area") + num, digitalAreaNames());
  ui.Sp_Byte(n) = PageParts::spinEdit(parent, QStringLiteral("Sp_Byte") + num, 0, 1024, 0);
  ui.Sp_Bit(n) = PageParts::spinEdit(parent, QStringLiteral("Sp_Bit") + num, 0, 7, 0);

  // The row's grid row is its channel number n, so channel 3's area, byte and bit sit in the same
  // grid row as its frame and switch.
  PageParts::placeRowStart(c, n, ui.ShapeD(n), ui.Chk_Canal(n), ui.LabelCanalD(n), ui.Color_(n));
  c.grid->addWidget(ui.Cmb_Area(n), n, kArea, Qt::AlignVCenter);
  c.grid->addWidget(ui.Sp_Byte(n), n, kByte, Qt::AlignVCenter);
  c.grid->addWidget(ui.Sp_Bit(n), n, kBit, Qt::AlignVCenter);
}

}  // namespace

void Ui_TabDixital::setupDigitalPage(QWidget* page) {
  const PageParts::ChannelColumn c =
      PageParts::channelColumn(page, QStringLiteral("ColumnaD"), kColumns, 10);
  Label9 = PageParts::heading(c, QStringLiteral("Label9"), tr("Área"), kArea);
  Label10 = PageParts::heading(c, QStringLiteral("Label10"), tr("Byte"), kByte);
  Label11 = PageParts::heading(c, QStringLiteral("Label11"), tr("Bit"), kBit);
  for (int n = 1; n <= kChannels; ++n) buildRow(*this, c, n);
  // Only these three columns stretch, so spare width goes to the area, byte and bit controls and
  // not to the shared start.
  for (const int column : {kArea, kByte, kBit}) c.grid->setColumnStretch(column, 1);

  Shape18 = PageParts::frame(c.column, QStringLiteral("Shape18"));
  Chk_GuardarD = new QCheckBox(tr("Guardar datos"), Shape18);
  Chk_GuardarD->setObjectName(QStringLiteral("Chk_GuardarD"));
  Led_D = new ActivityLed(Shape18);
  Led_D->setObjectName(QStringLiteral("Led_D"));
  Btn_Iniciar =
      PageParts::startStopButton(Shape18, QStringLiteral("Btn_Iniciar"), tr("Start/Stop"));
  QHBoxLayout* bottom = PageParts::runRow(Chk_GuardarD, Led_D, Btn_Iniciar);
  bottom->setContentsMargins(10, 8, 10, 8);
  Shape18->setLayout(bottom);

  PageParts::finishColumn(c, Shape18);

  PerChannel<QLineSeries*> series;
  // The series are filled into a local PerChannel and then copied to Serie_, which placeLevelMarks
  // reads to map each channel's levels.
  const PageParts::Chart chart = PageParts::chart(page, QStringLiteral("Graph_D"), 0,
                                                  kDigitalLevels, false, series, QString());
  Graph_D = chart.chart;
  Graph_DView = chart.view;
  Graph_DAxisX = chart.axisX;
  Graph_DAxisY = chart.axisY;
  Serie_ = series;
  // One grid line between every two channels' bands.
  Graph_DAxisY->setTickCount(kChannels + 1);

  // The "1" and "0" of each channel, just left of the chart (its own numbers are hidden).
  marksStrip_ = new QWidget(page);
  marksStrip_->setObjectName(QStringLiteral("MarcasD"));
  marksStrip_->setFixedWidth(14);
  for (int n = 1; n <= kChannels; ++n) {
    // The labels are numbered in pairs: n = 1 gives Label25 ("1") and Label26 ("0"), and n = 8
    // gives Label39 and Label40.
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
  // The strip is the connection's context, so the connection ends with the strip. Each resize or
  // relayout of the plot area moves the marks again.
  QObject::connect(Graph_D, &QChart::plotAreaChanged, marksStrip_, [this] { placeLevelMarks(); });

  QHBoxLayout* pageBox = PageParts::pageRow(page, c.column);
  pageBox->addWidget(marksStrip_);
  pageBox->addWidget(Graph_DView, 1);

  Temporizador_D = PageParts::samplingTimer(page, QStringLiteral("Temporizador_D"));

  // Start/Stop, row by row area, byte and bit, the trace switches, "Guardar datos".
  QWidget* previous = Btn_Iniciar;
  // previous is captured by reference, so each call links the last widget to the next one.
  auto chain = [&previous](QWidget* next) {
    QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (int n = 1; n <= kChannels; ++n) {
    chain(Cmb_Area(n));
    chain(Sp_Byte(n));
    chain(Sp_Bit(n));
  }
  for (int n = 1; n <= kChannels; ++n) chain(Chk_Canal(n));
  chain(Chk_GuardarD);
}

void Ui_TabDixital::placeLevelMarks() {
  // Before the chart is laid out, its plot area is empty and mapToPosition gives no usable
  // positions, so nothing is placed.
  if (!Graph_D || !marksStrip_ || Graph_D->plotArea().isEmpty()) return;
  auto yOnStrip = [this](int n, double level) {
    const QPointF inChart = Graph_D->mapToPosition(QPointF(0, level), Serie_(n));
    // The chart view keeps its chart at the viewport's origin, at the viewport's size.
    const QPoint inView(0, qRound(inChart.y()));
    QWidget* page = marksStrip_->parentWidget();
    // The chart's y goes from the viewport to the page, then into the strip, which is a child of
    // the page.
    return marksStrip_->mapFrom(page, Graph_DView->viewport()->mapTo(page, inView)).y();
  };
  const int width = marksStrip_->width();
  for (int n = 1; n <= kChannels; ++n) {
    for (const auto& [mark, level] : {std::pair{MarcaUno(n), digitalLevel(n, true)},
                                      std::pair{MarcaCero(n), digitalLevel(n, false)}}) {
      const int height = mark->sizeHint().height();
      // Each mark is centred on its level: with a height of 16 and a level at y = 100, its top is
      // 92.
      mark->setGeometry(0, yOnStrip(n, level) - height / 2, width, height);
    }
  }
}
