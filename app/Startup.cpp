/*
 * Sets up a run: the windows that live for the whole run, the translations of one language, and
 * the order of start-up. ProgramWindows builds the main window, then the connection dialog on it,
 * then the About window, and publishes each through its global. ProgramTexts matches the user's
 * languages against the quenteliston_<language>.qm files in a folder and installs Qt's translation
 * and the program's. runQuenteliston creates the texts before the windows, so the windows' tr()
 * calls already see the installed translators.
 */
#include "app/Startup.h"

#include "app/U_Principal.h"
#include "app/u_acercade.h"
#include "connection/u_configuracion.h"
#include "platform/ProcessSetup.h"
#include "ui/AppIcon.h"
#include "ui/EventGuard.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>

ProgramWindows::ProgramWindows() {
  principal_ = std::make_unique<TFrm_Principal>();
  Frm_Principal = principal_.get();
  configuracion_ = std::make_unique<Tfrm_configuracion>(*principal_, principal_.get());
  frm_configuracion = configuracion_.get();
  acercade_ = std::make_unique<Tfrm_acercade>(principal_.get());
  frm_acercade = acercade_.get();
}

// The globals are cleared first, so nothing reaches a window being destroyed through them. The
// dialogs go before principal_, which member destruction frees after this body; the connection
// dialog was built on the main window.
ProgramWindows::~ProgramWindows() {
  frm_acercade = nullptr;
  frm_configuracion = nullptr;
  acercade_.reset();
  configuracion_.reset();
  Frm_Principal = nullptr;
}

bool installTranslation(QTranslator& translator, const QString& name, const QString& folder,
                        const QLocale& locale) {
  // Without a matching name_<locale>.qm file the translator is never installed and the caller just
  // carries on untranslated.
  if (!translator.load(locale, name, QStringLiteral("_"), folder)) return false;
  return QCoreApplication::installTranslator(&translator);
}

bool installQtTranslation(QTranslator& translator, const QLocale& locale) {
  return installTranslation(translator, QStringLiteral("qtbase"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath), locale);
}

namespace {

const QString kWindowTexts = QStringLiteral("quenteliston");
const QString kDialogTexts = QStringLiteral("quenteliston_ids");

// The forms of a user's language from the whole to the bare language, written as our file
// names write them: "es-ES" and "es_ES" alike give "es_ES", then "es".
QStringList fromWholeToLanguage(const QString& userLanguage) {
  QString form = userLanguage;
  form.replace(u'-', u'_');
  QStringList forms;
  for (;;) {
    forms << form;
    const qsizetype cut = form.lastIndexOf(u'_');
    // A cut at 0 or none stops the loop: "pt-BR" gives "pt_BR" and then "pt".
    if (cut <= 0) return forms;
    form.truncate(cut);
  }
}

}  // namespace

QString chooseLanguage(const QStringList& userLanguages, const QStringList& translated) {
  for (const QString& userLanguage : userLanguages) {
    const QStringList forms = fromWholeToLanguage(userLanguage);
    // Spanish is checked before any translation, so a user who prefers "es-MX" to "en" gets
    // Spanish even though "en" is translated.
    if (forms.last().compare(QLatin1String(kProgramLanguage), Qt::CaseInsensitive) == 0)
      return QLatin1String(kProgramLanguage);
    for (const QString& form : forms) {
      for (const QString& ours : translated) {
        // The spelling of `translated` is returned. For user languages "de-DE", "en-US" and
        // translated "en", "pt_BR": "de_DE" and "de" match nothing, "en_US" misses, and "en"
        // matches, giving "en".
        if (form.compare(ours, Qt::CaseInsensitive) == 0) return ours;
      }
    }
  }
  return QLatin1String(kProgramLanguage);
}

QStringList translatedLanguages(const QString& folder) {
  const QString prefix = kWindowTexts + u'_';
  const QString dialogPrefix = kDialogTexts + u'_';
  QStringList languages;
  const QStringList files =
      QDir(folder).entryList({prefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
  for (const QString& file : files) {
    // The window pattern quenteliston_*.qm also matches the dialog files quenteliston_ids_*.qm, so
    // those are skipped here.
    if (file.startsWith(dialogPrefix)) continue;
    // Strips the prefix and ".qm": "quenteliston_pt_BR.qm" gives "pt_BR".
    languages << file.mid(prefix.size()).chopped(3);
  }
  return languages;
}

ProgramTexts::ProgramTexts(const QString& folder, const QStringList& userLanguages)
    : language_(chooseLanguage(userLanguages, translatedLanguages(folder))) {
  const QLocale locale(language_);
  // Qt's own texts are installed for Spanish too, because Qt's dialogs are not Spanish by
  // themselves.
  installQtTranslation(qt_, locale);
  if (language_ == QLatin1String(kProgramLanguage)) return;
  installTranslation(window_, kWindowTexts, folder, locale);
  installTranslation(dialogs_, kDialogTexts, folder, locale);
}

ProgramTexts::~ProgramTexts() {
  // Removed in reverse order of installation.
  for (QTranslator* t : {&dialogs_, &window_, &qt_}) QCoreApplication::removeTranslator(t);
}

QStringList ProgramTexts::systemLanguages() {
  return QLocale::system().uiLanguages();
}

void prepareProcess() {
  ignoreFileSizeSignal();
}

int runQuenteliston(int argc, char** argv) {
  prepareProcess();
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quenteliston"));
  QApplication::setWindowIcon(appIcon());
  // Declared before `windows`, so the translators outlive every window.
  const ProgramTexts texts(QCoreApplication::applicationDirPath());

  ProgramWindows windows;
  windows.principal().show();
  GuardedApplication::exec();
  // Every line already reached the system when it was written; closing ends the file cleanly.
  // The link closes with the main window.
  windows.principal().samplingState().dataFile.close();
  return 0;
}
