#include "forms/OutlineShape.h"

#include <QPainter>
#include <QPen>

OutlineShape::OutlineShape(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void OutlineShape::setPen(const QColor& color, int width) {
  color_ = color;
  width_ = width;
  update();
}

void OutlineShape::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QPen pen(color_, width_);
  pen.setJoinStyle(Qt::MiterJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  // The pen lies inside the shape's bounds, as the outline of a filled shape would.
  const qreal inset = width_ / 2.0;
  painter.drawRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset));
}
