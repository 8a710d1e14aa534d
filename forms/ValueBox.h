#pragma once

#include <QLineEdit>
#include <QSize>
#include <QString>

class QEvent;
class QResizeEvent;

// A channel's value box: black background, centred text, wide enough for the widest 32-bit
// value in its current font. A number text too long for the box is shortened to fit with its
// magnitude kept (a Real's mantissa cut, its exponent kept); the whole text is the box's
// tooltip. Whatever the box shows, it shows from its first character. This holds for every
// text set by code, however QLineEdit::setText or clear is reached; what the user types stays
// as typed until code sets a text again.
class ValueBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit ValueBox(QWidget* parent = nullptr);

  // The sampling's way in, at every tick: as QLineEdit::setText, but the same text again costs
  // no fitting and no repaint, where QLineEdit::setText would put the cursor at its end.
  void setValueText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // A text set by code through QLineEdit, which has already put it in: fitted likewise.
  void textSet(const QString& text);
  QString fitted(const QString& text) const;
  // Fits the whole text again to the box's new size or font.
  void refit();
  void showText(const QString& text);

  QString whole_;         // as set
  QString shown_;         // as fitted
  bool edited_ = false;   // the change being reported is the user's
  bool showing_ = false;  // the change being reported is the fitted text going in
};
