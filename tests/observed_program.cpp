// Beside the program's own main and start-up, an observer for the tests that start it as a
// child: once the event loop runs, it writes what the run shows to its standard output,
// one "name=value" a line, and leaves through "&Salir". The settings file is looked for in the
// folder that QUENTELISTON_TEST_FOLDER names, not beside this program.
#include "app/U_Principal.h"
#include "core/SettingsPath.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <cstdio>

namespace {

void report(const char* name, const QString& value) {
  std::printf("%s=%s\n", name, value.toUtf8().constData());
}

// False while the main window is not up yet.
bool reportOnceShown() {
  if (Frm_Principal == nullptr || !Frm_Principal->isVisible()) return false;
  report("title", Frm_Principal->windowTitle());
  report("menu", Frm_Principal->menuBar()->actions().value(0)->text());
  report("ids", qtTrId("u_configuracion.rsconexincorre"));
  const QMessageBox box(QMessageBox::Question, QString(), QString(),
                        QMessageBox::Yes | QMessageBox::No);
  report("yes", box.button(QMessageBox::Yes)->text());
  struct sigaction now {};
  sigaction(SIGXFSZ, nullptr, &now);
  report("SIGXFSZ",
         now.sa_handler == SIG_IGN ? QStringLiteral("ignored") : QStringLiteral("not ignored"));
  std::fflush(stdout);
  Frm_Principal->Mnu_Salir->trigger();
  return true;
}

void observe() {
  const QString folder = qEnvironmentVariable("QUENTELISTON_TEST_FOLDER");
  if (!folder.isEmpty()) setExecutablePathOverride(folder + QStringLiteral("/quenteliston"));
  // Its ticks come once the event loop runs.
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, poll, [poll] {
    if (reportOnceShown()) poll->stop();
  });
  poll->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(observe)
