/*
 * A clickable colour rectangle: setBrushColor stores the colour and repaints, and any mouse press
 * emits mouseDown.
 */
#include "forms/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
  setCursor(Qt::PointingHandCursor);
  setFixedSize(52, 15);
  setFocusPolicy(Qt::NoFocus);
}

void ColorSwatch::setBrushColor(TColor color) {
  brush_ = color;
  update();
}

void ColorSwatch::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(Qt::black);
  p.setBrush(toQColor(brush_));
  // Shrinking by one keeps the right and bottom edges of the outline inside the widget.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSwatch::mousePressEvent(QMouseEvent* event) {
  // Accepting keeps the press from reaching the parent widget.
  event->accept();
  emit mouseDown();
}
