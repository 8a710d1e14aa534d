#include "forms/Ui_PaginaDigital.h"

#include "forms/ActivityLed.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QValueAxis>

// Minimal stand-in: the controls exist, without their layout.
void Ui_TabDixital::setupDigitalPage(QWidget* page) {
  for (int n = 1; n <= 8; ++n) {
    Chk_Canal(n) = new QCheckBox(page);
    Color_(n) = new ColorSwatch(page);
    Cmb_Area(n) = new ItemList(page);
    Cmb_Area(n)->addItems({QStringLiteral("I"), QStringLiteral("Q"), QStringLiteral("M")});
    Sp_Byte(n) = new QSpinBox(page);
    Sp_Byte(n)->setRange(0, 1024);
    Sp_Bit(n) = new QSpinBox(page);
    Sp_Bit(n)->setRange(0, 7);
  }
  Graph_D = new QChart;
  Graph_DView = new QChartView(Graph_D, page);
  for (int n = 1; n <= 8; ++n) {
    Serie_(n) = new QLineSeries;
    Graph_D->addSeries(Serie_(n));
  }
  Btn_Iniciar = new QPushButton(page);
  Chk_GuardarD = new QCheckBox(page);
  Led_D = new ActivityLed(page);
  Temporizador_D = new QTimer(page);
}
