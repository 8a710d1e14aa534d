#include "forms/TypingLimit.h"

TypingLimit::TypingLimit(int maxLength, QObject* parent)
    : QValidator(parent), maxLength_(maxLength) {}

QValidator::State TypingLimit::validate(QString& input, int&) const {
  return input.size() <= maxLength_ ? Acceptable : Invalid;
}
