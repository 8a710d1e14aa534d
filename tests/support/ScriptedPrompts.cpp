/*
 * Implements the test's Prompts. Every call appends a kind and a text to shown and fires the
 * matching hook if one is set. Questions and dialogs take the front of their own answer queue
 * through next(), which fails the test when that queue is empty. installScriptedPrompts keeps the
 * pointer that scripted() hands out and passes it on to setPrompts; the test main installs a fresh
 * object as each test starts and calls checkAllAsked as it ends.
 */
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDialog>

namespace {

// The next queued answer; none queued fails the test, which then sees nothing (the default
// button, a cancel).
template <class T>
std::optional<T> next(std::deque<std::optional<T>>& queue, const QString& prompt) {
  if (queue.empty()) {
    ADD_FAILURE() << "a prompt came with no answer queued for it: " << prompt.toStdString();
    return std::nullopt;
  }
  const std::optional<T> answer = queue.front();
  queue.pop_front();
  return answer;
}

}  // namespace

void ScriptedPrompts::showMessage(const QString& text) {
  shown.push_back({QStringLiteral("message"), text});
  if (onMessage) onMessage(text);
}

bool ScriptedPrompts::askYesNo(const QString& caption, const QString& text, bool defaultYes) {
  // Caption and text are joined with '|' so that hooks and shown see both, e.g. "Save|Keep
  // changes?".
  const QString asked = caption + QLatin1Char('|') + text;
  shown.push_back({QStringLiteral("question"), asked});
  if (onQuestion) onQuestion(asked);
  // An empty answer, whether queued or missing, gives defaultYes, as pressing Enter would.
  return next(yesNoAnswers, asked).value_or(defaultYes);
}

std::optional<QString> ScriptedPrompts::askSaveFile(const SaveFileRequest& request) {
  shown.push_back({QStringLiteral("save"), request.filter});
  return next(saveAnswers, QStringLiteral("save dialog"));
}

bool ScriptedPrompts::askColor(ColorDialogState& state) {
  shown.push_back({QStringLiteral("color"), state.color.name()});
  const std::optional<QColor> answer = next(colorAnswers, QStringLiteral("colour dialog"));
  // With no colour, state.color stays as it was, as on a cancel.
  if (!answer) return false;
  state.color = *answer;
  return true;
}

void ScriptedPrompts::showError(const QString& text) {
  shown.push_back({QStringLiteral("error"), text});
  if (onError) onError(text);
}

void ScriptedPrompts::runModal(QDialog& dialog) {
  shown.push_back({QStringLiteral("modal"), dialog.objectName()});
  dialog.show();
  // Lets the events that show() posted run before onModal looks at the dialog.
  QCoreApplication::processEvents();
  if (onModal) onModal(dialog);
  dialog.hide();
}

void ScriptedPrompts::checkAllAsked() const {
  if (!yesNoAnswers.empty())
    ADD_FAILURE() << yesNoAnswers.size() << " answer(s) to a question left over: never asked";
  if (!saveAnswers.empty())
    ADD_FAILURE() << saveAnswers.size() << " save dialog answer(s) left over: never asked";
  if (!colorAnswers.empty())
    ADD_FAILURE() << colorAnswers.size() << " colour dialog answer(s) left over: never asked";
}

QStringList ScriptedPrompts::messages() const {
  QStringList out;
  for (const auto& s : shown)
    if (s.kind == QLatin1String("message")) out << s.text;
  return out;
}

QStringList ScriptedPrompts::errors() const {
  QStringList out;
  for (const auto& s : shown)
    if (s.kind == QLatin1String("error")) out << s.text;
  return out;
}

namespace {
ScriptedPrompts* installed = nullptr;
}

ScriptedPrompts& scripted() {
  // Valid only while a non-null pointer is installed, which the test main does for the length of
  // each test.
  return *installed;
}

void installScriptedPrompts(ScriptedPrompts* p) {
  installed = p;
  setPrompts(p);
}
