// The connect sequence of the connection dialog, end to end against our S7 test server over
// loopback TCP: status line, cursor, title, settings, the connected flag and the link fields.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "connection/ConnectionHost.h"
#include "connection/u_configuracion.h"
#include "core/IniFile.h"
#include "core/SettingsPath.h"
#include "forms/ItemList.h"
#include "s7/PlcLink.h"
#include "s7/nodave.h"
#include "tests/s7server/S7TestServer.h"
#include "tests/support/ClosedPort.h"
#include "tests/support/Descriptors.h"
#include "tests/support/MustFinish.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"
#include "ui/ScreenCursor.h"

#include <gtest/gtest.h>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <chrono>
#include <optional>
#include <string>

using s7test::Fault;
using s7test::S7TestServer;
using namespace std::chrono_literals;

namespace {

// Status line text after a refused or unanswered connect (a DR, a close, a reset, a silent peer or
// a failed setup); in every such case the dialog stays open and no message box appears.
const QString kRefused = QStringLiteral("Problemas en la conexión...");
// Message box text when no socket opens (nothing listens at the port); the empty-port case below
// reports it as well.
const QString kNoConnection = QStringLiteral("No puedo establecer conexión...");
// Status line text once the link is set up; on this outcome the dialog closes.
const QString kConnected = QStringLiteral("Conexión correcta. Listo para operar...");
// Main window title when no peer is linked; every failed attempt below ends with it.
const QString kNoPeerTitle = QStringLiteral("quenteliston - Visualizador gráfico para autómatas");

// Records each text the status line shows on the screen, with the cursor at that moment.
class PaintRecorder : public QObject {
 public:
  // One recorded paint: the label's text and the cursor at that paint, so the test can see which
  // cursor the user saw for each step.
  struct Painted {
    QString text;
    ScreenCursor cursor;
  };
  // The recorder filters the label's events but does not own the label, so the label must outlive
  // it; in these tests both live for the whole test.
  explicit PaintRecorder(QLabel* label) : label_(label) { label->installEventFilter(this); }
  // Only paints are recorded, so a text that is set and replaced before the event loop paints it
  // never shows up. Returning false lets the label paint as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      // A repaint of an unchanged text is skipped: paints of "A", "A", "B", "A" record "A", "B",
      // "A".
      if (painted.empty() || painted.back().text != label_->text())
        painted.push_back({label_->text(), screenCursor()});
    }
    return false;
  }
  // The recorded texts, in the order they were painted.
  QStringList texts() const {
    QStringList out;
    for (const auto& p : painted) out << p.text;
    return out;
  }
  std::vector<Painted> painted;

 private:
  QLabel* label_;
};

// What attempt() types into the dialog. `octets` holds one text per address box; when it has fewer
// than four, value() leaves the missing boxes empty.
struct Entry {
  QStringList octets;
  QString port;
  int driver;  // 0 "Siemens 1200/1500", 1 "Siemens 300", -1 none
};

// What the attempt left while the dialog's modal show lasted.
struct Outcome {
  // True when the dialog is still shown after "&Aceptar", that is, the attempt did not close it.
  bool open = false;
  ScreenCursor cursor = ScreenCursor::Default;
  QString status;
  // Read as "not hidden" rather than "visible": a fresh dialog keeps its status line hidden until
  // an attempt shows it.
  bool statusVisible = false;
};

class ConectarTest : public WindowsTest {
 protected:
  // The server's port as decimal text, as the user would type it in the port box.
  QString port() const { return QString::number(server_.port()); }
  // The loopback address at this test's server port; driver 0 unless a test asks for 1 or -1.
  Entry loopback(int driver = 0) const { return {{"127", "0", "0", "1"}, port(), driver}; }

