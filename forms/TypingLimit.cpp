#include "forms/TypingLimit.h"

#include <QLineEdit>

TypingLimit::TypingLimit(int maxLength, QLineEdit* box)
    : QValidator(box), maxLength_(maxLength), box_(box), current_(box->text()) {}

// Called for every change of the box's text with the text it would have; `pos` is the caret,
// which after typing or pasting stands right after the inserted characters. The box counts as
// modified only for the user's edits: setting its text by code clears that mark first.
QValidator::State TypingLimit::validate(QString& input, int& pos) const {
  // Within the limit; text set by code, taken as it is (Qt would keep it as Invalid too, but
  // then let every later edit through: it refuses an edit only after a valid text); or a text
  // over the limit being shortened.
  if (input.size() <= maxLength_ || !box_->isModified() || input.size() <= current_.size()) {
    current_ = input;
    return Acceptable;
  }
  // Unless the box was over the limit already, what stood there before (less any selection
  // replaced) fits, so the inserted characters account for the excess: the last of them are
  // dropped. A refused edit leaves the box as it was: Qt undoes it, caret included, and
  // reports no change (an accepted text, even the same one, would count as a change).
  const qsizetype excess = input.size() - maxLength_;
  if (current_.size() > maxLength_ || pos < excess) return Invalid;
  QString kept = input;
  kept.remove(pos - excess, excess);
  if (kept == current_) return Invalid;
  input = kept;
  pos -= static_cast<int>(excess);
  current_ = input;
  return Acceptable;
}
