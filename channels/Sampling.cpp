// The sampling of both pages: the 100 ms ticks, Start/Stop and the recording to the data file.
// The rules (decoding, number text, data line, trace window, light) are the core's; this file
// reads the controls, calls the controller, and writes the results back.
#include "app/U_Principal.h"
#include "core/ActivityLight.h"
#include "core/DataLine.h"
#include "core/DataTypes.h"
#include "core/Decoding.h"
#include "core/Errors.h"
#include "forms/ActivityLed.h"
#include "forms/ItemList.h"
#include "forms/ValueBox.h"
#include "s7/nodave.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"

#include <QChartView>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineSeries>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QValueAxis>
#include <cmath>

namespace {

// The core names the areas as the controller's requests carry them; so does our client.
static_assert(kAreaInputs == daveInputs && kAreaOutputs == daveOutputs && kAreaFlags == daveFlags &&
              kAreaDataBlocks == daveDB);

// The window's message texts (translatable); the data line's own text never is.
QString noConnectionText() {
  return TFrm_Principal::tr(
      "No existe ninguna conexión activa.\r\nEstablezca primero una conexión con un PLC");
}

QString overwriteCaption() {
  return TFrm_Principal::tr("Atención");
}

QString overwriteText() {
  return TFrm_Principal::tr(
      "El archivo ya existe. Desea sobreescribirlo?\n\rEn caso contrario se añadirá el contenido "
      "al archivo");
}

QString dataFileFilter() {
  return TFrm_Principal::tr("Archivos csv |*.csv");
}

}  // namespace

void TFrm_Principal::createSampling() {
  PaginaD.timer = Temporizador_D;
  PaginaD.startStop = Btn_Iniciar;
  PaginaD.guardar = Chk_GuardarD;
  PaginaD.led = Led_D;
  PaginaD.axisX = Graph_DAxisX;
  PaginaD.chartView = Graph_DView;
  PaginaD.series = &Serie_;
  PaginaD.ticks = &Chk_Canal;
  PaginaD.flag = &GuardarD;
  PaginaD.contador = &ContadorD;
  PaginaD.tick = &TFrm_Principal::Temporizador_DTimer;
  PaginaD.startStopClick = &TFrm_Principal::Btn_IniciarClick;
  PaginaD.guardarClick = &TFrm_Principal::Chk_GuardarDClick;
  PaginaD.escribeIni = &TFrm_Principal::EscribeINIDigi;

  PaginaA.timer = Temporizador_A;
  PaginaA.startStop = Btn_IniciarA;
  PaginaA.guardar = Chk_GuardarA;
  PaginaA.led = Led_A;
  PaginaA.axisX = Graph_AAxisX;
  PaginaA.chartView = Graph_AView;
  PaginaA.series = &Serie_A;
  PaginaA.ticks = &Chk_CanalA;
  PaginaA.flag = &GuardarA;
  PaginaA.contador = &ContadorA;
  PaginaA.tick = &TFrm_Principal::Temporizador_ATimer;
  PaginaA.startStopClick = &TFrm_Principal::Btn_IniciarAClick;
  PaginaA.guardarClick = &TFrm_Principal::Chk_GuardarAClick;
  PaginaA.escribeIni = &TFrm_Principal::EscribeINIAna;

  QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    drawTraces(PageControl1->currentWidget() == Tab_Dixital ? PaginaD : PaginaA);
  });
  for (SamplingPage* page : {&PaginaD, &PaginaA}) {
    // A box that a tick opens (its message, or the guard's error box) runs a nested event loop
    // in which the page's timer goes on ticking: no tick of a page runs inside another one, so
    // a lasting fault cannot pile box upon box.
    QObject::connect(page->timer, &QTimer::timeout, this, [this, page] {
      if (page->inTick) return;
      page->inTick = true;
      runGuarded([this, page] { (this->*(page->tick))(); });
      page->inTick = false;
    });
    onEvent(page->startStop, &QPushButton::clicked, this,
            [this, page] { (this->*(page->startStopClick))(); });
    onEvent(page->guardar, &QCheckBox::toggled, this,
            [this, page] { (this->*(page->guardarClick))(); });
  }
}

void TFrm_Principal::Temporizador_DTimer() {
  if (!linkUp(PaginaD)) return;
  for (int n = 1; n <= kChannels; ++n) {
    const std::optional<int> area = digitalAreaCode(Cmb_Area(n)->itemIndex());
    if (area) daveReadBytes(link_.Conexion(), *area, 0, Sp_Byte(n)->value(), 1, &BufferD(n));
  }
  if (!linkHeld(PaginaD)) return;

  std::array<double, kChannels> levels{};
  std::array<QString, kChannels> texts;
  for (int n = 1; n <= kChannels; ++n) {
    const bool bit = bitIsSet(BufferD(n), Sp_Bit(n)->value());
    levels[n - 1] = digitalLevel(n, bit);
    texts[n - 1] = digitalValueText(bit);
  }
  finishTick(PaginaD, levels, texts);
}

