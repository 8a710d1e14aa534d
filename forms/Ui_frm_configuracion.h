#pragma once

#include <QCoreApplication>
#include <QList>

class GradientPicture;
class ItemList;
class OutlineShape;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The connection dialog's window: driver box, the address row (four octet boxes with three "."
// boxes between them), the port box, the status line and the two buttons, at fixed positions
// on a 330 x 279 client area. Every widget carries its name as object name.
struct Ui_frm_configuracion {
  Q_DECLARE_TR_FUNCTIONS(Ui_frm_configuracion)

 public:
  OutlineShape* Shape4 = nullptr;  // the dialog's frame
  GradientPicture* Image1 = nullptr;
  QLabel* Label3 = nullptr;  // "Driver:"
  ItemList* RG_Fabricante = nullptr;
  OutlineShape* Shape3 = nullptr;
  QLabel* Label1 = nullptr;  // "PLC IP:"
  QLineEdit* IP1 = nullptr;
  QLineEdit* Edit3 = nullptr;
  QLineEdit* IP2 = nullptr;
  QLineEdit* Edit7 = nullptr;
  QLineEdit* IP3 = nullptr;
  QLineEdit* Edit6 = nullptr;
  QLineEdit* IP4 = nullptr;
  OutlineShape* Shape1 = nullptr;
  QLabel* Label2 = nullptr;  // "Puerto:"
  QLineEdit* Ed_Porto = nullptr;
  OutlineShape* Shape2 = nullptr;
  QLabel* Lbl_Conexion = nullptr;  // status line
  QPushButton* Btn_Aceptar = nullptr;
  QPushButton* Btn_Cancelar = nullptr;

  // The windowed controls in tab order (0 to 10), focusable or not.
  QList<QWidget*> TabOrder;

  // Builds the window's controls on `dialog`.
  void setupConfiguracion(QDialog* dialog);
};