  // Opens the dialog from the menu, enters the values and presses "&Aceptar".
  Outcome attempt(const Entry& e) {
    // Stays in scope for the whole attempt, from opening the dialog until its modal show ends.
    const MustFinish bound("the connect attempt");
    Outcome out;
    // The hook runs inside the dialog's modal show, so the typing and the click happen while
    // Mnu_ComunicaClick() is still running. The outcome is captured there because when the show
    // ends the cursor is put back and the dialog may be gone.
    scripted().onModal = [&](QDialog&) {
      QLineEdit* boxes[] = {d().ui().IP1, d().ui().IP2, d().ui().IP3, d().ui().IP4};
      for (int i = 0; i < 4; ++i) boxes[i]->setText(e.octets.value(i));
      d().ui().RG_Fabricante->setItemIndex(e.driver);
      d().ui().Ed_Porto->setText(e.port);
      // The click runs the whole connect before returning, so the fields read next show how the
      // attempt ended.
      d().ui().Btn_Aceptar->click();
      out.open = d().isVisible();
      out.cursor = screenCursor();
      out.status = d().ui().Lbl_Conexion->text();
      out.statusVisible = !d().ui().Lbl_Conexion->isHidden();
    };
    // Returns only when the modal show ends.
    f().Mnu_ComunicaClick();
    // Cleared so a later modal show is not answered by this lambda, whose captured `e` and `out`
    // go out of scope on return.
    scripted().onModal = nullptr;
    return out;
  }

  QString stored(const char* key) const {
    const IniFile ini(folder_.iniPath());
    return ini.ReadString(QStringLiteral("Comunicacion"), QString::fromLatin1(key),
                          QStringLiteral("<none>"));
  }

  // Each test gets its own server, so accepted and open connection counts start at zero.
  S7TestServer server_;
};

TEST_F(ConectarTest, SuccessNamesThePeerSavesTheSettingsAndCloses) {
  // Installed before the attempt so it sees the first status paint.
  PaintRecorder recorder(d().ui().Lbl_Conexion);
  const Outcome out = attempt(loopback(0));

  EXPECT_FALSE(out.open);
  EXPECT_EQ(out.status, kConnected);
  EXPECT_TRUE(out.statusVisible);
  EXPECT_TRUE(f().plcConnected());
  EXPECT_EQ(f().windowTitle(), QStringLiteral("quenteliston - conectado con 127.0.0.1:") + port());
  EXPECT_EQ(stored("IP"), QStringLiteral("127.0.0.1"));
  EXPECT_EQ(stored("Porto"), port());
  EXPECT_EQ(stored("PLC"), QStringLiteral("0"));
  // Re-read into the main window.
  EXPECT_EQ(f().DireccionIP, QStringLiteral("127.0.0.1"));
  // Holds the port as a number, not as the typed text.
  EXPECT_EQ(f().PortoPLC, server_.port());
  EXPECT_EQ(f().TipoPLC, 0);
  // The modal show put back the cursor of its start.
  EXPECT_EQ(screenCursor(), ScreenCursor::Default);
  EXPECT_TRUE(scripted().messages().isEmpty());
  EXPECT_TRUE(scripted().errors().isEmpty());

  // Each step's text reached the screen while the library calls blocked, under the hourglass.
  const QStringList steps = {
      QStringLiteral("Conectando con 127.0.0.1 ..."),
      QStringLiteral("Conexión O.K. creando interface..."),
      QStringLiteral("Inicialización do adaptador O.K. creando conexión...")};
  // Only the first three painted texts are compared; the success text and any later ones may
  // follow.
  EXPECT_EQ(recorder.texts().mid(0, 3), steps);
  for (const auto& p : recorder.painted) {
    // The first step is left out of the hourglass check; only the texts painted after it must show
    // the hourglass.
    if (steps.contains(p.text) && p.text != steps[0]) {
      EXPECT_EQ(p.cursor, ScreenCursor::HourGlass) << p.text.toStdString();
    }
  }

  // The link fields hold a working link.
  EXPECT_GT(f().link().Fds().FdLectura, 0);
  // Both descriptors are one and the same socket.
  EXPECT_EQ(f().link().Fds().FdEscritura, f().link().Fds().FdLectura);
  ASSERT_NE(f().link().Interfaz(), nullptr);
  EXPECT_EQ(f().link().Interfaz()->timeout, kPlcTimeoutUs);
  ASSERT_NE(f().link().Conexion(), nullptr);
  // Puts 0x12 0x34 at byte 10 of the flags area on the server, then reads two bytes there through
  // the link's connection. A result of 0 (libnodave's success code) and equal bytes prove the link
  // reaches this server.
  const std::array<uint8_t, 2> bytes = {0x12, 0x34};
  server_.setBytes(S7TestServer::kFlags, 0, 10, bytes);
  std::array<uint8_t, 2> buffer{};
  EXPECT_EQ(daveReadBytes(f().link().Conexion(), daveFlags, 0, 10, 2, buffer.data()), 0);
  EXPECT_EQ(buffer, bytes);
}

