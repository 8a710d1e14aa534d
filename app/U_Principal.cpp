/*
 * Holds the main window: menus, two tab pages that share one SamplingState, a shared colour
 * dialog, and the settings passes. The constructor builds menus, then pages, then the controls
 * that reach into the pages, and only then connects tab changes. The first show of the window runs
 * FormShow. FormShow resets the flags and reads the settings file through LeeINI. Menu handlers
 * open the modal dialogs, start the simulator bridge or open the help page. Every handler runs
 * through onEvent or runGuarded.
 */
#include "app/U_Principal.h"

#include "app/u_acercade.h"
#include "connection/u_configuracion.h"
#include "core/Colors.h"
#include "core/IniFile.h"
#include "core/SettingsLayout.h"
#include "core/SettingsPath.h"
#include "forms/ItemList.h"
#include "forms/ModalWindow.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "ui/EventGuard.h"
#include "ui/ScreenCursor.h"

#include <QApplication>
#include <QColor>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTabWidget>

// Set and cleared by ProgramWindows in Startup.cpp.
TFrm_Principal* Frm_Principal = nullptr;

TFrm_Principal::TFrm_Principal(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("Frm_Principal"));
  setWindowTitle(defaultTitle());
  QFont windowFont = font();
  windowFont.setPixelSize(16);
  setFont(windowFont);
  resize(1146, 624);
  setMinimumSize(1146, 624);

  // The order matters: createSharedControls reads the pages' selectors, and bindPageChanges comes
  // after createPages. That way its setCurrentIndex(1) fires no page handler.
  createMenus();
  createPages();
  createSharedControls();
  bindPageChanges();

  // Building the window makes its active page, "Analógico", visible: its show handler runs
  // now, once, before the window comes up.
  runGuarded([this] { paginaA_->Tab_Show(); });
}

TFrm_Principal::~TFrm_Principal() = default;

QString TFrm_Principal::defaultTitle() {
  return tr("quenteliston - Visualizador gráfico para autómatas");
}

ConnectionFields TFrm_Principal::connectionFields() const {
  // These fields hold whatever the last LeeINI read.
  return {DireccionIP, PortoPLC, TipoPLC};
}

void TFrm_Principal::setConnected(bool connected) {
  connected_ = connected;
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

  // The handler is a member-function pointer, so one lambda serves every top-level entry and
  // routes it through the event guard.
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

  // Ayuda is a submenu, so its actions are connected one by one rather than through addEntry.
  Mnu_Ayuda = Mnu_Principal->addMenu(tr("&Ayuda"));
  Mnu_Ayuda->setObjectName(QStringLiteral("Mnu_Ayuda"));
  Mnu_Online = Mnu_Ayuda->addAction(tr("Ayuda &online"));
  Mnu_Online->setObjectName(QStringLiteral("Mnu_Online"));
  onEvent(Mnu_Online, &QAction::triggered, this, [this] { Mnu_OnlineClick(); });
  Mnu_Acercade = Mnu_Ayuda->addAction(tr("Acerca de..."));
  Mnu_Acercade->setObjectName(QStringLiteral("Mnu_Acercade"));
  onEvent(Mnu_Acercade, &QAction::triggered, this, [this] { Mnu_AcercadeClick(); });

  // Added last, so Salir sits after Ayuda on the menu bar.
  Mnu_Salir = addEntry(QStringLiteral("Mnu_Salir"), tr("&Salir"), &TFrm_Principal::Mnu_SalirClick);
}

void TFrm_Principal::createPages() {
  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  setCentralWidget(PageControl1);

  Tab_Dixital = new QWidget;
  Tab_Dixital->setObjectName(QStringLiteral("Tab_Dixital"));
  // Both pages get this window as host and the shared sampling_, which is declared before them and
  // so already exists.
  paginaD_ = std::make_unique<DigitalPage>(*this, sampling_, Tab_Dixital);
  PageControl1->addTab(Tab_Dixital, tr("Digital"));

  Tab_Analoxico = new QWidget;
  Tab_Analoxico->setObjectName(QStringLiteral("Tab_Analoxico"));
  paginaA_ = std::make_unique<AnalogPage>(*this, sampling_, Tab_Analoxico);
  PageControl1->addTab(Tab_Analoxico, tr("Analógico"));
  // Each page holds the other, so both pairings are needed.
  paginaD_->pairWith(*paginaA_);
  paginaA_->pairWith(*paginaD_);

  // Index 1 is the analog tab. Its show handler runs explicitly in the constructor, because no
  // handler is connected yet.
  PageControl1->setCurrentIndex(1);
}

