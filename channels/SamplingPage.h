#pragma once

#include "core/Colors.h"
#include "core/PerChannel.h"
#include "core/TraceWindow.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>

class ActivityLed;
class ColorSwatch;
class PageHost;
class QCheckBox;
class QLineSeries;
class QPushButton;
class QTimer;
class QValueAxis;
class QWidget;
struct SamplingState;
struct daveConnection;

// The controls every sampling page has, from its page description.
struct SamplingControls {
  QWidget* tab = nullptr;  // the page itself
  QTimer* timer = nullptr;
  QPushButton* startStop = nullptr;
  QCheckBox* guardar = nullptr;  // "Guardar datos"
  ActivityLed* led = nullptr;
  QWidget* chartView = nullptr;
  QValueAxis* axisX = nullptr;
  PerChannel<QCheckBox*> switches;  // the trace switches
  PerChannel<ColorSwatch*> swatches;
  PerChannel<QLineSeries*> series;
};

// One sampling page: its 100 ms tick, Start/Stop and recording, its traces and the handlers of
// its channel rows that both pages share. What a page reads and how it evaluates it, and its
// own controls, are its subclass's. Every handler is bound through the event guard.
class SamplingPage : public QObject {
 public:
  SamplingPage(PageHost& host, SamplingState& shared);
  ~SamplingPage() override;
  SamplingPage(const SamplingPage&) = delete;
  SamplingPage& operator=(const SamplingPage&) = delete;

  // The page that shares the data file with this one: a Stop leaves the file open while the
  // other page records.
  void pairWith(const SamplingPage& other) { other_ = &other; }

  // The tick, Start/Stop, "Guardar datos".
  void Temporizador_Timer();
  void Btn_IniciarClick();
  void Chk_GuardarClick();

  // The page's show event reloads the settings; its exit event stops its timer.
  virtual void Tab_Show();
  void Tab_Exit();

  // Trace switch and colour picker of channel n, 1 to 8.
  void Chk_CanalClick(int n);
  void Color_MouseDown(int n);
  // A channel's colour: its swatch, then from the swatch its trace.
  virtual void setColor(int n, TColor color);
  // The colours of channels 1 to `count` of a settings record, in channel order.
  void loadColors(const PerChannel<TColor>& colors, int count);
  // Every trace inactive.
  void hideTraces();

  // Brings the page's shown traces and its X range up to its points, when the chart can be
  // seen: a chart that is not on the screen costs nothing until it is.
  void drawTraces();

  // Sample counter (ContadorD, ContadorA), never set back.
  int64_t contador() const { return contador_; }
  // The recording flag (GuardarD, GuardarA): "Guardar datos" asked for. Lines are written only
  // while it is set in a run whose Start opened the data file.
  bool recordingFlag() const { return guardar_; }
  void setRecordingFlag(bool on) { guardar_ = on; }

  // The points of the page's eight traces.
  TraceWindow& window() { return window_; }
  const TraceWindow& window() const { return window_; }

 protected:
  PageHost& host() const { return host_; }
  // The page's controls, once its subclass has built them; binds their events.
  void bindControls(const SamplingControls& controls);

  // The reads of one tick over the connection in force.
  virtual void readChannels(daveConnection* connection) = 0;
  // Each channel's value to draw and its text for the data line (empty: no value this tick).
  virtual void evaluate(std::array<double, kChannels>& values,
                        std::array<QString, kChannels>& texts) = 0;
  // This page's section of the settings file, out of its controls.
  virtual void writeSettings() = 0;
  // The rest of a Stop that is the page's own.
  virtual void stopped() {}

 private:
  // The tick's shared steps: the connection check, the check that the reads kept the link,
  // and the steps after the page's own evaluation.
  bool linkUp();
  bool linkHeld();
  void finishTick(const std::array<double, kChannels>& values,
                  const std::array<QString, kChannels>& texts);
  // Channel n's points as its series draws them: once following, from the oldest point on.
  QList<QPointF> drawnPoints(int n) const;
  void bindEvents();

  PageHost& host_;
  SamplingState& shared_;  // the data file and the light counter, the other page's too
  SamplingControls c_;
  const SamplingPage* other_ = nullptr;

  TraceWindow window_;
  int64_t contador_ = 0;
  bool guardar_ = false;
  bool recordingRun_ = false;  // this run's Start opened the data file
  bool inTick_ = false;
};
