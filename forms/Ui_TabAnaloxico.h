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
class ValueBox;

// The page "Analógico": eight channel rows (trace switch, swatch, type, area, data-block
// number, address, value box), the bottom group with the Y limits and the chart with its
// eight traces. Every widget carries its name as object name.
struct Ui_TabAnaloxico {
  Q_DECLARE_TR_FUNCTIONS(Ui_TabAnaloxico)

 public:
  PerChannel<OutlineShape*> ShapeA;   // Shape1 ... Shape8, the row frames
  PerChannel<QCheckBox*> Chk_CanalA;  // Chk_Canal1A ... Chk_Canal8A
  PerChannel<QLabel*> LabelCanalA;    // Label12, Label15 ... Label21, "Canal n"
  PerChannel<ColorSwatch*> Color_A;   // Color_1A ... Color_8A
  PerChannel<ItemList*> Cmb_Tipo;     // Cmb_Tipo1 ... Cmb_Tipo8: "Byte" ... "USInt"
  PerChannel<ItemList*> Cmb_AreaA;    // Cmb_AreaA1 ... Cmb_AreaA8: "DB", "I", "Q", "M"
  PerChannel<QSpinBox*> Sp_NumA;      // 0 to 100
  PerChannel<QSpinBox*> Sp_DirA;      // 0 to 1024
  PerChannel<ValueBox*> Ed_Dato;      // value boxes
  PerChannel<QLineSeries*> Serie_A;   // Serie_1A ... Serie_8A
  QLabel* Label13 = nullptr;          // headings "Tipo", "Área", "Nº", "Direc.", "Valor"
  QLabel* Label14 = nullptr;
  QLabel* Lb_Numero = nullptr;
  QLabel* Lb_Direc = nullptr;
  QLabel* Lb_Valor = nullptr;
  OutlineShape* Shape17 = nullptr;  // frame of the bottom group
  QLabel* Label22 = nullptr;        // "Y Axis", "L", "H"
  QLabel* Label23 = nullptr;
  QLabel* Label24 = nullptr;
  QChart* Graph_A = nullptr;
  QChartView* Graph_AView = nullptr;
  QValueAxis* Graph_AAxisX = nullptr;
  QValueAxis* Graph_AAxisY = nullptr;  // the left axis, moved by the Y limits
  QSpinBox* Sp_L = nullptr;
  QSpinBox* Sp_H = nullptr;
  QPushButton* Btn_IniciarA = nullptr;
  QCheckBox* Chk_GuardarA = nullptr;
  ActivityLed* Led_A = nullptr;
  QTimer* Temporizador_A = nullptr;

  void setupAnalogPage(QWidget* page);
};
