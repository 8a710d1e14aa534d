#include "forms/ValueBox.h"

#include "core/NumberText.h"
#include "forms/TextStart.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <utility>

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
  // QLineEdit::setText is no virtual: its change is the one hook for every way of setting a
  // text. Qt reports a user's edit as edited just before it reports the change.
  connect(this, &QLineEdit::textEdited, this, [this] { edited_ = true; });
  connect(this, &QLineEdit::textChanged, this, &ValueBox::textSet);
}

void ValueBox::textSet(const QString& text) {
  if (std::exchange(edited_, false) || showing_) return;
  setValueText(text);
}

void ValueBox::setValueText(const QString& text) {
  if (text != whole_) {
    whole_ = text;
    shown_ = fitted(text);
    setToolTip(text);
  }
  // Also puts back what the user may have typed over.
  showText(shown_);
}

void ValueBox::showText(const QString& text) {
  if (this->text() != text) {
    showing_ = true;
    QLineEdit::setText(text);
    showing_ = false;
  }
  showFromStart(*this);
}

QString ValueBox::fitted(const QString& text) const {
  QStyleOptionFrame option;
  initStyleOption(&option);
  const QRect contents = style()
                             ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                             .marginsRemoved(textMargins());
  const int room = contents.width() - kLineEditMargins;
  const QFontMetrics metrics = fontMetrics();
  return fittedNumberText(text, [&](const QString& candidate) {
    return metrics.horizontalAdvance(candidate) + kCursorRoom <= room;
  });
}

void ValueBox::refit() {
  const QString now = fitted(whole_);
  if (now == shown_) return;
  const bool showing = text() == shown_;
  shown_ = now;
  if (showing) showText(shown_);
}

void ValueBox::resizeEvent(QResizeEvent* event) {
  QLineEdit::resizeEvent(event);
  refit();
}

void ValueBox::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) refit();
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
