// The sampling of the real main window, measured; prints figures, asserts nothing.
//
//   sampling_ui_bench                 a tick's own work, and the memory over 100 000 ticks
//   sampling_ui_bench --short         the same over a tenth of the ticks for the tick's work and
//                                     5000 ticks for the memory: a quick check that it runs
//   sampling_ui_bench --cpu S PORT    the process's CPU while both pages sample the S7 server at
//                                     127.0.0.1:PORT for S seconds, all sixteen traces shown
//
// Anything the program reports on the way (a lost link, a data file it cannot write) means the
// figures are not what they claim: the run then says so and exits non-zero.
//
// A tick's own work is everything but the network: the channels name no area, so nothing is
// read, and the tick decodes, appends and trims, blinks, writes its data line and updates the
// chart. Run it on the platform to measure (offscreen, or an X server for the real drawing).
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "bench/BenchMain.h"
#include "core/SettingsPath.h"
#include "forms/ItemList.h"
#include "s7/PlcLink.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"

#include <sys/resource.h>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

namespace {

constexpr int kTickMs = 100;

double cpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Resident set size in KiB, from /proc.
long rssKiB() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

bool connectTo(TFrm_Principal& f, uint16_t port) {
  f.setConnected(f.link().connect("127.0.0.1", port, 0) == PlcLink::ConnectResult::Connected);
  return f.plcConnected();
}

// Every channel ticked; `read` decides whether the channels name an area (and so are read).
void setUpChannels(TFrm_Principal& f, bool read) {
  for (int n = 1; n <= kChannels; ++n) {
    f.paginaD().ui().Cmb_Area(n)->setItemIndex(read ? 0 : -1);
    f.paginaD().ui().Sp_Byte(n)->setValue(n - 1);
    f.paginaD().ui().Sp_Bit(n)->setValue(n - 1);
    f.paginaD().ui().Chk_Canal(n)->setChecked(true);
    f.paginaA().ui().Cmb_AreaA(n)->setItemIndex(read ? 0 : -1);
    f.paginaA().ui().Sp_NumA(n)->setValue(1);
    f.paginaA().ui().Sp_DirA(n)->setValue(0);
    f.paginaA().ui().Cmb_Tipo(n)->setItemIndex(n == 4 ? 3 : 2);  // Int, and one Real
    f.paginaA().Cmb_TipoSelect(n);
    f.paginaA().ui().Chk_CanalA(n)->setChecked(true);
  }
}

// The prompts of the whole run, so that nothing waits for a person: a recording Start gets the
// data file and Yes to emptying it; the first message or error is kept and ends the run.
class BenchPrompts : public Prompts {
 public:
  BenchPrompts() { setPrompts(this); }
  ~BenchPrompts() override { setPrompts(nullptr); }
  BenchPrompts(const BenchPrompts&) = delete;
  BenchPrompts& operator=(const BenchPrompts&) = delete;

  void setDataFile(QString path) { path_ = std::move(path); }
  // Throws, with the first report's text, once the program reported anything.
  void check() const {
    if (!report_.isEmpty())
      throw std::runtime_error("the program reported: " + report_.toStdString());
  }

  void showMessage(const QString& text) override { keep(text); }
  bool askYesNo(const QString&, const QString&, bool) override { return true; }
  std::optional<QString> askSaveFile(const SaveFileRequest&) override { return path_; }
  bool askColor(ColorDialogState&) override { return false; }
  void showError(const QString& text) override { keep(text); }
  void runModal(QDialog&) override {}

