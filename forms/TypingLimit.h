#pragma once

#include <QString>
#include <QValidator>

class QLineEdit;

// An edit box's limit on what the user types or pastes, not on text set by code (which may be
// longer, as a hand-edited settings file can hold). QLineEdit's own maximum length would cut
// the text set by code too. A pasted text that does not fit is cut to the limit, as typing it
// character by character would; a box already over the limit takes nothing more. An edit of
// which nothing is left is refused: the box, its caret included, stays as it was and reports
// no change.
class TypingLimit : public QValidator {
  Q_OBJECT

 public:
  // Limits `box`, which owns the limit.
  TypingLimit(int maxLength, QLineEdit* box);

  int maxLength() const { return maxLength_; }
  State validate(QString& input, int& pos) const override;

 private:
  int maxLength_;
  QLineEdit* box_;
  // The box's text as it last stood, typed or set by code.
  mutable QString current_;
};
