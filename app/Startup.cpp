#include "app/Startup.h"

#include "app/EventGuard.h"
#include "app/U_Principal.h"
#include "app/u_acercade.h"
#include "connection/u_configuracion.h"

#include <QDir>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace {

// An optional translation for the user's language, beside the executable; none is fine.
void installTranslation(QApplication& app, QTranslator& translator) {
  const QString folder = QCoreApplication::applicationDirPath();
  if (translator.load(QLocale(), QStringLiteral("quenteliston"), QStringLiteral("_"), folder))
    QApplication::installTranslator(&translator);
  Q_UNUSED(app);
}

}  // namespace

int runQuenteliston(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("quenteliston"));
  QTranslator translator;
  installTranslation(app, translator);

  // The three windows live for the whole run, created in this order.
  auto principal = std::make_unique<TFrm_Principal>();
  Frm_Principal = principal.get();
  auto configuracion = std::make_unique<Tfrm_configuracion>(principal.get());
  frm_configuracion = configuracion.get();
  auto acercade = std::make_unique<Tfrm_acercade>(principal.get());
  frm_acercade = acercade.get();

  principal->show();
  GuardedApplication::exec();

  frm_acercade = nullptr;
  frm_configuracion = nullptr;
  Frm_Principal = nullptr;
  return 0;
}
