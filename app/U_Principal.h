#pragma once

#include "channels/AnalogPage.h"
#include "channels/DigitalPage.h"
#include "channels/PageHost.h"
#include "channels/SamplingState.h"
#include "connection/ConnectionHost.h"
#include "s7/PlcLink.h"
#include "ui/Prompts.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QShowEvent;
class QTabWidget;
class QWidget;

// The main window: frame, menus, the two sampling pages, the settings passes and the PLC link.
// Its own behaviour lies in its event handlers, each run through the event guard; the pages'
// lies in the two page objects it owns, each with its page's controls. It owns the PLC link,
// which the connection dialog connects through the host interface and the pages read through
// theirs.
class TFrm_Principal : public QMainWindow, public ConnectionHost, public PageHost {
  Q_OBJECT

 public:
  explicit TFrm_Principal(QWidget* parent = nullptr);
  ~TFrm_Principal() override;

  // Settings passes.
  void LeeINI() override;
  void EscribeINIDigi() override;
  void EscribeINIAna() override;

  // Window and menu events.
  void FormShow();
  void Mnu_ComunicaClick();
  void Mnu_PLCSimClick();
  void Mnu_OnlineClick();
  void Mnu_AcercadeClick();
  void Mnu_SalirClick();

  // The two sampling pages, and what they share.
  DigitalPage& paginaD() { return *paginaD_; }
  AnalogPage& paginaA() { return *paginaA_; }
  SamplingState& samplingState() { return sampling_; }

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

  // The title without a connection.
  static QString defaultTitle();

  // The connection dialog's host.
  ConnectionFields connectionFields() const override;
  PlcLink& link() override { return link_; }
  void setConnected(bool connected) override;
  void setPeerTitle(const QString& peer) override;
  void setDefaultTitle() override;
  void reloadSettings() override;
  // The dialog's failed attempt and the pages' lost link alike.
  void linkEnded() override;

  // What the pages ask of the window.
  bool plcConnected() const override { return connected_; }
  daveConnection* connection() const override { return link_.Conexion(); }
  Prompts::ColorDialogState& colorDialog() override { return Dlg_Color; }
  bool copiesToAll() const override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createMenus();
  void createPages();
  // The colour dialog's custom colours and the "Ca&mbiar todos" menu.
  void createSharedControls();
  // The page control's changes: the page shown runs its show event, then draws its traces.
  void bindPageChanges();

  PlcLink link_;
  bool connected_ = false;  // PLCConectado, written by setConnected alone
  SamplingState sampling_;  // before the pages, which hold it
  std::unique_ptr<DigitalPage> paginaD_;
  std::unique_ptr<AnalogPage> paginaA_;
  bool shown_ = false;
};

// The main window of the run (the application's main window).
extern TFrm_Principal* Frm_Principal;

// The simulator bridge, looked for among the running processes and started by this bare file
// name; and the online help's address.
inline constexpr char kBridgeExecutable[] = "QuorToPLCSimEs.exe";
inline constexpr char kOnlineHelpAddress[] = "https://quenteliston.example.org/ayuda";
