#pragma once

#include "core/PerChannel.h"

#include <QCoreApplication>

class ActivityLed;
class ColorSwatch;
class ItemList;
class OutlineShape;
class QCheckBox;
class QChart;
class QChartView;
class QLabel;
class QLineSeries;
class QPushButton;
class QSpinBox;
class QTimer;
class QValueAxis;
class QWidget;

// The page "Digital": eight channel rows (trace switch, swatch, area, byte, bit), the bottom
// group and the chart with its eight traces. Every widget carries its name as object name.
struct Ui_TabDixital {
  Q_DECLARE_TR_FUNCTIONS(Ui_TabDixital)

 public:
  PerChannel<OutlineShape*> ShapeD;  // Shape9 ... Shape16, the row frames
  PerChannel<QCheckBox*> Chk_Canal;  // Chk_Canal1 ... Chk_Canal8
  PerChannel<QLabel*> LabelCanalD;   // Label1 ... Label8, "Canal n"
  PerChannel<ColorSwatch*> Color_;   // Color_1 ... Color_8
  PerChannel<ItemList*> Cmb_Area;    // Cmb_Area1 ... Cmb_Area8: "I", "Q", "M"
  PerChannel<QSpinBox*> Sp_Byte;     // 0 to 1024
  PerChannel<QSpinBox*> Sp_Bit;      // 0 to 7
  PerChannel<QLineSeries*> Serie_;   // Serie_1 ... Serie_8
  PerChannel<QLabel*> MarcaUno;      // Label25, Label27 ... Label39: "1" level of channel n
  PerChannel<QLabel*> MarcaCero;     // Label26, Label28 ... Label40: "0" level of channel n
  QLabel* Label9 = nullptr;          // headings "Área", "Byte", "Bit"
  QLabel* Label10 = nullptr;
  QLabel* Label11 = nullptr;
  OutlineShape* Shape18 = nullptr;  // frame of the bottom group
  QChart* Graph_D = nullptr;
  QChartView* Graph_DView = nullptr;
  QValueAxis* Graph_DAxisX = nullptr;
  QValueAxis* Graph_DAxisY = nullptr;
  QPushButton* Btn_Iniciar = nullptr;
  QCheckBox* Chk_GuardarD = nullptr;
  ActivityLed* Led_D = nullptr;
  QTimer* Temporizador_D = nullptr;

  // Builds the page's controls on `page`.
  void setupDigitalPage(QWidget* page);
  // Puts each channel's "1" and "0" marks level with its trace's two lines.
  void placeLevelMarks();

 private:
  QWidget* marksStrip_ = nullptr;
};