// The driver choice decides the remote TSAP of the connect request: 0x0100 for driver 0 and 0x0102
// for driver 1.
TEST_F(ConectarTest, TheDriverChoosesTheSlot) {
  struct Case {
    int driver;
    uint16_t remoteTsap;
  };
  for (const Case c : {Case{0, 0x0100}, Case{1, 0x0102}}) {
    // Counted before each attempt, because connects from the earlier loop pass stay in the
    // server's list; each attempt must add exactly one.
    const auto before = server_.connects().size();
    const Outcome out = attempt(loopback(c.driver));
    EXPECT_FALSE(out.open) << c.driver;
    const auto connects = server_.connects();
    ASSERT_EQ(connects.size(), before + 1) << c.driver;
    EXPECT_EQ(connects.back().remoteTsap, c.remoteTsap) << c.driver;
    EXPECT_EQ(stored("PLC"), QString::number(c.driver));
  }
}

// With port 4102 typed as "004102", the title shows ":004102" while the file stores "4102"; the
// address boxes "000" and "001" stay as typed.
TEST_F(ConectarTest, AddressAndPortAsTypedInTitleAndFileAsNumber) {
  // Leading zeros stay in the address text everywhere; the port goes to the file as a number
  // and to the title as typed.
  const Outcome out = attempt({{"127", "000", "000", "001"}, QStringLiteral("00") + port(), 0});
  EXPECT_FALSE(out.open);
  EXPECT_EQ(f().windowTitle(),
            QStringLiteral("quenteliston - conectado con 127.000.000.001:00") + port());
  EXPECT_EQ(stored("IP"), QStringLiteral("127.000.000.001"));
  EXPECT_EQ(stored("Porto"), port());
  EXPECT_EQ(f().DireccionIP, QStringLiteral("127.000.000.001"));
}

TEST_F(ConectarTest, RefusedConnectKeepsTheDialogOpenAndClearsTheFlag) {
  // Each fault is tried right after a good connect, so the test shows that a refusal clears a
  // connected flag that was set.
  for (const Fault fault : {Fault::RefuseWithDr, Fault::RefuseWithClose, Fault::RefuseWithReset}) {
    ASSERT_FALSE(attempt(loopback()).open);
    ASSERT_TRUE(f().plcConnected());
    server_.setFault(fault);
    const Outcome out = attempt(loopback());
    EXPECT_TRUE(out.open);
    EXPECT_EQ(out.status, kRefused);
    EXPECT_EQ(out.cursor, ScreenCursor::Default);
    EXPECT_FALSE(f().plcConnected()) << "the next tick must not read";
    EXPECT_TRUE(scripted().messages().isEmpty()) << "no message box";
    // Turned off so the next pass's first attempt connects again.
    server_.setFault(Fault::None);
  }
}

TEST_F(ConectarTest, NoSocketEmptiesTheStatusAndSaysSo) {
  // A first link, then an attempt at a port where nothing listens.
  ASSERT_FALSE(attempt(loopback()).open);
  // Gives a port where nothing listens, so the socket itself cannot be opened.
  const ClosedPort closedPort;
  std::vector<ScreenCursor> cursorAtMessage;
  // Records the cursor when the message box is shown: the hourglass is still on at that point and
  // is put back only afterwards.
  scripted().onMessage = [&](const QString&) { cursorAtMessage.push_back(screenCursor()); };
  const Outcome out = attempt({{"127", "0", "0", "1"}, QString::number(closedPort.port()), 1});

  EXPECT_TRUE(out.open);
  EXPECT_EQ(out.status, QString());
  EXPECT_EQ(out.cursor, ScreenCursor::Default);
  EXPECT_EQ(scripted().messages(), QStringList{kNoConnection});
  EXPECT_EQ(cursorAtMessage, std::vector<ScreenCursor>{ScreenCursor::HourGlass});
  EXPECT_FALSE(f().plcConnected());
  // No valid descriptor is left after the failed socket.
  EXPECT_LE(f().link().Fds().FdLectura, 0);
  EXPECT_EQ(f().link().Fds().FdEscritura, f().link().Fds().FdLectura);
  EXPECT_EQ(f().link().Conexion(), nullptr) << "the earlier link is closed";
  EXPECT_EQ(f().link().Interfaz(), nullptr);
  EXPECT_EQ(f().windowTitle(), kNoPeerTitle);
  // The server must see the earlier connection closed within 10 seconds.
  EXPECT_TRUE(server_.waitForOpenAtMost(0, 10s)) << "the earlier link is closed";
}

