#include "app/Startup.h"

#include "app/U_Principal.h"
#include "app/u_acercade.h"
#include "connection/u_configuracion.h"
#include "ui/AppIcon.h"
#include "ui/EventGuard.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

ProgramWindows::ProgramWindows() {
  principal_ = std::make_unique<TFrm_Principal>();
  Frm_Principal = principal_.get();
  configuracion_ = std::make_unique<Tfrm_configuracion>(*principal_, principal_.get());
  frm_configuracion = configuracion_.get();
  acercade_ = std::make_unique<Tfrm_acercade>(principal_.get());
  frm_acercade = acercade_.get();
}

ProgramWindows::~ProgramWindows() {
  frm_acercade = nullptr;
  frm_configuracion = nullptr;
  acercade_.reset();
  configuracion_.reset();
  Frm_Principal = nullptr;
}

bool installTranslation(QTranslator& translator, const QString& name, const QString& folder,
                        const QLocale& locale) {
  if (!translator.load(locale, name, QStringLiteral("_"), folder)) return false;
  return QCoreApplication::installTranslator(&translator);
}

bool installQtTranslation(QTranslator& translator, const QLocale& locale) {
  return installTranslation(translator, QStringLiteral("qtbase"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath), locale);
}

int runQuenteliston(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quenteliston"));
  QApplication::setWindowIcon(appIcon());
  QTranslator qtTexts;
  installQtTranslation(qtTexts, QLocale());
  const QString folder = QCoreApplication::applicationDirPath();
  QTranslator windowTexts;
  installTranslation(windowTexts, QStringLiteral("quenteliston"), folder, QLocale());
  QTranslator dialogTexts;
  installTranslation(dialogTexts, QStringLiteral("quenteliston_ids"), folder, QLocale());

  ProgramWindows windows;
  windows.principal().show();
  GuardedApplication::exec();
  // Every line already reached the system when it was written; closing ends the file cleanly.
  // The link closes with the main window.
  Archivo.close();
  return 0;
}
