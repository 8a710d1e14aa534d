#pragma once

#include <QColor>
#include <QWidget>

// A rectangle outline without fill drawn over its siblings below it; it takes no input.
class OutlineShape : public QWidget {
  Q_OBJECT

 public:
  explicit OutlineShape(QWidget* parent = nullptr);

  void setPen(const QColor& color, int width);
  QColor penColor() const { return color_; }
  int penWidth() const { return width_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_ = Qt::black;
  int width_ = 1;
};