void TFrm_Principal::createSharedControls() {
  Dlg_Color.color = Qt::black;
  const std::array<TColor, 16> standard = standardColors();
  // Fills the dialog's sixteen custom colours from the standard ones, converted from TColor to
  // QColor.
  for (std::size_t i = 0; i < standard.size(); ++i)
    Dlg_Color.customColors[i] = toQColor(standard[i]);

  // "Ca&mbiar todos": one check mark for the three channel-1 selectors of both pages.
  Mnu_Todos = new QMenu(this);
  Mnu_Todos->setObjectName(QStringLiteral("Mnu_Todos"));
  Mnu_Todo = Mnu_Todos->addAction(tr("Ca&mbiar todos"));
  Mnu_Todo->setObjectName(QStringLiteral("Mnu_Todo"));
  Mnu_Todo->setCheckable(true);
  for (ItemList* list :
       {paginaD_->ui().Cmb_Area(1), paginaA_->ui().Cmb_Tipo(1), paginaA_->ui().Cmb_AreaA(1)}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click on any of the three selectors pops the same menu at the click point, so its
    // one check mark applies to all three.
    QObject::connect(list, &QWidget::customContextMenuRequested, this,
                     [this, list](const QPoint& at) { Mnu_Todos->popup(list->mapToGlobal(at)); });
  }
}

void TFrm_Principal::bindPageChanges() {
  // Qt calls slots in connection order, so the show handler runs first and drawTraces second. Only
  // this first slot goes through the event guard.
  onEvent(PageControl1, &QTabWidget::currentChanged, this, [this] {
    if (PageControl1->currentWidget() == Tab_Dixital) paginaD_->Tab_Show();
    if (PageControl1->currentWidget() == Tab_Analoxico) paginaA_->Tab_Show();
  });
  QObject::connect(PageControl1, &QTabWidget::currentChanged, this, [this] {
    // Any page other than the digital one draws the analog traces.
    if (PageControl1->currentWidget() == Tab_Dixital)
      paginaD_->drawTraces();
    else
      paginaA_->drawTraces();
  });
}

bool TFrm_Principal::copiesToAll() const {
  return Mnu_Todo->isChecked();
}

// Closes the link, then clears the connected flag and the peer title.
void TFrm_Principal::linkEnded() {
  link_.closeLink();
  setConnected(false);
  setDefaultTitle();
}

void TFrm_Principal::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Only the program's own show counts; a restore from the task bar is not a new show.
  if (event->spontaneous() || shown_) return;
  shown_ = true;
  // Centred only on this first own show.
  centreOnScreen(*this);
  runGuarded([this] { FormShow(); });
}

void TFrm_Principal::FormShow() {
  setConnected(false);
  paginaD_->setRecordingFlag(false);
  paginaA_->setRecordingFlag(false);
  sampling_.lightCounter = 0;
  LeeINI();
  paginaD_->hideTraces();
  paginaA_->hideTraces();
  // Channels are numbered from 1 to kChannels.
  for (int n = 1; n <= kChannels; ++n) paginaA_->applyReadLengthRule(n);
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
  // If the bridge already runs, only a message is shown. Otherwise it is started elevated, with
  // this window's native id passed as an integer.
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
  // Only the low byte of the stored type is kept: 0x105 gives 5.
  TipoPLC = static_cast<uint8_t>(stored.connection.plc & 0xFF);

  // Every number of both pages before the first colour.
  paginaD_->loadNumbers(stored.digital);
  paginaA_->loadNumbers(stored.analog);

  // The colours read before a bad one are loaded; then its error ends the pass.
  paginaD_->loadColors(stored.digital.color, stored.digitalColorsRead());
  paginaA_->loadColors(stored.analog.color, stored.analogColorsRead());
  // Throws after the numbers and the colours before the bad one are already loaded, so the pages
  // keep that partial state.
  if (stored.colorError) throw *stored.colorError;
}

void TFrm_Principal::EscribeINIDigi() {
  IniFile ini(settingsPath());
  // Writes only the digital page's settings into the shared settings file.
  writeSettings(ini, paginaD_->settings());
  ini.UpdateFile();
}

void TFrm_Principal::EscribeINIAna() {
  IniFile ini(settingsPath());
  // Writes only the analog page's settings into the same file as EscribeINIDigi.
  writeSettings(ini, paginaA_->settings());
  ini.UpdateFile();
}
