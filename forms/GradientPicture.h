#pragma once

#include <QColor>
#include <QWidget>

// A background picture: a horizontal gradient of one colour, opaque at the left edge and fully
// transparent at the right edge, stretched over the widget. It takes no input.
class GradientPicture : public QWidget {
  Q_OBJECT

 public:
  explicit GradientPicture(const QColor& color, QWidget* parent = nullptr);

  QColor color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QColor color_;
};
