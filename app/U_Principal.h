#pragma once

#include "connection/ConnectionHost.h"
#include "core/Colors.h"
#include "core/DataFile.h"
#include "core/PerChannel.h"
#include "core/TraceWindow.h"
#include "forms/Ui_PaginaAnalogica.h"
#include "forms/Ui_PaginaDigital.h"
#include "s7/PlcLink.h"
#include "ui/Prompts.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>

class ActivityLed;
class QAction;
class QCheckBox;
class QLineSeries;
class QPushButton;
class QTimer;
class QValueAxis;
class QMenuBar;
class QShowEvent;
class QMenu;
class QTabWidget;
class QWidget;

class TFrm_Principal;

// What the sampling needs of one page: its controls, its program-wide state and its handlers,
// so that Start/Stop and the tick's shared steps are written once for both pages.
struct SamplingPage {
  QTimer* timer = nullptr;
  QPushButton* startStop = nullptr;
  QCheckBox* guardar = nullptr;
  ActivityLed* led = nullptr;
  QValueAxis* axisX = nullptr;
  QWidget* chartView = nullptr;
  PerChannel<QLineSeries*>* series = nullptr;
  PerChannel<QCheckBox*>* ticks = nullptr;
  bool* flag = nullptr;         // GuardarD or GuardarA
  int64_t* contador = nullptr;  // ContadorD or ContadorA
  void (TFrm_Principal::*tick)() = nullptr;
  void (TFrm_Principal::*startStopClick)() = nullptr;
  void (TFrm_Principal::*guardarClick)() = nullptr;
  void (TFrm_Principal::*escribeIni)() = nullptr;

  TraceWindow window;         // the points of the page's eight traces
  bool recordingRun = false;  // this run's Start opened the data file
  bool inTick = false;
};

