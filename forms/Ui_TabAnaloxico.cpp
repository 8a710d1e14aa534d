/*
 * Builds the analog page with the shared PageParts builders. A column of eight channel rows
 * (switch, name with swatch, type, area, data-block number, address, value box) sits above a frame
 * holding the Y limits, the save switch, the light and Start/Stop. The chart fills the rest of the
 * page. Its left axis is a labelled one that starts over kWindowYRange and is kept at nice steps
 * by followNiceSteps. The tab order runs through each row's settings, then the run, value and
 * limit controls.
 */
#include "forms/Ui_TabAnaloxico.h"

#include "core/DataTypes.h"
#include "core/SettingsLayout.h"

#include "forms/ActivityLed.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/NiceAxis.h"
#include "forms/OutlineShape.h"
#include "forms/PageParts.h"
#include "forms/ValueBox.h"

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
#include <cstdint>
#include <limits>

namespace {

// Grid columns of the channel rows after the shared start; the frame of a row spans them all.
enum Column { kTipo = PageParts::kOwnColumns, kArea, kNumero, kDirec, kValor, kPadRight, kColumns };

// These are the 32-bit limits as int, the range of the L and H spin boxes.
constexpr int kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int kInt32Max = std::numeric_limits<int32_t>::max();

// One channel's row: frame, trace switch, "Canal n" with swatch, type, area, data-block
// number, address and value box.
void buildRow(Ui_TabAnaloxico& ui, const PageParts::ChannelColumn& c, int n) {
  QWidget* parent = c.rows;
  const QString num = QString::number(n);
  // The frames are named Shape1 to Shape8 and are created before their row's controls, so each
  // stays behind its row.
  ui.ShapeA(n) = PageParts::frame(parent, QStringLiteral("Shape%1").arg(n));
  ui.Chk_CanalA(n) = PageParts::traceSwitch(parent, QStringLiteral("Chk_Canal%1A").arg(n));
  // "Canal 1" is Label12; "Canal 2" ... "Canal 8" are Label15 ... Label21.
  ui.LabelCanalA(n) = PageParts::label(parent, QStringLiteral("Label%1").arg(n == 1 ? 12 : 13 + n),
                                       Ui_TabAnaloxico::tr("Canal %1").arg(n));
  ui.Color_A(n) = new ColorSwatch(parent);
  ui.Color_A(n)->setObjectName(QStringLiteral("Color_%1A").arg(n));
  // Both lists come from the core name lists and start at their first item.
  ui.Cmb_Tipo(n) = PageParts::itemList(parent, QStringLiteral("Cmb_Tipo") + num, dataTypeNames());
  ui.Cmb_AreaA(n) =
      PageParts::itemList(parent, QStringLiteral("Cmb_AreaA") + num, analogAreaNames());
  // The data-block number runs from 0 to 100 and the address from 0 to 1024.
  ui.Sp_NumA(n) = PageParts::spinEdit(parent, QStringLiteral("Sp_NumA") + num, 0, 100, 0);
  ui.Sp_DirA(n) = PageParts::spinEdit(parent, QStringLiteral("Sp_DirA") + num, 0, 1024, 0);
  ui.Ed_Dato(n) = PageParts::valueBox(parent, QStringLiteral("Ed_Dato") + num);

  // placeRowStart places the frame across the row and the first two cells; this page's own columns
  // follow.
  PageParts::placeRowStart(c, n, ui.ShapeA(n), ui.Chk_CanalA(n), ui.LabelCanalA(n), ui.Color_A(n));
  c.grid->addWidget(ui.Cmb_Tipo(n), n, kTipo, Qt::AlignVCenter);
  c.grid->addWidget(ui.Cmb_AreaA(n), n, kArea, Qt::AlignVCenter);
  c.grid->addWidget(ui.Sp_NumA(n), n, kNumero, Qt::AlignVCenter);
  c.grid->addWidget(ui.Sp_DirA(n), n, kDirec, Qt::AlignVCenter);
  c.grid->addWidget(ui.Ed_Dato(n), n, kValor, Qt::AlignVCenter);
}

}  // namespace

