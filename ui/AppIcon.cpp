/*
 * Paints the icon into a transparent square pixmap with every coordinate a fraction of the side s,
 * so one drawing scales to 16, 24, 32 and 48 pixels, and gathers the pixmaps into one QIcon.
 */
#include "ui/AppIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawIcon(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  const qreal s = size;
  // The inset of half a pixel, with the size reduced by one, puts the rectangle's edges on pixel
  // centres so the outline is not cut at the border.
  const QRectF screen(0.5, 0.5, s - 1, s - 1);
  p.setPen(QPen(QColor(0, 128, 128), s / 16.0));
  p.setBrush(QColor(16, 16, 16));
  p.drawRoundedRect(screen, s / 8.0, s / 8.0);

  // Grid of the trend screen.
  p.setPen(QPen(QColor(42, 42, 42), 1));
  for (int i = 1; i < 4; ++i) {
    // i from 1 to 3 gives lines at a quarter, a half and three quarters of s, kept between 0.12
    // and 0.88 to stay inside the rounded frame; at 32 pixels they sit at 8, 16 and 24.
    p.drawLine(QPointF(s * i / 4, s * 0.12), QPointF(s * i / 4, s * 0.88));
    p.drawLine(QPointF(s * 0.12, s * i / 4), QPointF(s * 0.88, s * i / 4));
  }

  // A digital trace and an analog one.
  p.setPen(QPen(QColor(255, 255, 0), qMax(1.0, s / 16.0)));
  QPainterPath digital;
  digital.moveTo(s * 0.15, s * 0.35);
  digital.lineTo(s * 0.35, s * 0.35);
  digital.lineTo(s * 0.35, s * 0.2);
  digital.lineTo(s * 0.6, s * 0.2);
  digital.lineTo(s * 0.6, s * 0.35);
  digital.lineTo(s * 0.85, s * 0.35);
  p.drawPath(digital);

  p.setPen(QPen(QColor(0, 255, 0), qMax(1.0, s / 12.0)));
  QPainterPath analog;
  analog.moveTo(s * 0.15, s * 0.78);
  analog.cubicTo(s * 0.35, s * 0.4, s * 0.5, s * 0.95, s * 0.85, s * 0.5);
  p.drawPath(analog);
  return pixmap;
}

}  // namespace

QIcon appIcon() {
  QIcon icon;
  for (int size : {16, 24, 32, 48}) icon.addPixmap(drawIcon(size));
  return icon;
}
