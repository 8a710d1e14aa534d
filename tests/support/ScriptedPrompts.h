#pragma once

#include "ui/Prompts.h"

#include <QStringList>
#include <deque>
#include <functional>

// Prompts that answer as a test told them and record what was shown. Installed by the test
// main for every test. A prompt that asks (a question, the save or the colour dialog) takes the
// next answer queued for it; one that comes with none queued fails the test, and so does an
// answer still queued when the test ends: a scenario that stops asking cannot pass.
class ScriptedPrompts final : public Prompts {
 public:
  struct Shown {
    QString kind;  // "message", "question", "save", "color", "error", "modal"
    QString text;
  };

  void showMessage(const QString& text) override;
  bool askYesNo(const QString& caption, const QString& text, bool defaultYes) override;
  std::optional<QString> askSaveFile(const SaveFileRequest& request) override;
  bool askColor(ColorDialogState& state) override;
  void showError(const QString& text) override;
  void runModal(QDialog& dialog) override;

  // Answers, taken in order: Yes or No, or nothing for the default button (Enter); a path, or
  // nothing to cancel; a colour, or nothing to cancel.
  std::deque<std::optional<bool>> yesNoAnswers;
  std::deque<std::optional<QString>> saveAnswers;
  std::deque<std::optional<QColor>> colorAnswers;
  // Runs while a modal window is "open" (shown, not yet closed); the window is closed after.
  // Without one, runModal shows the window, lets events run once and closes it.
  std::function<void(QDialog&)> onModal;
  // Called for every one-text message, every question and every error box, while it is "open".
  std::function<void(const QString&)> onMessage;
  std::function<void(const QString&)> onQuestion;
  std::function<void(const QString&)> onError;

  std::vector<Shown> shown;
  QStringList messages() const;  // texts of the one-text message boxes, in order
  QStringList errors() const;    // texts of the error boxes, in order
  void clear() { shown.clear(); }

  // Fails the running test for every answer still queued; the test main calls it as each test
  // ends.
  void checkAllAsked() const;
};

// The prompts installed for the running test.
ScriptedPrompts& scripted();