TEST_F(ConectarTest, AFailedReconnectLeavesNoLinkOpenAndNoPeerInTheTitle) {
  struct Case {
    const char* what;
    std::optional<Fault> fault;  // none: nothing listens at the peer's port
    QString status;
    QStringList messages;
  };
  const Case cases[] = {
      {"socket refused", std::nullopt, QString(), {kNoConnection}},
      {"connection refused", Fault::RefuseWithDr, kRefused, {}},
      {"connection refused by a reset", Fault::RefuseWithReset, kRefused, {}},
      {"silent peer", Fault::SilentConnect, kRefused, {}},
      {"setup refused", Fault::SetupAckError, kRefused, {}},
  };
  // Whatever the first attempt opens for good (the settings file's folder watch and such) is
  // open before the count.
  ASSERT_FALSE(attempt(loopback()).open);
  // The first link is closed before any socket is counted, so only what the attempts themselves
  // open is counted.
  f().link().closeLink();
  ASSERT_TRUE(server_.waitForOpenAtMost(0, 10s));
  const ClosedPort closed;  // open on both sides of every socket count
  for (const Case& c : cases) {
    scripted().clear();
    // Counted before each pass; it must be the same again once the pass and its peer are gone.
    const int sockets = openSockets();
    ASSERT_FALSE(attempt(loopback()).open) << c.what;
    ASSERT_TRUE(f().plcConnected()) << c.what;
    ASSERT_NE(f().windowTitle(), kNoPeerTitle) << c.what;
    // Remembers what the current link's socket points to, so that after the failed attempt the
    // test can check that this socket was closed.
    const std::string earlier = descriptorTarget(f().link().Fds().FdLectura);
    ASSERT_FALSE(earlier.empty()) << c.what;

    // Only the cases with a fault get a server of their own; the others aim at the closed port.
    std::optional<S7TestServer> peer;
    if (c.fault) {
      peer.emplace();
      peer->setFault(*c.fault);
    }
    const uint16_t peerPort = peer ? peer->port() : closed.port();
    const Outcome out = attempt({{"127", "0", "0", "1"}, QString::number(peerPort), 1});

    EXPECT_TRUE(out.open) << c.what;
    EXPECT_EQ(out.status, c.status) << c.what;
    EXPECT_EQ(out.cursor, ScreenCursor::Default) << c.what;
    EXPECT_EQ(scripted().messages(), c.messages) << c.what;
    EXPECT_TRUE(scripted().errors().isEmpty()) << c.what;
    EXPECT_FALSE(f().plcConnected()) << c.what;
    EXPECT_EQ(f().windowTitle(), kNoPeerTitle) << c.what;
    EXPECT_EQ(f().link().Conexion(), nullptr) << c.what;
    EXPECT_EQ(f().link().Interfaz(), nullptr) << c.what;
    EXPECT_FALSE(descriptorOpen(earlier)) << c.what << ": the earlier link's socket";
    EXPECT_TRUE(server_.waitForOpenAtMost(0, 10s)) << c.what;
    if (peer) {
      EXPECT_EQ(peer->acceptedConnections(), 1) << c.what;
      EXPECT_TRUE(peer->waitForOpenAtMost(0, 10s)) << c.what << ": the new socket is closed";
    }
    // Destroyed before the count, so the peer's own listening socket is not counted.
    peer.reset();
    EXPECT_EQ(openSockets(), sockets) << c.what;
  }
}

TEST_F(ConectarTest, AnAttemptStoppedBeforeTheSocketKeepsTheLinkInForce) {
  struct Case {
    const char* what;
    Entry entry;
  };
  const Case cases[] = {
      {"octet 255", {{"127", "0", "0", "255"}, port(), 0}},
      {"empty port", {{"127", "0", "0", "1"}, "", 0}},
      {"no driver", {{"127", "0", "0", "1"}, port(), -1}},
      {"port that is no number", {{"127", "0", "0", "1"}, "1x2", 0}},
  };
  // One working link first; every stopped attempt below must leave exactly this link in use.
  ASSERT_FALSE(attempt(loopback()).open);
  const QString title = f().windowTitle();
  daveConnection* const link = f().link().Conexion();
  for (const Case& c : cases) {
    EXPECT_TRUE(attempt(c.entry).open) << c.what;
    EXPECT_TRUE(f().plcConnected()) << c.what;
    EXPECT_EQ(f().windowTitle(), title) << c.what;
    EXPECT_EQ(f().link().Conexion(), link) << c.what;
    std::array<uint8_t, 1> buffer{};
    EXPECT_EQ(daveReadBytes(f().link().Conexion(), daveInputs, 0, 0, 1, buffer.data()), 0)
        << c.what << ": reads go on through the link";
  }
  // The only connection accepted is the first one: none of the stopped attempts reached the
  // socket.
  EXPECT_EQ(server_.acceptedConnections(), 1);
}

