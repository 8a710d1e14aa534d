/*
 * Draws the two 32-pixel button glyphs on transparent pixmaps. circleGlyph paints the shared disc
 * with its darker rim and strokes the mark; each glyph only supplies its fill colour and its white
 * path.
 */
#include "forms/ButtonGlyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 32;

// A filled circle in `fill` with a darker rim, and `mark` stroked over it in white.
QPixmap circleGlyph(const QColor& fill, const QPainterPath& mark) {
  QPixmap pixmap(kSize, kSize);
  // Leaves the corners outside the circle transparent.
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(fill.darker(140), 1.5));
  painter.setBrush(fill);
  // The 1.5 inset keeps the 1.5-wide rim inside the pixmap.
  painter.drawEllipse(QRectF(1.5, 1.5, kSize - 3, kSize - 3));
  QPen pen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(mark);
  return pixmap;
}

}  // namespace

QPixmap checkGlyph() {
  QPainterPath mark;
  mark.moveTo(9, 17);
  mark.lineTo(14, 22);
  mark.lineTo(23, 11);
  return circleGlyph(QColor(0x2E, 0xA0, 0x43), mark);
}

QPixmap crossGlyph() {
  QPainterPath mark;
  mark.moveTo(11, 11);
  mark.lineTo(21, 21);
  // moveTo starts the second stroke of the cross without joining it to the first.
  mark.moveTo(21, 11);
  mark.lineTo(11, 21);
  return circleGlyph(QColor(0xD3, 0x2F, 0x2F), mark);
}