 private:
  void keep(const QString& text) {
    if (report_.isEmpty()) report_ = text;
  }
  QString path_;
  QString report_;
};

// Both pages record to `path`, as a Start with "Guardar datos" ticked makes them; their timers
// are left off.
void startRecording(TFrm_Principal& f, BenchPrompts& answers, const QString& path) {
  answers.setDataFile(path);
  for (SamplingPage* page :
       {static_cast<SamplingPage*>(&f.paginaD()), static_cast<SamplingPage*>(&f.paginaA())}) {
    page->setRecordingFlag(true);
    page->Btn_IniciarClick();
    page->Tab_Exit();
  }
  answers.check();
}

// Our S7 test server as a process of its own (from beside this program), so that what it keeps
// is not counted here; its port, or 0.
uint16_t startServer(QProcess& server) {
  server.start(QCoreApplication::applicationDirPath() + QStringLiteral("/s7testserver"),
               {QStringLiteral("0"), QStringLiteral("zero")});
  if (!server.waitForReadyRead(10'000)) return 0;
  const QByteArray line = server.readLine().trimmed();  // "S7 test server on 127.0.0.1:N ..."
  const qsizetype colon = line.indexOf(':');
  return colon < 0 ? 0 : static_cast<uint16_t>(line.mid(colon + 1).split(' ').value(0).toUInt());
}

// The ticks of each run; --short takes the quick ones.
struct Ticks {
  int perPage;  // for a tick's own work, per page
  int longRun;  // for the memory, of both pages
};
constexpr Ticks kFullRun{3000, 100'000};
constexpr Ticks kShortRun{300, 5000};

int ownWork(BenchPrompts& answers, Ticks ticks) {
  QProcess serverProcess;
  const uint16_t port = startServer(serverProcess);
  ProgramWindows windows;
  TFrm_Principal& f = windows.principal();
  f.show();
  if (port == 0 || !connectTo(f, port))
    throw std::runtime_error("no connection to the test server");
  QTemporaryDir dir;
  setUpChannels(f, false);
  startRecording(f, answers, dir.filePath(QStringLiteral("datos.csv")));

  // Fill the window first, so every tick trims.
  for (int i = 0; i < 300; ++i) {
    f.paginaD().Temporizador_Timer();
    f.paginaA().Temporizador_Timer();
  }
  // Per page, then both: only the chart on the screen (the analog page's) is drawn.
  const auto perTickUs = [&](SamplingPage& page) {
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < ticks.perPage; ++i) page.Temporizador_Timer();
    return static_cast<double>(clock.nsecsElapsed()) / 1e3 / ticks.perPage;
  };
  const double digital = perTickUs(f.paginaD());
  const double analog = perTickUs(f.paginaA());
  answers.check();
  std::printf(
      "tick's own work: digital page (chart hidden) %.1f us, analog page (chart shown) "
      "%.1f us; the shown page's tick is %.3f%% of the %d ms interval (goal < 0.5%%)\n",
      digital, analog, std::max(digital, analog) / (kTickMs * 10.0), kTickMs);

  // Memory: channel 1 of each page reads, so the link is in the loop too.
  f.paginaD().ui().Cmb_Area(1)->setItemIndex(0);
  f.paginaA().ui().Cmb_AreaA(1)->setItemIndex(0);
  const long start = rssKiB();
  // Warm-up: the first reads and the first paints of the chart take their buffers once.
  for (int i = 0; i < 2000; ++i) {
    f.paginaD().Temporizador_Timer();
    f.paginaA().Temporizador_Timer();
    if (i % 1000 == 0) QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  const long before = rssKiB();
  std::printf("RSS at the start %ld KiB, after a warm-up of 2000 ticks %ld KiB\n", start, before);
  for (int i = 0; i < ticks.longRun; ++i) {
    f.paginaD().Temporizador_Timer();
    f.paginaA().Temporizador_Timer();
    if (i % 1000 == 0) QCoreApplication::processEvents();
    if ((i + 1) % (ticks.longRun / 4) == 0)
      std::printf("  after %6d ticks: %ld KiB\n", i + 1, rssKiB());
  }
  QCoreApplication::processEvents();
  const long after = rssKiB();
  answers.check();
  std::printf(
      "RSS before %ld KiB, after %d ticks of both pages %ld KiB: %+ld KiB (goal within "
      "1024 KiB)\n",
      before, ticks.longRun, after, after - before);
  f.samplingState().dataFile.close();
  serverProcess.terminate();
  serverProcess.waitForFinished(5000);
  return 0;
}

int cpuWhileSampling(BenchPrompts& answers, int seconds, uint16_t port) {
  ProgramWindows windows;
  TFrm_Principal& f = windows.principal();
  f.show();
  if (!connectTo(f, port))
    throw std::runtime_error("no connection to 127.0.0.1:" + std::to_string(port));
  QTemporaryDir dir;
  setUpChannels(f, true);
  startRecording(f, answers, dir.filePath(QStringLiteral("datos.csv")));
  f.paginaD().ui().Temporizador_D->start();
  f.paginaA().ui().Temporizador_A->start();

  // Settle (first layouts, fonts), then measure.
  QEventLoop loop;
  QTimer end;
  end.setSingleShot(true);
  QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
  end.start(2000);
  loop.exec();
  const double cpuBefore = cpuSeconds();
  const int64_t ticksBefore = f.paginaD().contador() + f.paginaA().contador();
  QElapsedTimer wall;
  wall.start();
  end.start(seconds * 1000);
  loop.exec();
  const double cpu = cpuSeconds() - cpuBefore;
  const double elapsed = static_cast<double>(wall.elapsed()) / 1e3;
  answers.check();
  std::printf(
      "CPU while both pages sample (16 traces shown, %lld ticks in %.1f s): %.2f%% of one "
      "core (goal < 3%%)\n",
      static_cast<long long>(f.paginaD().contador() + f.paginaA().contador() - ticksBefore),
      elapsed, 100.0 * cpu / elapsed);
  f.paginaD().ui().Temporizador_D->stop();
  f.paginaA().ui().Temporizador_A->stop();
  f.samplingState().dataFile.close();
  return 0;
}

int run(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QTemporaryDir settings;
  setExecutablePathOverride(settings.filePath(QStringLiteral("quenteliston")));
  BenchPrompts answers;
  if (argc == 4 && std::strcmp(argv[1], "--cpu") == 0) {
    bool secondsOk = false;
    bool portOk = false;
    const int seconds = QByteArray(argv[2]).toInt(&secondsOk);
    const uint port = QByteArray(argv[3]).toUInt(&portOk);
    if (!secondsOk || !portOk || seconds <= 0 || port == 0 || port > 65535)
      throw std::invalid_argument("--cpu takes a number of seconds and a port, as --cpu 5 10102");
    return cpuWhileSampling(answers, seconds, static_cast<uint16_t>(port));
  }
  if (argc == 2 && std::strcmp(argv[1], "--short") == 0) return ownWork(answers, kShortRun);
  if (argc != 1) {
    std::fprintf(stderr, "usage: %s [--short | --cpu SECONDS PORT]\n", argv[0]);
    return 2;
  }
  return ownWork(answers, kFullRun);
}

}  // namespace

int main(int argc, char** argv) {
  return benchMain("sampling_ui_bench", [&] { return run(argc, argv); });
}