TEST_F(ConectarTest, AttemptsStoppedBeforeTheSocketChangeNoLinkState) {
  struct Case {
    const char* what;
    Entry entry;
    QString message;  // empty: none
    bool statusShown;
  };
  const Case cases[] = {
      {"octet 255", {{"127", "0", "0", "255"}, port(), 0}, "La Dirección IP no es válida", false},
      {"empty octet", {{"127", "", "0", "1"}, port(), 0}, "La Dirección IP no es válida", false},
      {"empty port", {{"127", "0", "0", "1"}, "", 0}, kNoConnection, false},
      {"no driver", {{"127", "0", "0", "1"}, port(), -1}, "", true},
  };
  for (const Case& c : cases) {
    // A fresh dialog: its status line is hidden again.
    create();
    // The flag is set with no link behind it, so the test sees whether a stopped attempt clears
    // it.
    f().setConnected(true);
    // The descriptors change only by the link's own connect.
    const PlcLink::TFds descriptors = f().link().Fds();
    scripted().clear();
    const Outcome out = attempt(c.entry);
    EXPECT_TRUE(out.open) << c.what;
    EXPECT_EQ(out.cursor, ScreenCursor::Default) << c.what;
    EXPECT_EQ(scripted().messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
        << c.what;
    EXPECT_EQ(out.statusVisible, c.statusShown) << c.what;
    if (c.statusShown) {
      EXPECT_EQ(out.status, QStringLiteral("Conectando con 127.0.0.1 ...")) << c.what;
    }
    EXPECT_TRUE(f().plcConnected()) << c.what;
    EXPECT_EQ(f().link().Fds().FdLectura, descriptors.FdLectura) << c.what;
    EXPECT_EQ(f().link().Conexion(), nullptr) << c.what;
    // None of these attempts opens a socket to the server.
    EXPECT_EQ(server_.acceptedConnections(), 0) << c.what;
    // No settings file is written: each attempt stops before saving.
    EXPECT_FALSE(QFile::exists(folder_.iniPath())) << c.what;
  }
}

TEST_F(ConectarTest, APortThatIsNoNumberEndsTheAttemptWithTheConversionError) {
  // Only pasting can put it there.
  const Outcome out = attempt({{"127", "0", "0", "1"}, QStringLiteral("1x2"), 0});
  // The dialog stays open and shows the "Conectando" text, and the conversion error is raised as
  // an error rather than shown as a message box.
  EXPECT_TRUE(out.open);
  EXPECT_EQ(out.cursor, ScreenCursor::Default);
  EXPECT_EQ(out.status, QStringLiteral("Conectando con 127.0.0.1 ..."));
  // The error text quotes the port exactly as it was pasted.
  EXPECT_EQ(scripted().errors(), QStringList{QStringLiteral("\"1x2\" is an invalid integer")});
  EXPECT_EQ(server_.acceptedConnections(), 0);
  EXPECT_FALSE(f().plcConnected());
}

TEST_F(ConectarTest, ASettingsWriteErrorEndsTheAttemptWithoutALink) {
  // Settings live beside the executable, so pointing it into a folder that does not exist makes
  // the settings write fail.
  setExecutablePathOverride(folder_.filePath(QStringLiteral("missing/folder/quenteliston")));
  const Outcome out = attempt(loopback());
  EXPECT_TRUE(out.open);
  EXPECT_EQ(out.cursor, ScreenCursor::Default);
  ASSERT_EQ(scripted().errors().size(), 1);
  EXPECT_TRUE(scripted().errors()[0].startsWith(QStringLiteral("Unable to create file")));
  EXPECT_FALSE(f().plcConnected());
  // The title named the peer before the write; the attempt ends with no link and no peer.
  EXPECT_EQ(f().windowTitle(), kNoPeerTitle);
  EXPECT_EQ(f().link().Conexion(), nullptr);
  EXPECT_TRUE(server_.waitForOpenAtMost(0, 10s));
}

TEST_F(ConectarTest, ASettingsWriteOrReloadErrorLeavesNoConnectionAnnounced) {
  struct Case {
    const char* what;
    QString executable;  // the settings file is beside it
    QByteArray ini;      // written first, unless empty
    QString error;       // its start
  };
  // Two cases: a write that fails, and a reload that fails because the settings file holds
  // "nocolor" where a number is read.
  const Case cases[] = {
      {"write",
       folder_.filePath(QStringLiteral("missing/folder/quenteliston")),
       {},
       QStringLiteral("Unable to create file")},
      {"reload", folder_.filePath(QStringLiteral("quenteliston")), "[Digital]\r\nCC3=nocolor\r\n",
       QStringLiteral("\"nocolor\" is an invalid integer")},
  };
  for (const Case& c : cases) {
    setExecutablePathOverride(c.executable);
    // The bad file is put in place before the attempt so the reload after connecting reads it.
    if (!c.ini.isEmpty()) writeIni(c.ini);
    scripted().clear();
    const Outcome out = attempt(loopback());
    EXPECT_TRUE(out.open) << c.what;
    // The status line is shown but empty: the success text is never set.
    EXPECT_EQ(out.status, QString()) << c.what << ": no connection to announce";
    EXPECT_TRUE(out.statusVisible) << c.what;
    EXPECT_EQ(out.cursor, ScreenCursor::Default) << c.what;
    ASSERT_EQ(scripted().errors().size(), 1) << c.what;
    EXPECT_TRUE(scripted().errors()[0].startsWith(c.error)) << scripted().errors()[0].toStdString();
    EXPECT_TRUE(scripted().messages().isEmpty()) << c.what;
    EXPECT_FALSE(f().plcConnected()) << c.what;
    EXPECT_EQ(f().windowTitle(), kNoPeerTitle) << c.what;
    EXPECT_EQ(f().link().Conexion(), nullptr) << c.what;
    EXPECT_TRUE(server_.waitForOpenAtMost(0, 10s)) << c.what;
  }
}

TEST_F(ConectarTest, ASecondConnectReplacesAndClosesTheFirstLink) {
  ASSERT_FALSE(attempt(loopback()).open);
  ASSERT_EQ(server_.openConnections(), 1);

  // The second connect uses driver 1; the server must then hold only the new connection.
  ASSERT_FALSE(attempt(loopback(1)).open);
  EXPECT_TRUE(f().plcConnected());
  EXPECT_EQ(server_.acceptedConnections(), 2);
  EXPECT_TRUE(server_.waitForOpenAtMost(1, 10s)) << "the first connection must be closed";
  EXPECT_GT(f().link().Fds().FdLectura, 0);
  std::array<uint8_t, 1> buffer{};
  EXPECT_EQ(daveReadBytes(f().link().Conexion(), daveInputs, 0, 0, 1, buffer.data()), 0)
      << "reads go through the new link";

  // A refused attempt replaces the link too; the one in force is closed at exit.
  server_.setFault(Fault::RefuseWithDr);
  EXPECT_TRUE(attempt(loopback()).open);
  EXPECT_TRUE(server_.waitForOpenAtMost(0, 10s));
  server_.setFault(Fault::None);
  ASSERT_FALSE(attempt(loopback()).open);
  EXPECT_TRUE(server_.waitForOpenAtMost(1, 10s));
  // Does the same closing the program does at exit.
  f().link().closeLink();
  EXPECT_EQ(f().link().Conexion(), nullptr);
  EXPECT_EQ(f().link().Interfaz(), nullptr);
  EXPECT_TRUE(server_.waitForOpenAtMost(0, 10s)) << "closed at exit";
}

}  // namespace

