#include "forms/Ui_frm_configuracion.h"

#include "forms/ButtonGlyphs.h"
#include "forms/GradientPicture.h"
#include "forms/ItemList.h"
#include "forms/OutlineShape.h"
#include "forms/TypingLimit.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

namespace {

const QColor kGray(128, 128, 128);
const QColor kSilver(192, 192, 192);
const QColor kTeal(106, 164, 160);

template <class W>
W* place(W* widget, const char* name, int left, int top, int width, int height) {
  widget->setObjectName(QString::fromLatin1(name));
  widget->setGeometry(left, top, width, height);
  return widget;
}

OutlineShape* shape(QDialog* d, const char* name, const QRect& r, const QColor& color, int width) {
  auto* s = place(new OutlineShape(d), name, r.left(), r.top(), r.width(), r.height());
  s->setPen(color, width);
  return s;
}

QLabel* label(QDialog* d, const char* name, const QString& text, const QRect& r) {
  auto* l = place(new QLabel(text, d), name, r.left(), r.top(), r.width(), r.height());
  // Captions size to their text, so a wider font or a translation is not clipped.
  l->resize(qMax(r.width(), l->sizeHint().width()), r.height());
  return l;
}

void whiteBackground(QLineEdit* box) {
  QPalette palette = box->palette();
  for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    palette.setColor(group, QPalette::Base, Qt::white);
  // The "." boxes are disabled, but their dot belongs to the address.
  palette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
  box->setPalette(palette);
}

// An octet or port box: borderless, centred, empty, typing limited to `maxLength` characters.
QLineEdit* numberBox(QDialog* d, const char* name, const QRect& r, int maxLength) {
  auto* box = place(new QLineEdit(d), name, r.left(), r.top(), r.width(), r.height());
  box->setValidator(new TypingLimit(maxLength, box));
  box->setAlignment(Qt::AlignCenter);
  box->setFrame(false);
  whiteBackground(box);
  return box;
}

// One of the "." boxes between the octets: shows the dot, never takes input or focus.
QLineEdit* dotBox(QDialog* d, const char* name, const QRect& r) {
  auto* box =
      place(new QLineEdit(QStringLiteral("."), d), name, r.left(), r.top(), r.width(), r.height());
  box->setReadOnly(true);
  box->setEnabled(false);
  box->setFocusPolicy(Qt::NoFocus);
  box->setAlignment(Qt::AlignCenter);
  box->setFrame(false);
  whiteBackground(box);
  return box;
}

// Neither button is a default button: Enter presses nothing.
QPushButton* button(QDialog* d, const char* name, const QString& text, const QPixmap& glyph,
                    const QRect& r) {
  auto* b = place(new QPushButton(text, d), name, r.left(), r.top(), r.width(), r.height());
  b->setIcon(QIcon(glyph));
  b->setIconSize(QSize(32, 32));
  b->setCursor(Qt::PointingHandCursor);
  b->setAutoDefault(false);
  b->setDefault(false);
  return b;
}

}  // namespace

void Ui_frm_configuracion::setupConfiguracion(QDialog* dialog) {
  dialog->setObjectName(QStringLiteral("frm_configuracion"));
  dialog->setWindowTitle(tr("Configuración PLC"));
  dialog->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
  dialog->setFixedSize(330, 279);
  QFont font = dialog->font();
  font.setPixelSize(16);
  dialog->setFont(font);

  // Siblings paint in creation order: the frame, the background picture, the labels and the
  // silver outlines first, the windowed controls above them all.
  Shape4 = shape(dialog, "Shape4", QRect(0, 0, 330, 279), kGray, 2);
  Image1 = place(new GradientPicture(kTeal, dialog), "Image1", 0, 0, 330, 279);
  Label3 = label(dialog, "Label3", tr("Driver:"), QRect(19, 28, 46, 21));
  Label1 = label(dialog, "Label1", tr("PLC IP:"), QRect(19, 74, 46, 21));
  Label2 = label(dialog, "Label2", tr("Puerto:"), QRect(19, 114, 49, 21));
  // The status line fills the room between the port row and the buttons, two lines high and
  // wrapping at blanks, so that the longest status text ("Inicialización do adaptador O.K.
  // creando conexión...") is read whole; a one-line text stands where the design has it.
  Lbl_Conexion = place(new QLabel(dialog), "Lbl_Conexion", 19, 139, 288, 51);
  Lbl_Conexion->setAlignment(Qt::AlignCenter);
  Lbl_Conexion->setWordWrap(true);
  Lbl_Conexion->setVisible(false);
  Shape1 = shape(dialog, "Shape1", QRect(103, 72, 212, 25), kSilver, 1);
  Shape2 = shape(dialog, "Shape2", QRect(103, 112, 84, 25), kSilver, 1);
  Shape3 = shape(dialog, "Shape3", QRect(103, 24, 212, 31), kSilver, 1);

  // The windowed controls are made in tab order, which is then also Qt's focus chain for Tab
  // and Shift+Tab (the "." boxes take no focus).
  IP1 = numberBox(dialog, "IP1", QRect(105, 74, 40, 21), 3);
  IP2 = numberBox(dialog, "IP2", QRect(161, 74, 40, 21), 3);
  IP3 = numberBox(dialog, "IP3", QRect(217, 74, 40, 21), 3);
  IP4 = numberBox(dialog, "IP4", QRect(273, 74, 40, 21), 3);
  Ed_Porto = numberBox(dialog, "Ed_Porto", QRect(105, 114, 80, 21), 5);
  Edit3 = dotBox(dialog, "Edit3", QRect(145, 74, 16, 21));
  Edit6 = dotBox(dialog, "Edit6", QRect(257, 74, 16, 21));
  Edit7 = dotBox(dialog, "Edit7", QRect(201, 74, 16, 21));
  Btn_Aceptar =
      button(dialog, "Btn_Aceptar", tr("&Aceptar"), checkGlyph(), QRect(19, 192, 144, 48));
  Btn_Cancelar =
      button(dialog, "Btn_Cancelar", tr("&Cancelar"), crossGlyph(), QRect(163, 192, 144, 48));
  RG_Fabricante = place(new ItemList(dialog), "RG_Fabricante", 105, 25, 208, 29);
  RG_Fabricante->addItems({QStringLiteral("Siemens 1200/1500"), QStringLiteral("Siemens 300")});
  for (int i = 0; i < RG_Fabricante->count(); ++i)
    RG_Fabricante->setItemData(i, QSize(0, 21), Qt::SizeHintRole);
  RG_Fabricante->setItemIndex(-1);

  TabOrder = {IP1,   IP2,   IP3,         IP4,          Ed_Porto,     Edit3,
              Edit6, Edit7, Btn_Aceptar, Btn_Cancelar, RG_Fabricante};
}
