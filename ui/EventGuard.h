#pragma once

#include <QApplication>
#include <QObject>
#include <functional>

// The one guard around every event handler: an exception ends the handler at that point and
// its text is shown in the modal error box (Prompts::showError). No exception crosses the Qt
// event loop.
void runGuarded(const std::function<void()>& handler) noexcept;

// Connects a signal to a handler that takes no arguments, through the guard.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection onEvent(Sender* sender, Signal signal, QObject* context, Handler handler) {
  return QObject::connect(sender, signal, context,
                          [handler = std::move(handler)]() { runGuarded(handler); });
}

// Backstop for event overrides (show, timer, paint...): whatever escapes them is reported by
// the same guard instead of unwinding through Qt.
class GuardedApplication : public QApplication {
 public:
  GuardedApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};