namespace {

// Checks that a second "&Aceptar" click, delivered while the attempt is running, does not start a
// second attempt inside the first.
TEST_F(ConectarTest, ASecondClickDuringAnAttemptStartsNoAttemptInsideIt) {
  const MustFinish bound("the connect attempt");
  scripted().onModal = [&](QDialog&) {
    QLineEdit* boxes[] = {d().ui().IP1, d().ui().IP2, d().ui().IP3, d().ui().IP4};
    const char* octets[] = {"127", "0", "0", "1"};
    for (int i = 0; i < 4; ++i) boxes[i]->setText(QString::fromLatin1(octets[i]));
    d().ui().RG_Fabricante->setItemIndex(0);
    d().ui().Ed_Porto->setText(port());
    // The attempt processes events to show its status: a click waiting there is the second.
    QTimer::singleShot(0, &f(), [] { d().ui().Btn_Aceptar->click(); });
    d().ui().Btn_Aceptar->click();
  };
  f().Mnu_ComunicaClick();
  scripted().onModal = nullptr;
  EXPECT_TRUE(f().plcConnected());
  // A nested attempt would have opened a second socket.
  EXPECT_EQ(server_.acceptedConnections(), 1) << "one attempt, one socket";
  EXPECT_TRUE(scripted().messages().isEmpty()) << scripted().messages().join('|').toStdString();
}

}  // namespace

