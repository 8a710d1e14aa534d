#pragma once

#include "app/Colors.h"
#include "app/PerChannel.h"
#include "app/Prompts.h"
#include "connection/nodave.h"
#include "forms/Ui_PaginaAnalogica.h"
#include "forms/Ui_PaginaDigital.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>

class QAction;
class QMenuBar;
class QShowEvent;
class QMenu;
class QTabWidget;
class QWidget;

// The main window: frame, menus, the two sampling pages, the settings passes and the PLC link.
// Its behaviour lies in its event handlers, each run through the event guard. The page
// controls come from the two page descriptions (forms/), reachable by their names.
class TFrm_Principal : public QMainWindow, public Ui_TabDixital, public Ui_TabAnaloxico {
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

  // PLC link of the current connection, written by the connect sequence.
  struct TFds {
    int32_t FdLectura = 0;
    int32_t FdEscritura = 0;
  };
  daveInterface* Interfaz = nullptr;
  daveConnection* Conexion = nullptr;
  TFds Fds;

  // Connection settings, written only by LeeINI.
  QString DireccionIP;
  int32_t PortoPLC = 0;
  uint8_t TipoPLC = 0;

  // Read buffers of the channels.
  PerChannel<uint8_t> BufferD;
  PerChannel<std::array<uint8_t, 4>> BufferA;

  bool PLCConectado = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void createMenus();
  void createPages();
  // Binds the page controls' events to their handlers (channels/).
  void bindPageEvents();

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
// Puts all of the state above back to the values it has when the program loads. The run never
// does; tests start each case from there. New program-wide state gets its reset here too.
void resetSamplingState();

// Bytes read for a data-type index ("Byte" 0 ... "USInt" 7); 0 for an index outside the list.
int ReadLengthOfType(int typeIndex);
