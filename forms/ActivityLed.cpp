/*
 * Paints a rounded rectangle from the public colour fields, on or off by the stored state, with
 * the disabled colours taking over both.
 */
#include "forms/ActivityLed.h"

#include <QPainter>

ActivityLed::ActivityLed(QWidget* parent) : QWidget(parent) {
  setFixedSize(11, 21);
  setFocusPolicy(Qt::NoFocus);
}

void ActivityLed::setLedValue(bool on) {
  // An unchanged value skips the repaint.
  if (on_ == on) return;
  on_ = on;
  update();
}

void ActivityLed::paintEvent(QPaintEvent*) {
  TColor fill = on_ ? ledColorOn : ledColorOff;
  TColor outline = on_ ? shapeLedColorOn : shapeLedColorOff;
  if (!isEnabled()) {
    fill = ledColorDisabled;
    outline = shapeLedColorDisabled;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(toQColor(outline), 1));
  p.setBrush(toQColor(fill));
  // The half-pixel inset keeps the 1-pixel antialiased outline inside the widget.
  p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}