namespace {

// A host of the dialog's own, in place of the main window: it records what the dialog tells it.
class RecordingHost : public ConnectionHost {
 public:
  // Hands the dialog whatever fields the test set last.
  ConnectionFields connectionFields() const override { return settings; }
  // The host's own link, so the main window's link is never touched.
  PlcLink& link() override { return link_; }
  void setConnected(bool connected) override {
    calls << (connected ? QStringLiteral("connected") : QStringLiteral("not connected"));
  }
  void setPeerTitle(const QString& peer) override { calls << QStringLiteral("title ") + peer; }
  void setDefaultTitle() override { calls << QStringLiteral("default title"); }
  // Records what happens when the link ends: it closes the link, then logs "not connected" and
  // "default title".
  void linkEnded() override {
    link_.closeLink();
    setConnected(false);
    setDefaultTitle();
  }
  // Logs whether a link was already open at the time of the reload; on success it is, so the
  // reload comes after the link is made and before "connected".
  void reloadSettings() override {
    calls << (link_.Conexion() ? QStringLiteral("reload, linked") : QStringLiteral("reload"));
  }

  ConnectionFields settings;
  QStringList calls;

 private:
  PlcLink link_;
};

TEST_F(ConectarTest, TheDialogReportsTheOutcomeToItsHost) {
  struct Case {
    const char* what;
    Fault fault;
    bool listening;
    QStringList calls;
    QString status;
  };
  // Every failure logs "not connected" three times over two entries' worth: once as the first
  // entry, then "not connected" and "default title" from linkEnded().
  const QStringList failed = {"not connected", "not connected", "default title"};
  const Case cases[] = {
      {"connected",
       Fault::None,
       true,
       {QStringLiteral("title 127.0.0.1:") + port(), "reload, linked", "connected"},
       kConnected},
      {"refused", Fault::RefuseWithDr, true, failed, kRefused},
      {"no socket", Fault::None, false, failed, QString()},
  };
  RecordingHost host;
  Tfrm_configuracion dialog(host);
  for (const Case& c : cases) {
    const MustFinish bound("the connect attempt");
    server_.setFault(c.fault);
    host.settings = {QStringLiteral("127.0.0.1"), 0, 0};
    host.calls.clear();
    dialog.show();
    ASSERT_EQ(dialog.ui().IP4->text(), QStringLiteral("1")) << c.what << ": filled from the host";
    // The show offered the driver's port.
    const ClosedPort closed;
    // Replaces the offered port with the server's port or with one where nothing listens.
    dialog.ui().Ed_Porto->setText(QString::number(c.listening ? server_.port() : closed.port()));
    dialog.ui().Btn_Aceptar->click();
    EXPECT_EQ(host.calls.join('|').toStdString(), c.calls.join('|').toStdString()) << c.what;
    EXPECT_EQ(dialog.ui().Lbl_Conexion->text().toStdString(), c.status.toStdString()) << c.what;
    // The dialog closes only when the connect succeeds.
    EXPECT_EQ(dialog.isVisible(), c.fault != Fault::None || !c.listening) << c.what;
    // The host's link is open exactly in the case whose log ends with "connected".
    EXPECT_EQ(host.link().Conexion() != nullptr, c.calls.endsWith("connected")) << c.what;
    dialog.hide();
  }
  // The main window saw none of these attempts.
  EXPECT_EQ(f().windowTitle(), kNoPeerTitle) << "the main window is not the dialog's host";
  EXPECT_FALSE(f().plcConnected());
}

}  // namespace
