#include "forms/ValueBox.h"

#include <QFontMetrics>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

// QLineEdit keeps 2 pixels on each side of its text, and centres a text only while the text
// and the one-pixel cursor beside it fit; a few pixels more keep the widest text off the frame.
constexpr int kLineEditMargins = 2 * 2;
constexpr int kCursorRoom = 2;
constexpr int kAir = 6;

}  // namespace

ValueBox::ValueBox(QWidget* parent) : QLineEdit(parent) {
  setAlignment(Qt::AlignCenter);
  QPalette colours = palette();
  colours.setColor(QPalette::Base, Qt::black);
  setPalette(colours);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ValueBox::setText(const QString& text) {
  if (text != this->text()) {
    QLineEdit::setText(text);
    setToolTip(text);
  }
  if (cursorPosition() != 0) setCursorPosition(0);
}

QSize ValueBox::sizeHint() const {
  const QFontMetrics metrics = fontMetrics();
  const int widest = std::max(metrics.horizontalAdvance(QStringLiteral("-2147483648")),
                              metrics.horizontalAdvance(QStringLiteral("4294967295")));
  const QMargins text = textMargins();
  const QSize contents(widest + kCursorRoom + kAir + kLineEditMargins + text.left() + text.right(),
                       QLineEdit::sizeHint().height());
  QStyleOptionFrame option;
  initStyleOption(&option);
  // QLineEdit::sizeHint's height already holds the frame.
  const QSize framed = style()->sizeFromContents(QStyle::CT_LineEdit, &option, contents, this);
  return {framed.width(), contents.height()};
}

QSize ValueBox::minimumSizeHint() const {
  return sizeHint();
}
