#pragma once

#include "core/Colors.h"

#include <QWidget>

// A channel's colour swatch: a filled rectangle with a black outline. Any mouse button pressed
// on it raises `mouseDown` (the colour picker).
class ColorSwatch : public QWidget {
  Q_OBJECT

 public:
  explicit ColorSwatch(QWidget* parent = nullptr);

  TColor brushColor() const { return brush_; }
  // Setting the colour redraws the swatch and raises no event.
  void setBrushColor(TColor color);

 signals:
  void mouseDown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;

 private:
  TColor brush_ = clWhite;
};
