#pragma once

#include <QLineEdit>
#include <QSize>
#include <QString>

class QEvent;
class QResizeEvent;

// A channel's value box: black background, centred text, wide enough for the widest 32-bit
// value in its current font. A number text too long for the box is shortened to fit with its
// magnitude kept (a Real's mantissa cut, its exponent kept); the whole text is the box's
// tooltip. Whatever the box shows, it shows from its first character.
class ValueBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit ValueBox(QWidget* parent = nullptr);

  // Hides QLineEdit::setText, so that every text set through a value box is fitted and shows
  // its start. The same text again costs no fitting: the sampling sets every box at every tick.
  void setText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QString fitted(const QString& text) const;
  // Fits the whole text again to the box's new size or font.
  void refit();

  QString whole_;  // as set
  QString shown_;  // as fitted
};
