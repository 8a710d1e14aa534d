#include "forms/ActivityLed.h"

#include <QPainter>

ActivityLed::ActivityLed(QWidget* parent) : QWidget(parent) { setFixedSize(11, 21); }

void ActivityLed::setLedValue(bool on) {
  if (on_ == on) return;
  on_ = on;
  update();
}

void ActivityLed::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(toQColor(on_ ? shapeLedColorOn : shapeLedColorOff));
  p.setBrush(toQColor(on_ ? ledColorOn : ledColorOff));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}
