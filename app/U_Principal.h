#pragma once

#include "app/PerChannel.h"
#include "connection/nodave.h"

#include <QMainWindow>
#include <QString>
#include <cstdint>

// The main window: frame, menus, the two sampling pages, the settings passes and the PLC link.
// Its behaviour lies in its event handlers, each run through the event guard.
class TFrm_Principal : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFrm_Principal(QWidget* parent = nullptr);
  ~TFrm_Principal() override;

  // Settings passes.
  void LeeINI();
  void EscribeINIDigi();
  void EscribeINIAna();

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

  bool PLCConectado = false;
};

// The main window of the run (the application's main window).
extern TFrm_Principal* Frm_Principal;