void Ui_TabAnaloxico::setupAnalogPage(QWidget* page) {
  const PageParts::ChannelColumn c =
      PageParts::channelColumn(page, QStringLiteral("ColumnaA"), kColumns, 8);
  Label13 = PageParts::heading(c, QStringLiteral("Label13"), tr("Tipo"), kTipo);
  Label14 = PageParts::heading(c, QStringLiteral("Label14"), tr("Área"), kArea);
  Lb_Numero = PageParts::heading(c, QStringLiteral("Lb_Numero"), tr("Nº"), kNumero);
  Lb_Direc = PageParts::heading(c, QStringLiteral("Lb_Direc"), tr("Direc."), kDirec);
  Lb_Valor = PageParts::heading(c, QStringLiteral("Lb_Valor"), tr("Valor"), kValor);
  for (int n = 1; n <= kChannels; ++n) buildRow(*this, c, n);
  // Only the value column stretches, so any extra width goes to the value boxes.
  c.grid->setColumnStretch(kValor, 1);

  // The bottom group: the Y limits above, Start/Stop with its light and "Guardar datos" below.
  Shape17 = PageParts::frame(c.column, QStringLiteral("Shape17"));
  Label22 = PageParts::label(Shape17, QStringLiteral("Label22"), tr("Y Axis"));
  Label23 = PageParts::label(Shape17, QStringLiteral("Label23"), tr("L"));
  Label24 = PageParts::label(Shape17, QStringLiteral("Label24"), tr("H"));
  // The limit boxes accept any 32-bit value and start at the chart's initial Y range.
  Sp_L = PageParts::spinEdit(Shape17, QStringLiteral("Sp_L"), kInt32Min, kInt32Max,
                             kWindowYRange.lower);
  Sp_H = PageParts::spinEdit(Shape17, QStringLiteral("Sp_H"), kInt32Min, kInt32Max,
                             kWindowYRange.upper);
  Chk_GuardarA = new QCheckBox(tr("Guardar datos"), Shape17);
  Chk_GuardarA->setObjectName(QStringLiteral("Chk_GuardarA"));
  Led_A = new ActivityLed(Shape17);
  Led_A->setObjectName(QStringLiteral("Led_A"));
  Btn_IniciarA =
      PageParts::startStopButton(Shape17, QStringLiteral("Btn_IniciarA"), tr("Start/Stop"));

  // The limits row is made without a parent; adding it to the frame's layout gives it an owner.
  auto* limits = new QHBoxLayout;
  limits->setSpacing(6);
  limits->addWidget(Label22);
  limits->addSpacing(10);
  limits->addWidget(Label23);
  limits->addWidget(Sp_L, 1);
  limits->addSpacing(10);
  limits->addWidget(Label24);
  limits->addWidget(Sp_H, 1);
  auto* bottom = new QVBoxLayout(Shape17);
  bottom->setContentsMargins(10, 8, 10, 8);
  bottom->setSpacing(8);
  bottom->addLayout(limits);
  bottom->addLayout(PageParts::runRow(Chk_GuardarA, Led_A, Btn_IniciarA));

  PageParts::finishColumn(c, Shape17);

  PerChannel<QLineSeries*> series;
  const PageParts::Chart chart =
      PageParts::chart(page, QStringLiteral("Graph_A"), kWindowYRange.lower, kWindowYRange.upper,
                       true, series, QStringLiteral("A"));
  Graph_A = chart.chart;
  Graph_AView = chart.view;
  Graph_AAxisX = chart.axisX;
  Graph_AAxisY = chart.axisY;
  Serie_A = series;
  // The nice steps are applied now and again whenever the Y range or the plot area changes. They
  // replace the axis's %.10g labels.
  followNiceSteps(Graph_A, Graph_AAxisY);

  // The chart follows the column and its gap, taking every spare pixel.
  PageParts::pageRow(page, c.column)->addWidget(Graph_AView, 1);

  Temporizador_A = PageParts::samplingTimer(page, QStringLiteral("Temporizador_A"));

  // Row by row switch, type, area, number and address; Start/Stop, the value boxes, the
  // limits, "Guardar datos".
  QWidget* previous = nullptr;
  // The first call only records its widget, so Chk_CanalA(1) heads the chain.
  auto chain = [&previous](QWidget* next) {
    if (previous) QWidget::setTabOrder(previous, next);
    previous = next;
  };
  for (int n = 1; n <= kChannels; ++n) {
    chain(Chk_CanalA(n));
    chain(Cmb_Tipo(n));
    chain(Cmb_AreaA(n));
    chain(Sp_NumA(n));
    chain(Sp_DirA(n));
  }
  chain(Btn_IniciarA);
  // The value boxes follow Start/Stop in channel order, before the limits and the save switch.
  for (int n = 1; n <= kChannels; ++n) chain(Ed_Dato(n));
  chain(Sp_L);
  chain(Sp_H);
  chain(Chk_GuardarA);
}
