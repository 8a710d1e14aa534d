#pragma once

#include "connection/ConnectionHost.h"
#include "forms/ModalWindow.h"
#include "forms/Ui_frm_configuracion.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class QKeyEvent;
class QLineEdit;
class QShowEvent;

// The connection dialog: driver, controller address and port, and the connect sequence.
// Its state is the content of its controls. The five number boxes behave as one address
// field: only digits go in, "." moves on, the first three octet boxes move on when full, and
// Backspace in an empty box goes back. It connects the link of its host and reports the
// outcome to it.
class Tfrm_configuracion : public ModalWindow {
  Q_OBJECT

 public:
  explicit Tfrm_configuracion(ConnectionHost& host, QWidget* parent = nullptr);

  Ui_frm_configuracion& ui() { return ui_; }
  const Ui_frm_configuracion& ui() const { return ui_; }

  // Show sequence, run at every show: clears the status, fills the boxes from the host's
  // connection settings, offers port 102 whenever a driver is selected.
  void FormShow();
  // Fills the address, port and driver boxes from the host's connection settings.
  void ExtraeIP();
  // Empties the status line; its visibility stays as it is.
  void limpacadros();
  // The key filter: `Key` is the typed character, replaced by 0 when it is swallowed;
  // `LongitudTexto` is the length of the receiving box's text before the key.
  void procesatecla(char& Key, int32_t LongitudTexto);
  // Moves the focus one control forward.
  void salta();

  // Events of the controls.
  void KeyPress(const QLineEdit& box, char& Key);
  void IPChange(const QLineEdit& box);
  void RG_FabricanteChange();
  void Btn_CancelarClick();

  // Connect sequence.
  void Btn_AceptarClick();
  void Conectado(bool ok);
  void EscribeIni();

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Focus to the next (or previous) direct child that is enabled and visible, in tab order,
  // wrapping; the tab-stop flag is not consulted.
  void selectNext(bool forward);
  QString addressText() const;
  // Puts a step's text on the screen at once: the library calls after it block the loop.
  void showStep(const char* id);

  Ui_frm_configuracion ui_;
  ConnectionHost& host_;

  bool closedByConnect_ = false;
  // The box the auto-advance has just moved the focus into after the user's input (not the
  // show's filling), until a key is pressed or the mouse clicked there, or the focus leaves it.
  QLineEdit* autoEntered_ = nullptr;
  bool attempting_ = false;
};

extern Tfrm_configuracion* frm_configuracion;

// True exactly for the digits 0 to 9.
bool EsNumero(char c);
// The address test: all four octet texts present and none above 254. Converts them in box
// order and stops at the first refused one; a text that is not an integer raises ConvertError.
bool ValidaIP(const QString& ip1, const QString& ip2, const QString& ip3, const QString& ip4);
