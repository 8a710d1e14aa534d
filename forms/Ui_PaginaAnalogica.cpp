/*
 * Creates the analog page's controls for eight channels: trace switch, swatch, type list, area
 * list, number and address spin boxes, and value box. It also creates the chart with its eight
 * series, the L and H limit spin boxes, Start/Stop, the save switch, the light and the timer.
 */
#include "forms/Ui_PaginaAnalogica.h"

#include "forms/ActivityLed.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QValueAxis>

// Minimal stand-in: the controls exist, without their layout.
void Ui_TabAnaloxico::setupAnalogPage(QWidget* page) {
  for (int n = 1; n <= 8; ++n) {
    Chk_CanalA(n) = new QCheckBox(page);
    Color_A(n) = new ColorSwatch(page);
    Cmb_Tipo(n) = new ItemList(page);
    // QComboBox makes its first inserted item current, so each list starts on "Byte".
    Cmb_Tipo(n)->addItems({QStringLiteral("Byte"), QStringLiteral("DInt"), QStringLiteral("Int"),
                           QStringLiteral("Real"), QStringLiteral("SInt"), QStringLiteral("UDInt"),
                           QStringLiteral("UInt"), QStringLiteral("USInt")});
    Cmb_AreaA(n) = new ItemList(page);
    Cmb_AreaA(n)->addItems(
        {QStringLiteral("DB"), QStringLiteral("I"), QStringLiteral("Q"), QStringLiteral("M")});
    Sp_NumA(n) = new QSpinBox(page);
    Sp_NumA(n)->setRange(0, 100);
    Sp_DirA(n) = new QSpinBox(page);
    Sp_DirA(n)->setRange(0, 1024);
    Ed_Dato(n) = new QLineEdit(page);
  }
  // The chart has no parent; the view given it takes ownership.
  Graph_A = new QChart;
  Graph_AView = new QChartView(Graph_A, page);
  for (int n = 1; n <= 8; ++n) {
    // addSeries gives the chart ownership of each parentless series.
    Serie_A(n) = new QLineSeries;
    Graph_A->addSeries(Serie_A(n));
  }
  Sp_L = new QSpinBox(page);
  // Both limits span the full 32-bit integer range. Sp_L keeps the spin box's starting value 0,
  // and Sp_H is set to 100 after its range so that the value is not clamped.
  Sp_L->setRange(INT32_MIN, INT32_MAX);
  Sp_H = new QSpinBox(page);
  Sp_H->setRange(INT32_MIN, INT32_MAX);
  Sp_H->setValue(100);
  Btn_IniciarA = new QPushButton(page);
  Chk_GuardarA = new QCheckBox(page);
  Led_A = new ActivityLed(page);
  Temporizador_A = new QTimer(page);
}
