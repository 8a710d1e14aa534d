#pragma once

#include <QLineEdit>
#include <QSize>
#include <QString>

// A channel's value box: black background, centred text, wide enough for the widest 32-bit
// value in its current font. A text set by code shows from its first character, so a value too
// long for the box keeps its sign and leading digits in view (QLineEdit would scroll to the
// cursor at its end); the whole text is the box's tooltip.
class ValueBox : public QLineEdit {
  Q_OBJECT

 public:
  explicit ValueBox(QWidget* parent = nullptr);

  // Hides QLineEdit::setText, so that every text set through a value box shows its start. The
  // same text again changes nothing but the cursor: the sampling sets every box at every tick.
  void setText(const QString& text);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
};