// The main window: frame, menus, the two sampling pages, the settings passes and the PLC link.
// Its behaviour lies in its event handlers, each run through the event guard. The page
// controls come from the two page descriptions (forms/), reachable by their names. It owns the
// PLC link, which the connection dialog connects through the host interface.
class TFrm_Principal : public QMainWindow,
                       public Ui_TabDixital,
                       public Ui_TabAnaloxico,
                       public ConnectionHost {
  Q_OBJECT

 public:
  explicit TFrm_Principal(QWidget* parent = nullptr);
  ~TFrm_Principal() override;

  // Settings passes.
  void LeeINI();
  void EscribeINIDigi();
  void EscribeINIAna();

  // Window and menu events.
  void FormShow();
  void Mnu_ComunicaClick();
  void Mnu_PLCSimClick();
  void Mnu_OnlineClick();
  void Mnu_AcercadeClick();
  void Mnu_SalirClick();

  // Sampling, Start/Stop and recording.
  void Temporizador_DTimer();
  void Temporizador_ATimer();
  void Btn_IniciarClick();
  void Btn_IniciarAClick();
  void Chk_GuardarDClick();
  void Chk_GuardarAClick();
  void PonDato(int n, const QString& text);

  // Page events and the analog Y range.
  void Tab_DixitalShow();
  void Tab_AnaloxicoShow();
  void Tab_DixitalExit();
  void Tab_AnaloxicoExit();
  void Sp_LChange();
  void Sp_HChange();

  // Per-channel controls; n is the channel number, 1 to 8.
  void Chk_CanalClick(int n);
  void Chk_CanalAClick(int n);
  void Color_MouseDown(int n);
  void Color_AMouseDown(int n);
  void Cmb_Area1Select();
  void Cmb_AreaASelect(int n);
  void Cmb_TipoSelect(int n);

  // A channel's colour: its swatch, then from the swatch its trace (and on the analog page
  // the text of its value box).
  void setDigitalColor(int n, TColor color);
  void setAnalogColor(int n, TColor color);

  // Only a data block has a number: for any other area of analog channel n, or none, its
  // number box is disabled and set to 0; for "DB" it is enabled and keeps its number.
  void applyDataBlockRule(int n);
  // The bytes read for analog channel n follow its type; an index outside the list keeps them.
  // Runs at every change of the type box's index, from the user or from code.
  void applyReadLengthRule(int n);

  // Puts a stored pair of Y limits into Sp_L, Sp_H and the analog axis (settings reload).
  void applyStoredYLimits(int32_t lower, int32_t upper);

  // Frame and menus.
  QMenuBar* Mnu_Principal = nullptr;
  QAction* Mnu_Comunica = nullptr;
  QAction* Mnu_PLCSim = nullptr;
  QMenu* Mnu_Ayuda = nullptr;
  QAction* Mnu_Online = nullptr;
  QAction* Mnu_Acercade = nullptr;
  QAction* Mnu_Salir = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* Tab_Dixital = nullptr;
  QWidget* Tab_Analoxico = nullptr;

  // The colour dialog shared by all sixteen swatches, and the "Ca&mbiar todos" menu of the
  // three channel-1 selectors.
  Prompts::ColorDialogState Dlg_Color;
  QMenu* Mnu_Todos = nullptr;
  QAction* Mnu_Todo = nullptr;

  // Connection settings, written only by LeeINI.
  QString DireccionIP;
  int32_t PortoPLC = 0;
  uint8_t TipoPLC = 0;

  // Read buffers of the channels.
  PerChannel<uint8_t> BufferD;
  PerChannel<std::array<uint8_t, 4>> BufferA;

  bool PLCConectado = false;

  // The two pages as the sampling sees them.
  SamplingPage PaginaD;
  SamplingPage PaginaA;
  void startStop(SamplingPage& page);

  // The title without a connection.
  static QString defaultTitle();

  // The connection dialog's host.
  ConnectionFields connectionFields() const override;
  PlcLink& link() override { return link_; }
  void setConnected(bool connected) override;
  void setPeerTitle(const QString& peer) override;
  void setDefaultTitle() override;
  void reloadSettings() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createMenus();
  void createPages();
  // Binds the page controls' events to their handlers (channels/).
  void bindPageEvents();

  void createSampling();
  // The tick's shared steps: the connection check, the check that the reads kept the link,
  // and the steps after the page's own evaluation.
  bool linkUp(SamplingPage& page);
  bool linkHeld(SamplingPage& page);
  // Brings the page's shown traces and its X range up to its points, when the chart can be
  // seen: a chart that is not on the screen costs nothing until it is.
  void drawTraces(SamplingPage& page);
  // Channel n's points as its series draws them: once following, from the oldest point on.
  static QList<QPointF> drawnPoints(const SamplingPage& page, int n);
  void finishTick(SamplingPage& page, const std::array<double, kChannels>& values,
                  const std::array<QString, kChannels>& texts);

  PlcLink link_;
  // The last drawable value of each analog channel: what an undecoded channel's trace holds.
  PerChannel<double> lastValueA_;
  bool shown_ = false;
};

// The main window of the run (the application's main window).
extern TFrm_Principal* Frm_Principal;

// Program-wide sampling state, one of each for the whole run.
extern PerChannel<uint8_t> Longitud;  // bytes read for analog channel n: 1, 2 or 4
extern int64_t ContadorD;             // sample counters, never set back
extern int64_t ContadorA;
extern bool GuardarD;  // the page records to the data file
extern bool GuardarA;
extern int32_t ContadorLed;  // tick counter of both activity lights
extern DataFile Archivo;     // the one data file of both pages

// The simulator bridge, looked for among the running processes and started by this bare file
// name; and the online help's address.
inline constexpr char kBridgeExecutable[] = "QuorToPLCSimEs.exe";
inline constexpr char kOnlineHelpAddress[] = "https://quenteliston.example.org/ayuda";

// Puts all of the state above back to the values it has when the program loads (the data file
// closed). The run never does; tests start each case from there. New program-wide state gets
// its reset here too.
void resetSamplingState();
