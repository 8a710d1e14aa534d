// The sampling of a page: the 100 ms ticks, Start/Stop and the recording to the data file.
// The rules (decoding, number text, data line, trace window, light) are the core's; this file
// reads the controls, calls the controller, and writes the results back.
#include "channels/SamplingPage.h"

#include "channels/PageHost.h"
#include "channels/SamplingState.h"
#include "core/ActivityLight.h"
#include "core/DataLine.h"
#include "core/Errors.h"
#include "forms/ActivityLed.h"
#include "forms/ColorSwatch.h"
#include "s7/nodave.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineSeries>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QValueAxis>

namespace {

// The pages' message texts (translatable, in a context of their own); the data line's own
// text never is.
QString noConnectionText() {
  return QCoreApplication::translate(
      "SamplingPage",
      "No existe ninguna conexión activa.\r\nEstablezca primero una conexión con un PLC");
}

QString overwriteCaption() {
  return QCoreApplication::translate("SamplingPage", "Atención");
}

QString overwriteText() {
  return QCoreApplication::translate(
      "SamplingPage",
      "El archivo ya existe. Desea sobreescribirlo?\n\rEn caso contrario se añadirá el contenido "
      "al archivo");
}

QString dataFileFilter() {
  return QCoreApplication::translate("SamplingPage", "Archivos csv |*.csv");
}

// A page's exit event is a focus event: the focus moves from the page, or a control on it, to
// another control of the same window. Focus going to another window (a message box, a
// dialog), to the menu bar or to no widget at all is not an exit; the last control focused in the
// window is what the next move is measured from.
class PageExitWatcher : public QObject {
 public:
  PageExitWatcher(SamplingPage& page, QWidget* tab) : QObject(&page), page_(page), tab_(tab) {
    connect(qApp, &QApplication::focusChanged, this, &PageExitWatcher::focusChanged);
  }

 private:
  void focusChanged(QWidget*, QWidget* now) {
    if (!now || now->window() != tab_->window()) return;
    // Alt (alone or with a menu's letter) puts the menu bar in keyboard mode and gives it the
    // focus: that is a visit to the menus, not a move away from the page.
    if (qobject_cast<QMenuBar*>(now)) return;
    QWidget* before = last_;
    last_ = now;
    if (!before) return;
    if (within(before) && !within(now)) runGuarded([this] { page_.Tab_Exit(); });
  }

  bool within(const QWidget* w) const { return w == tab_ || tab_->isAncestorOf(w); }

  SamplingPage& page_;
  QWidget* tab_;
  QPointer<QWidget> last_;
};

}  // namespace

SamplingPage::SamplingPage(PageHost& host, SamplingState& shared) : host_(host), shared_(shared) {}

SamplingPage::~SamplingPage() = default;

void SamplingPage::bindControls(const SamplingControls& controls) {
  c_ = controls;
  bindEvents();
}

void SamplingPage::bindEvents() {
  // A box that a tick opens (its message, or the guard's error box) runs a nested event loop
  // in which the page's timer goes on ticking: no tick of a page runs inside another one, so
  // a lasting fault cannot pile box upon box.
  QObject::connect(c_.timer, &QTimer::timeout, this, [this] {
    if (inTick_) return;
    inTick_ = true;
    runGuarded([this] { Temporizador_Timer(); });
    inTick_ = false;
  });
  onEvent(c_.startStop, &QPushButton::clicked, this, [this] { Btn_IniciarClick(); });
  onEvent(c_.guardar, &QCheckBox::toggled, this, [this] { Chk_GuardarClick(); });
  for (int n = 1; n <= kChannels; ++n) {
    onEvent(c_.switches(n), &QCheckBox::toggled, this, [this, n] { Chk_CanalClick(n); });
    onEvent(c_.swatches(n), &ColorSwatch::mouseDown, this, [this, n] { Color_MouseDown(n); });
  }
  new PageExitWatcher(*this, c_.tab);
}

void SamplingPage::Temporizador_Timer() {
  if (!linkUp()) return;
  readChannels(host_.connection());
  if (!linkHeld()) return;
  std::array<double, kChannels> values{};
  std::array<QString, kChannels> texts;
  evaluate(values, texts);
  finishTick(values, texts);
}

bool SamplingPage::linkUp() {
  if (host_.plcConnected() && host_.connection() != nullptr) return true;
  c_.timer->stop();
  prompts().showMessage(noConnectionText());
  return false;
}

bool SamplingPage::linkHeld() {
  if (!daveLinkBroken(host_.connection())) return true;
  // The controller stopped answering, or closed or reset the stream: no value of this tick
  // is fresh, so nothing is drawn or recorded, and the page ends as without a connection.
  host_.linkEnded();
  return linkUp();
}

