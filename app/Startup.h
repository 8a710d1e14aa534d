#pragma once

#include <memory>

class QApplication;
class QLocale;
class QString;
class QTranslator;
class TFrm_Principal;
class Tfrm_configuracion;
class Tfrm_acercade;

// The three windows that live for the whole run, created in this order: the main window (its
// active page's show handler runs while it is built), the connection dialog, the About window.
// Each is also reachable through its global (Frm_Principal, frm_configuracion, frm_acercade)
// while this object lives.
class ProgramWindows {
 public:
  ProgramWindows();
  ~ProgramWindows();
  ProgramWindows(const ProgramWindows&) = delete;
  ProgramWindows& operator=(const ProgramWindows&) = delete;

  TFrm_Principal& principal() { return *principal_; }

 private:
  std::unique_ptr<TFrm_Principal> principal_;
  std::unique_ptr<Tfrm_configuracion> configuracion_;
  std::unique_ptr<Tfrm_acercade> acercade_;
};

// Loads translation `name` ("quenteliston" or "quenteliston_ids") for `locale` from `folder`,
// if there is one; without one the program goes on in Spanish. True when installed.
bool installTranslation(QTranslator& translator, const QString& name, const QString& folder,
                        const QLocale& locale);

// Loads Qt's own translation for `locale` (the texts of its colour and save dialogs and of the
// message box buttons) from Qt's translations folder, if there is one. True when installed.
bool installQtTranslation(QTranslator& translator, const QLocale& locale);

// The whole run: start-up, the event loop and exit. Returns the process's exit code.
int runQuenteliston(int argc, char** argv);
