#include "app/U_Principal.h"

#include "app/u_acercade.h"
#include "connection/u_configuracion.h"
#include "core/Colors.h"
#include "core/IniFile.h"
#include "core/SettingsLayout.h"
#include "core/SettingsPath.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/ModalWindow.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "ui/EventGuard.h"
#include "ui/ScreenCursor.h"

#include <QApplication>
#include <QLineSeries>
#include <QMenuBar>
#include <QShowEvent>
#include <QSpinBox>
#include <QTabWidget>

TFrm_Principal* Frm_Principal = nullptr;

PerChannel<uint8_t> Longitud;
int64_t ContadorD = 0;
int64_t ContadorA = 0;
bool GuardarD = false;
bool GuardarA = false;
int32_t ContadorLed = 0;
DataFile Archivo;

void resetSamplingState() {
  Longitud = {};
  ContadorD = 0;
  ContadorA = 0;
  GuardarD = false;
  GuardarA = false;
  ContadorLed = 0;
  Archivo.close();
}

namespace {

// The pages' controls as the settings records hold them.
DigitalSettings digitalSettingsOf(const TFrm_Principal& w) {
  DigitalSettings settings;
  for (int n = 1; n <= kChannels; ++n) {
    settings.area(n) = w.Cmb_Area(n)->itemIndex();
    settings.byteAddress(n) = w.Sp_Byte(n)->value();
    settings.bit(n) = w.Sp_Bit(n)->value();
    settings.color(n) = w.Color_(n)->brushColor();  // the swatch, not the trace
  }
  return settings;
}

AnalogSettings analogSettingsOf(const TFrm_Principal& w) {
  AnalogSettings settings;
  for (int n = 1; n <= kChannels; ++n) {
    settings.area(n) = w.Cmb_AreaA(n)->itemIndex();
    settings.type(n) = w.Cmb_Tipo(n)->itemIndex();
    settings.number(n) = w.Sp_NumA(n)->value();
    settings.address(n) = w.Sp_DirA(n)->value();
    settings.color(n) = w.Color_A(n)->brushColor();
  }
  settings.yLower = w.Sp_L->value();
  settings.yUpper = w.Sp_H->value();
  return settings;
}

}  // namespace

TFrm_Principal::TFrm_Principal(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Frm_Principal"));
  setWindowTitle(defaultTitle());
  QFont windowFont = font();
  windowFont.setPixelSize(16);
  setFont(windowFont);
  resize(1146, 624);
  setMinimumSize(1146, 624);

  createMenus();
  createPages();
  bindPageEvents();
  createSampling();

  // Building the window makes its active page, "Analógico", visible: its show handler runs
  // now, once, before the window comes up.
  runGuarded([this] { Tab_AnaloxicoShow(); });
}

TFrm_Principal::~TFrm_Principal() = default;

QString TFrm_Principal::defaultTitle() {
  return tr("quenteliston - Visualizador gráfico para autómatas");
}

ConnectionFields TFrm_Principal::connectionFields() const {
  return {DireccionIP, PortoPLC, TipoPLC};
}

void TFrm_Principal::setConnected(bool connected) {
  PLCConectado = connected;
}

void TFrm_Principal::setPeerTitle(const QString& peer) {
  setWindowTitle(QStringLiteral("quenteliston - conectado con ") + peer);
}

void TFrm_Principal::setDefaultTitle() {
  setWindowTitle(defaultTitle());
}

void TFrm_Principal::reloadSettings() {
  LeeINI();
}

void TFrm_Principal::createMenus() {
  Mnu_Principal = menuBar();
  Mnu_Principal->setObjectName(QStringLiteral("Mnu_Principal"));

  auto addEntry = [this](const QString& name, const QString& caption,
                         void (TFrm_Principal::*handler)()) {
    auto* action = Mnu_Principal->addAction(caption);
    action->setObjectName(name);
    onEvent(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    return action;
  };
  Mnu_Comunica = addEntry(QStringLiteral("Mnu_Comunica"), tr("&Comunicación"),
                          &TFrm_Principal::Mnu_ComunicaClick);
  Mnu_PLCSim =
      addEntry(QStringLiteral("Mnu_PLCSim"), tr("&PLCSim"), &TFrm_Principal::Mnu_PLCSimClick);

  Mnu_Ayuda = Mnu_Principal->addMenu(tr("&Ayuda"));
  Mnu_Ayuda->setObjectName(QStringLiteral("Mnu_Ayuda"));
  Mnu_Online = Mnu_Ayuda->addAction(tr("Ayuda &online"));
  Mnu_Online->setObjectName(QStringLiteral("Mnu_Online"));
  onEvent(Mnu_Online, &QAction::triggered, this, [this] { Mnu_OnlineClick(); });
  Mnu_Acercade = Mnu_Ayuda->addAction(tr("Acerca de..."));
  Mnu_Acercade->setObjectName(QStringLiteral("Mnu_Acercade"));
  onEvent(Mnu_Acercade, &QAction::triggered, this, [this] { Mnu_AcercadeClick(); });

  Mnu_Salir = addEntry(QStringLiteral("Mnu_Salir"), tr("&Salir"), &TFrm_Principal::Mnu_SalirClick);
}

void TFrm_Principal::createPages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  setCentralWidget(PageControl1);

  Tab_Dixital = new QWidget;
  Tab_Dixital->setObjectName(QStringLiteral("Tab_Dixital"));
  setupDigitalPage(Tab_Dixital);
  PageControl1->addTab(Tab_Dixital, tr("Digital"));

  Tab_Analoxico = new QWidget;
  Tab_Analoxico->setObjectName(QStringLiteral("Tab_Analoxico"));
  setupAnalogPage(Tab_Analoxico);
  PageControl1->addTab(Tab_Analoxico, tr("Analógico"));

  PageControl1->setCurrentIndex(1);
}