void SamplingPage::finishTick(const std::array<double, kChannels>& values,
                              const std::array<QString, kChannels>& texts) {
  window_.append(static_cast<double>(contador_), values);
  ++contador_;
  drawTraces();

  if (countLightTick(shared_.lightCounter)) c_.led->setLedValue(!c_.led->ledValue());

  // A data file the other page closed under the run (its Start could not open its own, or its
  // Stop came while this page's box was unticked) fails the write too, rather than losing the
  // lines without a word.
  if (!guardar_ || !recordingRun_) return;
  std::array<bool, kChannels> ticked{};
  for (int n = 1; n <= kChannels; ++n) ticked[n - 1] = c_.switches(n)->isChecked();
  try {
    shared_.dataFile.writeLine(dataLine(ticked, texts));
  } catch (const PlatformError&) {
    // Reported once: the page stops recording instead of failing at every tick.
    recordingRun_ = false;
    c_.guardar->setChecked(false);
    guardar_ = false;
    throw;
  }
}

void SamplingPage::drawTraces() {
  if (!c_.chartView->isVisible()) return;
  // Once the window follows the points, the chart draws them against a fixed axis from the
  // oldest point held: moving the axis at every tick would lay the whole chart out anew, four
  // times the cost of the points themselves. The X labels are hidden, so the picture is the
  // same; the page's points keep their sample numbers.
  if (window_.following() && c_.axisX->max() != TraceWindow::kMaxPoints - 1)
    c_.axisX->setRange(0, TraceWindow::kMaxPoints - 1);
  // One update per shown series; a hidden one takes its points when it is ticked.
  for (int n = 1; n <= kChannels; ++n) {
    QLineSeries* series = c_.series(n);
    if (series->isVisible()) series->replace(drawnPoints(n));
  }
}

QList<QPointF> SamplingPage::drawnPoints(int n) const {
  const QList<QPointF>& points = window_.points(n);
  if (!window_.following()) return points;
  const double first = window_.xRange().first;
  QList<QPointF> shifted;
  shifted.reserve(points.size());
  for (const QPointF& p : points) shifted.append({p.x() - first, p.y()});
  return shifted;
}

void SamplingPage::Chk_GuardarClick() {
  guardar_ = c_.guardar->isChecked();
}

void SamplingPage::Btn_IniciarClick() {
  const bool starting = !c_.timer->isActive();
  // A run records only when its own Start opened the data file: a file left open by an earlier
  // run (stopped by the page's exit or by a lost link) takes no line from a later run that
  // opened none, even when the box is ticked again during it.
  if (starting) recordingRun_ = false;
  if (guardar_ && starting) {
    const std::optional<QString> name =
        prompts().askSaveFile({dataFileFilter(), QStringLiteral("csv"), QString()});
    if (!name || name->isEmpty()) {
      c_.guardar->setChecked(false);
      guardar_ = false;
    } else {
      // The open file takes the other page's lines while the question is open; opening the
      // new one closes it.
      DataFile::Mode mode = DataFile::Mode::Emptied;
      if (QFileInfo::exists(*name) &&
          !prompts().askYesNo(overwriteCaption(), overwriteText(), false))
        mode = DataFile::Mode::Appended;
      shared_.dataFile.open(*name, mode);
      recordingRun_ = true;
    }
  }

  if (c_.timer->isActive())
    c_.timer->stop();
  else
    c_.timer->start();
  writeSettings();
  if (c_.timer->isActive()) return;

  c_.led->setLedValue(false);
  guardar_ = false;
  recordingRun_ = false;
  c_.guardar->setChecked(false);
  stopped();
  if (shared_.dataFile.isOpen() && !(other_ && other_->guardar_)) shared_.dataFile.close();
}

void SamplingPage::Tab_Show() {
  host_.LeeINI();
}

void SamplingPage::Tab_Exit() {
  c_.timer->stop();
}

void SamplingPage::Chk_CanalClick(int n) {
  // A trace shown at once shows its last (up to) 200 points.
  if (c_.switches(n)->isChecked()) c_.series(n)->replace(drawnPoints(n));
  c_.series(n)->setVisible(c_.switches(n)->isChecked());
}

void SamplingPage::Color_MouseDown(int n) {
  Prompts::ColorDialogState& dialog = host_.colorDialog();
  if (prompts().askColor(dialog)) setColor(n, fromQColor(dialog.color));
}

void SamplingPage::setColor(int n, TColor color) {
  c_.swatches(n)->setBrushColor(color);
  c_.series(n)->setColor(toQColor(c_.swatches(n)->brushColor()));
}

void SamplingPage::loadColors(const PerChannel<TColor>& colors, int count) {
  for (int n = 1; n <= count && n <= kChannels; ++n) setColor(n, colors(n));
}

void SamplingPage::hideTraces() {
  for (QLineSeries* series : c_.series) series->setVisible(false);
}
