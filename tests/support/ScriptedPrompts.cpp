#include "tests/support/ScriptedPrompts.h"

#include <QCoreApplication>
#include <QDialog>

void ScriptedPrompts::showMessage(const QString& text) {
  shown.push_back({QStringLiteral("message"), text});
  if (onMessage) onMessage(text);
}

bool ScriptedPrompts::askYesNo(const QString& caption, const QString& text, bool defaultYes) {
  shown.push_back({QStringLiteral("question"), caption + QLatin1Char('|') + text});
  if (yesNoAnswers.empty()) return defaultYes;
  const bool answer = yesNoAnswers.front();
  yesNoAnswers.pop_front();
  return answer;
}

std::optional<QString> ScriptedPrompts::askSaveFile(const SaveFileRequest& request) {
  shown.push_back({QStringLiteral("save"), request.filter});
  if (saveAnswers.empty()) return std::nullopt;
  const bool chosen = saveAnswers.front().has_value();
  const QString path = chosen ? *saveAnswers.front() : QString();
  saveAnswers.pop_front();
  if (!chosen) return std::nullopt;
  return path;
}

bool ScriptedPrompts::askColor(ColorDialogState& state) {
  shown.push_back({QStringLiteral("color"), state.color.name()});
  if (colorAnswers.empty()) return false;
  const auto answer = colorAnswers.front();
  colorAnswers.pop_front();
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
  QCoreApplication::processEvents();
  if (onModal) onModal(dialog);
  dialog.hide();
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
  return *installed;
}

void installScriptedPrompts(ScriptedPrompts* p) {
  installed = p;
  setPrompts(p);
}
