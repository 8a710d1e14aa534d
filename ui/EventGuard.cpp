#include "ui/EventGuard.h"

#include "ui/Prompts.h"

#include <exception>

namespace {

void report(const QString& text) noexcept {
  try {
    prompts().showError(text);
  } catch (...) {
    // The error box itself failed; there is nothing left to tell the user with.
  }
}

}  // namespace

void runGuarded(const std::function<void()>& handler) noexcept {
  try {
    handler();
  } catch (const std::exception& e) {
    report(QString::fromUtf8(e.what()));
  } catch (...) {
    report(QStringLiteral("Unknown error"));
  }
}

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
  bool handled = false;
  runGuarded([&] { handled = QApplication::notify(receiver, event); });
  return handled;
}
