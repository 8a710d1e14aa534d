#include "connection/u_configuracion.h"

#include "core/IniFile.h"
#include "core/IntConvert.h"
#include "core/SettingsLayout.h"
#include "core/SettingsPath.h"
#include "forms/ItemList.h"
#include "forms/TextStart.h"
#include "s7/PlcLink.h"
#include "ui/EventGuard.h"
#include "ui/Prompts.h"
#include "ui/ScreenCursor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QTranslator>
#include <optional>

Tfrm_configuracion* frm_configuracion = nullptr;

namespace {

// Status and message texts, by identifier. The defaults below are built into the program
// (translations/quenteliston_ids.ts); a translation for the user's language takes precedence.

//% "La Dirección IP no es válida"
const char* const rsladireccinip = QT_TRID_NOOP("u_configuracion.rsladireccinip");
//% "No puedo establecer conexión..."
const char* const rsnopuedoestab = QT_TRID_NOOP("u_configuracion.rsnopuedoestab");
//% "Conectando con "
const char* const rsconectandoco = QT_TRID_NOOP("u_configuracion.rsconectandoco");
//% "Conexión O.K. creando interface..."
const char* const rsonexinokcrea = QT_TRID_NOOP("u_configuracion.rsonexinokcrea");
//% "Inicialización do adaptador O.K. creando conexión..."
const char* const rsinicializaci = QT_TRID_NOOP("u_configuracion.rsinicializaci");
//% "Problemas en la conexión..."
const char* const rsproblemasenl = QT_TRID_NOOP("u_configuracion.rsproblemasenl");
//% "Conexión correcta. Listo para operar..."
const char* const rsconexincorre = QT_TRID_NOOP("u_configuracion.rsconexincorre");

// The default texts, compiled from the id-based source into the program's resources.
const QTranslator& defaultTexts() {
  static const QTranslator* const translator = [] {
    auto* t = new QTranslator;
    (void)t->load(QStringLiteral(":/i18n/quenteliston_ids.qm"));
    return t;
  }();
  return *translator;
}

// qtTrId answers the identifier itself when no installed translation has the text.
QString text(const char* id) {
  const QString translated = qtTrId(id);
  if (translated != QLatin1String(id)) return translated;
  const QString fallback = defaultTexts().translate(nullptr, id);
  return fallback.isEmpty() ? translated : fallback;
}

// The character a key press types, as the key filter sees it; nothing for keys that type no
// character (arrows, Home, Delete, function keys...) and for Tab, which stays navigation.
std::optional<char> typedCharacter(const QKeyEvent& event) {
  const int key = event.key();
  const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
  switch (key) {
    case Qt::Key_Backspace:
      return ctrl ? '\x7f' : '\b';
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return '\r';
    case Qt::Key_Escape:
      return '\x1b';
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
      return std::nullopt;
    default:
      break;
  }
  if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>(key - Qt::Key_A + 1);
  const QString typed = event.text();
  if (typed.isEmpty()) return std::nullopt;
  const char16_t c = typed.at(0).unicode();
  // Outside the 8-bit range: some character the filter swallows.
  return c < 0x100 ? static_cast<char>(c) : '?';
}

bool isModifierKey(int key) {
  switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool EsNumero(char c) {
  return c >= '0' && c <= '9';
}

bool ValidaIP(const QString& ip1, const QString& ip2, const QString& ip3, const QString& ip4) {
  const QString* octets[] = {&ip1, &ip2, &ip3, &ip4};
  for (const QString* octet : octets)
    if (octet->isEmpty()) return false;
  for (const QString* octet : octets)
    if (StrToInt(*octet) > 254) return false;
  return true;
}

Tfrm_configuracion::Tfrm_configuracion(ConnectionHost& host, QWidget* parent)
    : ModalWindow(parent), host_(host) {
  ui_.setupConfiguracion(this);

  for (QLineEdit* box : {ui_.IP1, ui_.IP2, ui_.IP3, ui_.IP4, ui_.Ed_Porto})
    box->installEventFilter(this);
  for (QLineEdit* box : {ui_.IP1, ui_.IP2, ui_.IP3})
    onEvent(box, &QLineEdit::textChanged, this, [this, box] { IPChange(*box); });
  onEvent(ui_.RG_Fabricante, &QComboBox::activated, this, [this] { RG_FabricanteChange(); });
  onEvent(ui_.Btn_Aceptar, &QPushButton::clicked, this, [this] { Btn_AceptarClick(); });
  onEvent(ui_.Btn_Cancelar, &QPushButton::clicked, this, [this] { Btn_CancelarClick(); });
}

void Tfrm_configuracion::showEvent(QShowEvent* event) {
  ModalWindow::showEvent(event);
  if (event->spontaneous()) return;
  autoEntered_ = nullptr;
  runGuarded([this] { FormShow(); });
}

bool Tfrm_configuracion::eventFilter(QObject* watched, QEvent* event) {
  auto* box = qobject_cast<QLineEdit*>(watched);
  if (!box) return QDialog::eventFilter(watched, event);

  if (event->type() == QEvent::FocusIn) {
    // Receiving the focus selects the whole text, so typing replaces it; a click places the
    // caret instead. Qt does the first for Tab, Shift+Tab and shortcuts only, and with the
    // cursor at the end, where a stored text too long for the box would show its end alone.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    const bool qtSelects = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
                           reason == Qt::ShortcutFocusReason;
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::OtherFocusReason ||
        (qtSelects && !box->hasSelectedText()))
      selectAllFromStart(*box);
    return false;
  }
  if (event->type() == QEvent::FocusOut || event->type() == QEvent::MouseButtonPress) {
    // Leaving the box, or clicking into it, makes a "." there the user's own again.
    if (box == autoEntered_) autoEntered_ = nullptr;
    return false;
  }
  if (event->type() != QEvent::KeyPress) return false;

  const auto& keyEvent = *static_cast<QKeyEvent*>(event);
  const bool firstKeyAfterAutoMove = box == autoEntered_;
  // A modifier pressed on its own is part of the next key, not a key of its own.
  if (!isModifierKey(keyEvent.key())) autoEntered_ = nullptr;
  const std::optional<char> typed = typedCharacter(keyEvent);
  if (!typed) return false;
  // Whoever types an address types "." after three digits: the box already moved on by
  // itself, and the "." must not skip the next box too.
  if (*typed == '.' && firstKeyAfterAutoMove) return true;
  char Key = *typed;
  const bool hadText = !box->text().isEmpty();
  runGuarded([&] { KeyPress(*box, Key); });
  if (Key == 0) return true;
  if (Key == '\x7f' && hadText) {
    // Ctrl+Backspace deletes one character, as Backspace does (Qt would delete a word).
    box->backspace();
    return true;
  }
  return false;
}

void Tfrm_configuracion::KeyPress(const QLineEdit& box, char& Key) {
  procesatecla(Key, static_cast<int32_t>(box.text().size()));
}

void Tfrm_configuracion::procesatecla(char& Key, int32_t LongitudTexto) {
  if (Key == '\b' || Key == '\x7f') {
    if (LongitudTexto != 0) return;
    selectNext(false);
    // The next Backspace then deletes the last character of the box now focused.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget())) {
      edit->deselect();
      edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
    return;
  }
  if (Key == '.') {
    Key = 0;
    salta();
    return;
  }
  if (EsNumero(Key)) return;
  Key = 0;
}

void Tfrm_configuracion::salta() {
  selectNext(true);
}

void Tfrm_configuracion::selectNext(bool forward) {
  const auto count = static_cast<int>(ui_.TabOrder.size());
  if (count == 0) return;
  int index = static_cast<int>(ui_.TabOrder.indexOf(focusWidget()));
  // With no control focused the forward search starts with the first control, the backward
  // one with the last.
  if (index < 0) index = forward ? count - 1 : 0;
  for (int step = 1; step <= count; ++step) {
    const int at = ((index + (forward ? step : -step)) % count + count) % count;
    QWidget* candidate = ui_.TabOrder.at(at);
    if (candidate->parentWidget() == this && candidate->isEnabled() && !candidate->isHidden()) {
      candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
      return;
    }
  }
}

void Tfrm_configuracion::IPChange(const QLineEdit& box) {
  if (box.text().size() != 3) return;
  const QWidget* const before = focusWidget();
  salta();
  if (focusWidget() != before) autoEntered_ = qobject_cast<QLineEdit*>(focusWidget());
}

void Tfrm_configuracion::RG_FabricanteChange() {
  const int index = ui_.RG_Fabricante->itemIndex();
  if (index == 0 || index == 1) ui_.Ed_Porto->setText(QStringLiteral("102"));
}

void Tfrm_configuracion::Btn_CancelarClick() {
  close();
}

void Tfrm_configuracion::FormShow() {
  limpacadros();
  ExtraeIP();
  // While a driver is selected the port box offers its port at every show.
  RG_FabricanteChange();
}

void Tfrm_configuracion::limpacadros() {
  ui_.Lbl_Conexion->setText(QString());
}

void Tfrm_configuracion::ExtraeIP() {
  const ConnectionFields settings = host_.connectionFields();
  const QString& stored = settings.DireccionIP;
  // Every "." separates two pieces, empty ones included; the empty text has none.
  const QStringList pieces = stored.isEmpty() ? QStringList() : stored.split(QLatin1Char('.'));
  QLineEdit* const boxes[] = {ui_.IP1, ui_.IP2, ui_.IP3, ui_.IP4};
  auto fill = [](QLineEdit* box, const QString& text) {
    // The same text is no change and moves no focus.
    if (box->text() == text) return;
    box->setText(text);
    showFromStart(*box);
  };
  for (int i = 0; i < 4 && i < pieces.size(); ++i) fill(boxes[i], pieces.at(i));
  fill(ui_.Ed_Porto, QString::number(settings.PortoPLC));
  ui_.RG_Fabricante->setItemIndex(settings.TipoPLC);
  // The filling moves the focus on as typing would, but a "." typed next is the user's own: the
  // one swallowed is a "." typed right after the digits that filled a box.
  autoEntered_ = nullptr;
}

QString Tfrm_configuracion::addressText() const {
  return ui_.IP1->text() + QLatin1Char('.') + ui_.IP2->text() + QLatin1Char('.') + ui_.IP3->text() +
         QLatin1Char('.') + ui_.IP4->text();
}

void Tfrm_configuracion::Btn_AceptarClick() {
  // The attempt repaints its status with processEvents, where a second click could land: it
  // must not start an attempt inside this one.
  if (attempting_) return;
  attempting_ = true;
  const auto attemptEnds = qScopeGuard([this] { attempting_ = false; });
  if (!ValidaIP(ui_.IP1->text(), ui_.IP2->text(), ui_.IP3->text(), ui_.IP4->text())) {
    prompts().showMessage(text(rsladireccinip));
    return;
  }
  if (ui_.Ed_Porto->text().isEmpty()) {
    prompts().showMessage(text(rsnopuedoestab));
    return;
  }
  const QString address = addressText();
  ui_.Lbl_Conexion->setText(text(rsconectandoco) + address + QStringLiteral(" ..."));
  ui_.Lbl_Conexion->setVisible(true);
  setScreenCursor(ScreenCursor::HourGlass);
  // However the attempt ends with the dialog still open, an error included, the cursor is the
  // default one again; a successful connect closes the dialog, whose modal show restores it.
  closedByConnect_ = false;
  const auto restoreCursor = qScopeGuard([this] {
    if (!closedByConnect_) setScreenCursor(ScreenCursor::Default);
  });
  QCoreApplication::processEvents();

  int slot = 0;
  switch (ui_.RG_Fabricante->itemIndex()) {
    case 0:  // Siemens 1200/1500
      slot = 0;
      break;
    case 1:  // Siemens 300
      slot = 2;
      break;
    default:
      return;
  }

  const int32_t port = StrToInt(ui_.Ed_Porto->text());
  PlcLink& link = host_.link();
  bool linked = false;
  // From the socket step on, an attempt that ends without a connection, an error included,
  // leaves no link open and no peer in the title: the earlier link is no longer the one the
  // user asked for. A link that connected but is dropped all the same (the settings could not
  // be written or read again) must not stay announced as ready.
  const auto dropUnconnectedLink = qScopeGuard([this, &linked] {
    if (closedByConnect_) return;
    host_.linkEnded();
    if (linked) limpacadros();
  });
  const PlcLink::ConnectResult result =
      link.connect(address.toLatin1().toStdString(), port, slot, [this](PlcLink::ConnectStep step) {
        if (step == PlcLink::ConnectStep::SocketOpen) showStep(rsonexinokcrea);
        if (step == PlcLink::ConnectStep::InterfaceMade) showStep(rsinicializaci);
      });
  switch (result) {
    case PlcLink::ConnectResult::Connected:
      linked = true;
      Conectado(true);
      return;
    case PlcLink::ConnectResult::NoSocket:
      Conectado(false);
      return;
    case PlcLink::ConnectResult::Refused:
      ui_.Lbl_Conexion->setText(text(rsproblemasenl));
      host_.setConnected(false);
      setScreenCursor(ScreenCursor::Default);
      return;
  }
}

void Tfrm_configuracion::showStep(const char* id) {
  ui_.Lbl_Conexion->setText(text(id));
  ui_.Lbl_Conexion->repaint();
}

void Tfrm_configuracion::Conectado(bool ok) {
  if (ok) {
    ui_.Lbl_Conexion->setText(text(rsconexincorre));
    host_.setPeerTitle(addressText() + QLatin1Char(':') + ui_.Ed_Porto->text());
    EscribeIni();
    host_.reloadSettings();
    host_.setConnected(true);
    close();
    closedByConnect_ = true;
    return;
  }
  ui_.Lbl_Conexion->setText(QString());
  prompts().showMessage(text(rsnopuedoestab));
  host_.setConnected(false);
  QCoreApplication::processEvents();
  setScreenCursor(ScreenCursor::Default);
}

void Tfrm_configuracion::EscribeIni() {
  IniFile ini(settingsPath());
  writeSettings(ini, ConnectionSettings{.ip = addressText(),
                                        .port = StrToInt(ui_.Ed_Porto->text()),
                                        .plc = ui_.RG_Fabricante->itemIndex()});
  ini.UpdateFile();
}
