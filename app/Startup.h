#pragma once

#include <QStringList>
#include <QTranslator>
#include <memory>

class QApplication;
class QLocale;
class QString;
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

// The program's own language, which needs no translation.
inline constexpr char kProgramLanguage[] = "es";

// The language of the run: the first of the user's languages, in their order of preference
// ("es-ES", "es_ES" or "es", as QLocale::uiLanguages() gives them), that is Spanish or that one
// of `translated` serves ("en" serves "en-US"); Spanish when none is. `translated` names the
// languages of our window translations, as their files do ("en", "pt_BR"). The result is
// kProgramLanguage or one of `translated`.
QString chooseLanguage(const QStringList& userLanguages, const QStringList& translated);

// The languages of the window translations in `folder` (quenteliston_<language>.qm).
QStringList translatedLanguages(const QString& folder);

// The translations of a run, installed while this object lives: ours from `folder` and Qt's
// own, for one language chosen from `userLanguages`, so the windows and Qt's dialogs always
// speak the same language.
class ProgramTexts {
 public:
  explicit ProgramTexts(const QString& folder,
                        const QStringList& userLanguages = systemLanguages());
  ~ProgramTexts();
  ProgramTexts(const ProgramTexts&) = delete;
  ProgramTexts& operator=(const ProgramTexts&) = delete;

  const QString& language() const { return language_; }

  static QStringList systemLanguages();

 private:
  QString language_;
  QTranslator qt_;
  QTranslator window_;
  QTranslator dialogs_;
};

// The process's own set-up, before anything else of the run.
void prepareProcess();

// The whole run: start-up, the event loop and exit. Returns the process's exit code.
int runQuenteliston(int argc, char** argv);
