#pragma once

#include <QValidator>

// An edit box's limit on what the user types or pastes, not on text set by code (which may be
// longer, as a hand-edited settings file can hold). QLineEdit's own maximum length would cut
// the text set by code too.
class TypingLimit : public QValidator {
  Q_OBJECT

 public:
  explicit TypingLimit(int maxLength, QObject* parent = nullptr);

  int maxLength() const { return maxLength_; }
  State validate(QString& input, int& pos) const override;

 private:
  int maxLength_;
};
