// Beside the program's own main and start-up, an observer for the tests that start it as a
// child: once the event loop runs, it writes what the run shows to its standard output,
// one "name=value" a line, and leaves through "&Salir". The settings file is looked for in the
// folder that QUENTELISTON_TEST_FOLDER names, not beside this program.
//
// With QUENTELISTON_TEST_RECORD set to a data file's path, it records instead: it connects to
// the test server on 127.0.0.1 at port QUENTELISTON_TEST_PORT, ticks the eight channels of the
// digital page and starts the page with "Guardar datos" ticked, the save dialog answered with
// that path. Each error box's text is reported as "error=..."; after QUENTELISTON_TEST_TICKS
// ticks of the page (run 1 ms apart) it reports them and leaves through "&Salir".
#include "app/U_Principal.h"
#include "connection/u_configuracion.h"
#include "core/SettingsPath.h"
#include "forms/ItemList.h"
#include "ui/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <utility>

namespace {

void report(const char* name, const QString& value) {
  std::printf("%s=%s\n", name, value.toUtf8().constData());
  std::fflush(stdout);
}

QString yesNo(bool value) {
  return value ? QStringLiteral("yes") : QStringLiteral("no");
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
  Frm_Principal->Mnu_Salir->trigger();
  return true;
}

// The prompts of a recording run, answered without a person: the connection dialog gets the
// test server's address, the save dialog the data file, a question its default.
class RecordingPrompts final : public Prompts {
 public:
  RecordingPrompts(QString dataPath, QString port)
      : dataPath_(std::move(dataPath)), port_(std::move(port)) {}

  void showMessage(const QString& text) override { report("message", text); }
  bool askYesNo(const QString&, const QString&, bool defaultYes) override { return defaultYes; }
  std::optional<QString> askSaveFile(const SaveFileRequest&) override { return dataPath_; }
  bool askColor(ColorDialogState&) override { return false; }
  void showError(const QString& text) override { report("error", text); }
  void runModal(QDialog& dialog) override {
    // Shown first: its show handler fills the boxes from the settings.
    dialog.show();
    if (&dialog == frm_configuracion) {
      QLineEdit* boxes[] = {frm_configuracion->ui().IP1, frm_configuracion->ui().IP2,
                            frm_configuracion->ui().IP3, frm_configuracion->ui().IP4};
      const char* octets[] = {"127", "0", "0", "1"};
      for (int i = 0; i < 4; ++i) boxes[i]->setText(QString::fromLatin1(octets[i]));
      frm_configuracion->ui().RG_Fabricante->setItemIndex(0);
      frm_configuracion->ui().Ed_Porto->setText(port_);
      frm_configuracion->ui().Btn_Aceptar->click();
    }
    dialog.hide();
  }

 private:
  QString dataPath_;
  QString port_;
};

// Connects and starts the digital page recording; false while the main window is not up yet.
bool startRecordingOnceShown(Prompts& answers) {
  if (Frm_Principal == nullptr || !Frm_Principal->isVisible()) return false;
  TFrm_Principal& f = *Frm_Principal;
  setPrompts(&answers);
  f.Mnu_Comunica->trigger();
  report("connected", yesNo(f.plcConnected()));
  f.PageControl1->setCurrentWidget(f.Tab_Dixital);
  for (int n = 1; n <= kChannels; ++n) f.paginaD().ui().Chk_Canal(n)->setChecked(true);
  f.paginaD().ui().Chk_GuardarD->setChecked(true);
  f.paginaD().ui().Temporizador_D->setInterval(1);
  f.paginaD().ui().Btn_Iniciar->click();
  return true;
}

// Leaves after `ticks` ticks of the digital page; false until then.
bool leaveAfterTicks(int64_t ticks) {
  TFrm_Principal& f = *Frm_Principal;
  if (f.paginaD().contador() < ticks) return false;
  report("ticks", QString::number(f.paginaD().contador()));
  report("recording", yesNo(f.paginaD().recordingFlag()));
  f.Mnu_Salir->trigger();
  return true;
}

void observe() {
  const QString folder = qEnvironmentVariable("QUENTELISTON_TEST_FOLDER");
  if (!folder.isEmpty()) setExecutablePathOverride(folder + QStringLiteral("/quenteliston"));
  const QString dataPath = qEnvironmentVariable("QUENTELISTON_TEST_RECORD");
  // Its ticks come once the event loop runs.
  auto* poll = new QTimer(QCoreApplication::instance());
  if (dataPath.isEmpty()) {
    QObject::connect(poll, &QTimer::timeout, poll, [poll] {
      if (reportOnceShown()) poll->stop();
    });
  } else {
    static RecordingPrompts answers(dataPath, qEnvironmentVariable("QUENTELISTON_TEST_PORT"));
    const int64_t ticks = qEnvironmentVariableIntValue("QUENTELISTON_TEST_TICKS");
    QObject::connect(poll, &QTimer::timeout, poll, [poll, started = false, ticks]() mutable {
      if (!started)
        started = startRecordingOnceShown(answers);
      else if (leaveAfterTicks(ticks))
        poll->stop();
    });
  }
  poll->start(10);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(observe)
