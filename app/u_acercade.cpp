#include "app/u_acercade.h"

#include "ui/EventGuard.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

Tfrm_acercade* frm_acercade = nullptr;

namespace {

QLabel* addLabel(QWidget* parent, const char* name, const QString& text, QRect geometry,
                 int pixelSize = 0, const QColor& color = Qt::black) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(geometry);
  QFont f = label->font();
  if (pixelSize > 0) f.setPixelSize(pixelSize);
  f.setStyleStrategy(QFont::PreferAntialias);
  label->setFont(f);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, color);
  label->setPalette(palette);
  // The font decides the room a text needs; never clip it.
  label->resize(qMax(geometry.width(), label->sizeHint().width()),
                qMax(geometry.height(), label->sizeHint().height()));
  return label;
}

}  // namespace

Tfrm_acercade::Tfrm_acercade(QWidget* parent) : ModalWindow(parent) {
  setObjectName(QStringLiteral("frm_acercade"));
  setWindowTitle(tr("Acerca de..."));
  setWindowFlag(Qt::FramelessWindowHint);
  setFixedSize(429, 260);

  // Created first so that it comes first in the tab order and has the focus on opening.
  BtnPechar = new QPushButton(tr("O.K."), this);
  BtnPechar->setObjectName(QStringLiteral("BtnPechar"));
  BtnPechar->setGeometry(344, 224, 75, 25);
  BtnPechar->setCursor(Qt::PointingHandCursor);
  // Enter on the focused button presses it, as Space does; the window itself keeps ignoring
  // Enter and Escape.
  BtnPechar->setAutoDefault(true);
  onEvent(BtnPechar, &QPushButton::clicked, this, [this] { BtnPecharClick(); });

  Label8 = addLabel(this, "Label8", QStringLiteral("quenteliston"), {40, 16, 290, 65}, 48,
                    QColor(0, 128, 128));
  Label9 = addLabel(this, "Label9", tr("Visor gráfico "), {44, 84, 120, 21}, 16);
  Label1 = addLabel(this, "Label1", QStringLiteral("Drovalisk 1.0"), {40, 136, 200, 15});
  Label2 = addLabel(this, "Label2", tr("Visualización de datos para PLCs"), {40, 160, 260, 15});
  Label5 = addLabel(this, "Label5", tr("Desarrollado por"), {40, 183, 200, 15});
  Label3 = addLabel(this, "Label3", tr("el equipo de quenteliston"), {40, 205, 200, 15}, 0,
                    QColor(0, 0, 255));
  for (QLabel* label : {Label8, Label9, Label1, Label2, Label5, Label3}) label->lower();
  BtnPechar->raise();
  BtnPechar->setFocus();
}

void Tfrm_acercade::BtnPecharClick() {
  close();
}

void Tfrm_acercade::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // Shape1, the grey outline, lies under Image1, the background picture: light grey-teal on
  // the left fading to black on the right, stretched over the whole window, which covers it.
  p.setPen(QPen(QColor(128, 128, 128), 2));
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(1, 1, -1, -1));
  QLinearGradient gradient(0, 0, width(), 0);
  gradient.setColorAt(0.0, QColor(198, 216, 214));
  gradient.setColorAt(1.0, Qt::black);
  p.fillRect(rect(), gradient);
}