void TFrm_Principal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the program's own show counts; a restore from the task bar is not a new show.
  if (event->spontaneous() || shown_) return;
  shown_ = true;
  centreOnScreen(*this);
  runGuarded([this] { FormShow(); });
}

void TFrm_Principal::FormShow() {
  PLCConectado = false;
  GuardarD = false;
  GuardarA = false;
  ContadorLed = 0;
  LeeINI();
  for (QLineSeries* serie : Serie_) serie->setVisible(false);
  for (QLineSeries* serie : Serie_A) serie->setVisible(false);
  for (int n = 1; n <= kChannels; ++n) applyReadLengthRule(n);
}

void TFrm_Principal::Mnu_ComunicaClick() {
  showModal(*frm_configuracion);
}

void TFrm_Principal::Mnu_AcercadeClick() {
  showModal(*frm_acercade);
}

void TFrm_Principal::Mnu_SalirClick() {
  QApplication::quit();
}

void TFrm_Principal::Mnu_PLCSimClick() {
  if (processRuns(kBridgeExecutable)) {
    prompts().showMessage(tr("Ya se está ejecutando QuorToPLCSim"));
    return;
  }
  launcher().startElevated(kBridgeExecutable, static_cast<std::uintptr_t>(winId()));
}

void TFrm_Principal::Mnu_OnlineClick() {
  launcher().openUrl(kOnlineHelpAddress);
}

void TFrm_Principal::LeeINI() {
  const StoredSettings stored = readSettings(IniFile(settingsPath()));

  DireccionIP = stored.connection.ip;
  PortoPLC = stored.connection.port;
  TipoPLC = static_cast<uint8_t>(stored.connection.plc & 0xFF);

  // Control by control in the file's order: a Y limit's change handler sees what came before.
  const DigitalSettings& digital = stored.digital;
  for (int n = 1; n <= kChannels; ++n) Cmb_Area(n)->setItemIndex(digital.area(n));
  for (int n = 1; n <= kChannels; ++n) Sp_Byte(n)->setValue(digital.byteAddress(n));
  for (int n = 1; n <= kChannels; ++n) Sp_Bit(n)->setValue(digital.bit(n));

  const AnalogSettings& analog = stored.analog;
  for (int n = 1; n <= kChannels; ++n) Cmb_AreaA(n)->setItemIndex(analog.area(n));
  for (int n = 1; n <= kChannels; ++n) Cmb_Tipo(n)->setItemIndex(analog.type(n));
  for (int n = 1; n <= kChannels; ++n) Sp_NumA(n)->setValue(analog.number(n));
  for (int n = 1; n <= kChannels; ++n) Sp_DirA(n)->setValue(analog.address(n));
  applyStoredYLimits(analog.yLower, analog.yUpper);

  // The colours read before a bad one are loaded; then its error ends the pass.
  for (int n = 1; n <= kChannels && stored.digitalColorRead(n); ++n)
    setDigitalColor(n, digital.color(n));
  for (int n = 1; n <= kChannels && stored.analogColorRead(n); ++n)
    setAnalogColor(n, analog.color(n));
  if (stored.colorError) throw *stored.colorError;
}

void TFrm_Principal::EscribeINIDigi() {
  IniFile ini(settingsPath());
  writeSettings(ini, digitalSettingsOf(*this));
  ini.UpdateFile();
}

void TFrm_Principal::EscribeINIAna() {
  IniFile ini(settingsPath());
  writeSettings(ini, analogSettingsOf(*this));
  ini.UpdateFile();
}
