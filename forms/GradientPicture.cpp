/*
 * Fills the widget with one colour fading left to right, from the colour itself to a fully
 * transparent copy of it; clicks and focus pass it by.
 */
#include "forms/GradientPicture.h"

#include <QLinearGradient>
#include <QPainter>

GradientPicture::GradientPicture(const QColor& color, QWidget* parent)
    : QWidget(parent), color_(color) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void GradientPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  QLinearGradient gradient(0, 0, width(), 0);
  QColor clear = color_;
  clear.setAlpha(0);
  gradient.setColorAt(0, color_);
  gradient.setColorAt(1, clear);
  painter.fillRect(rect(), gradient);
}