void TFrm_Principal::Temporizador_ATimer() {
  if (!linkUp(PaginaA)) return;
  for (int n = 1; n <= kChannels; ++n) {
    const int areaIndex = Cmb_AreaA(n)->itemIndex();
    const std::optional<int> area = analogAreaCode(areaIndex);
    if (!area) continue;
    daveReadBytes(link_.Conexion(), *area, analogReadDataBlock(areaIndex, Sp_NumA(n)->value()),
                  Sp_DirA(n)->value(), Longitud(n), BufferA(n).data());
  }
  if (!linkHeld(PaginaA)) return;

  std::array<double, kChannels> values{};
  std::array<QString, kChannels> texts;
  for (int n = 1; n <= kChannels; ++n) {
    const int type = Cmb_Tipo(n)->itemIndex();
    const AnalogDecode decoded = decodeAnalog(type, Longitud(n), BufferA(n));
    // An undecoded channel has no value this tick: its trace holds its last value and its
    // field in the data line stays empty. A NaN or an infinity is shown and recorded as
    // such, but cannot be drawn: the trace holds there too.
    if (decoded.decoded) {
      texts[n - 1] = analogValueText(type, decoded.value);
      PonDato(n, texts[n - 1]);
      if (std::isfinite(decoded.value)) lastValueA_(n) = decoded.value;
    }
    values[n - 1] = lastValueA_(n);
  }
  finishTick(PaginaA, values, texts);
}

void TFrm_Principal::drawTraces(SamplingPage& page) {
  if (!page.chartView->isVisible()) return;
  // Once the window follows the points, the chart draws them against a fixed axis from the
  // oldest point held: moving the axis at every tick would lay the whole chart out anew, four
  // times the cost of the points themselves. The X labels are hidden, so the picture is the
  // same; the page's points keep their sample numbers.
  if (page.window.following() && page.axisX->max() != TraceWindow::kMaxPoints - 1)
    page.axisX->setRange(0, TraceWindow::kMaxPoints - 1);
  // One update per shown series; a hidden one takes its points when it is ticked.
  for (int n = 1; n <= kChannels; ++n) {
    QLineSeries* series = (*page.series)(n);
    if (series->isVisible()) series->replace(drawnPoints(page, n));
  }
}

QList<QPointF> TFrm_Principal::drawnPoints(const SamplingPage& page, int n) {
  const QList<QPointF>& points = page.window.points(n);
  if (!page.window.following()) return points;
  const double first = page.window.xRange().first;
  QList<QPointF> shifted;
  shifted.reserve(points.size());
  for (const QPointF& p : points) shifted.append({p.x() - first, p.y()});
  return shifted;
}

void TFrm_Principal::PonDato(int n, const QString& text) {
  if (n < 1 || n > kChannels) return;
  Ed_Dato(n)->setText(Chk_CanalA(n)->isChecked() ? text : QString());
}

bool TFrm_Principal::linkUp(SamplingPage& page) {
  if (PLCConectado && link_.Conexion() != nullptr) return true;
  page.timer->stop();
  prompts().showMessage(noConnectionText());
  return false;
}

bool TFrm_Principal::linkHeld(SamplingPage& page) {
  if (!daveLinkBroken(link_.Conexion())) return true;
  // The controller stopped answering, or closed or reset the stream: no value of this tick
  // is fresh, so nothing is drawn or recorded, and the page ends as without a connection.
  PLCConectado = false;
  setWindowTitle(defaultTitle());
  return linkUp(page);
}

void TFrm_Principal::finishTick(SamplingPage& page, const std::array<double, kChannels>& values,
                                const std::array<QString, kChannels>& texts) {
  page.window.append(static_cast<double>(*page.contador), values);
  ++*page.contador;
  drawTraces(page);

  if (countLightTick(ContadorLed)) page.led->setLedValue(!page.led->ledValue());

  if (!*page.flag || !page.recordingRun || !Archivo.isOpen()) return;
  std::array<bool, kChannels> ticked{};
  for (int n = 1; n <= kChannels; ++n) ticked[n - 1] = (*page.ticks)(n)->isChecked();
  try {
    Archivo.writeLine(dataLine(ticked, texts));
  } catch (const PlatformError&) {
    // Reported once: the page stops recording instead of failing at every tick.
    page.recordingRun = false;
    page.guardar->setChecked(false);
    *page.flag = false;
    throw;
  }
}

void TFrm_Principal::Btn_IniciarClick() {
  startStop(PaginaD);
}

void TFrm_Principal::Btn_IniciarAClick() {
  startStop(PaginaA);
}

void TFrm_Principal::Chk_GuardarDClick() {
  GuardarD = Chk_GuardarD->isChecked();
}

void TFrm_Principal::Chk_GuardarAClick() {
  GuardarA = Chk_GuardarA->isChecked();
}

void TFrm_Principal::startStop(SamplingPage& page) {
  const bool starting = !page.timer->isActive();
  // A run records only when its own Start opened the data file: a file left open by an earlier
  // run (stopped by the page's exit or by a lost link) takes no line from a later run that
  // opened none, even when the box is ticked again during it.
  if (starting) page.recordingRun = false;
  if (*page.flag && starting) {
    const std::optional<QString> name =
        prompts().askSaveFile({dataFileFilter(), QStringLiteral("csv"), QString()});
    if (!name || name->isEmpty()) {
      page.guardar->setChecked(false);
      *page.flag = false;
    } else {
      Archivo.close();
      DataFile::Mode mode = DataFile::Mode::Emptied;
      if (QFileInfo::exists(*name) &&
          !prompts().askYesNo(overwriteCaption(), overwriteText(), false))
        mode = DataFile::Mode::Appended;
      Archivo.open(*name, mode);
      page.recordingRun = true;
    }
  }

  if (page.timer->isActive())
    page.timer->stop();
  else
    page.timer->start();
  (this->*(page.escribeIni))();
  if (page.timer->isActive()) return;

  page.led->setLedValue(false);
  *page.flag = false;
  page.recordingRun = false;
  page.guardar->setChecked(false);
  if (&page == &PaginaA) {
    for (int n = 1; n <= kChannels; ++n) Ed_Dato(n)->setText(QStringLiteral("0"));
  }
  const SamplingPage& other = &page == &PaginaA ? PaginaD : PaginaA;
  if (Archivo.isOpen() && !*other.flag) Archivo.close();
}
