// Sampling, Start/Stop and recording end to end: the main window connected through the
// connection dialog to our S7 test server over loopback, ticks of both pages, and the data file
// compared byte for byte.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "connection/u_configuracion.h"
#include "core/NumberText.h"
#include "forms/ActivityLed.h"
#include "forms/ItemList.h"
#include "forms/ValueBox.h"
#include "s7/nodave.h"
#include "tests/s7server/S7TestServer.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ObservedProgram.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"
#include "ui/EventGuard.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using s7test::Fault;
using s7test::S7TestServer;
using namespace std::chrono_literals;

namespace {

const QString kNoConnection = QString::fromUtf8(
    "No existe ninguna conexión activa.\r\nEstablezca primero una conexión con un PLC");
const QString kTitle = QString::fromUtf8("quenteliston - Visualizador gráfico para autómatas");

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// The system's own text for an error number, as a failed write reports it.
QString systemReason(int error) {
  return QString::fromLocal8Bit(std::strerror(error));
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

class SamplingTest : public WindowsTest {
 protected:
  SamplingTest() : WindowsTest(Windows::Later) {}
  void SetUp() override {
    WindowsTest::SetUp();
    start();
    // Every tick of a case is the case's own: Start and Stop still switch the timers, whose
    // own ticks never come while the case runs.
    f().paginaD().ui().Temporizador_D->setInterval(24h);
    f().paginaA().ui().Temporizador_A->setInterval(24h);
  }

  QString dataPath() const { return folder_.filePath(QStringLiteral("datos.csv")); }

  // Connects through the connection dialog, as a user does.
  void connect() {
    scripted().onModal = [this](QDialog&) {
      QLineEdit* boxes[] = {d().ui().IP1, d().ui().IP2, d().ui().IP3, d().ui().IP4};
      const char* octets[] = {"127", "0", "0", "1"};
      for (int i = 0; i < 4; ++i) boxes[i]->setText(QString::fromLatin1(octets[i]));
      d().ui().RG_Fabricante->setItemIndex(0);
      d().ui().Ed_Porto->setText(QString::number(server_.port()));
      d().ui().Btn_Aceptar->click();
    };
    f().Mnu_ComunicaClick();
    scripted().onModal = nullptr;
    scripted().clear();
    ASSERT_TRUE(f().plcConnected());
  }

  // Digital channel n watches `area` (0 I, 1 Q, 2 M), byte and bit; its trace is ticked.
  void digital(int n, int area, int byte, int bit, bool ticked = true) {
    f().paginaD().ui().Cmb_Area(n)->setItemIndex(area);
    f().paginaD().ui().Sp_Byte(n)->setValue(byte);
    f().paginaD().ui().Sp_Bit(n)->setValue(bit);
    f().paginaD().ui().Chk_Canal(n)->setChecked(ticked);
  }
  // Analog channel n: type index, area (0 DB, 1 I, 2 Q, 3 M), data block, address; the type
  // is picked as a user picks it, so its read length follows.
  void analog(int n, int type, int area, int db, int address, bool ticked = true) {
    f().paginaA().ui().Cmb_AreaA(n)->setItemIndex(area);
    f().paginaA().Cmb_AreaASelect(n);
    f().paginaA().ui().Sp_NumA(n)->setValue(db);
    f().paginaA().ui().Sp_DirA(n)->setValue(address);
    f().paginaA().ui().Cmb_Tipo(n)->setItemIndex(type);
    f().paginaA().Cmb_TipoSelect(n);
    f().paginaA().ui().Chk_CanalA(n)->setChecked(ticked);
  }
  void noChannels() {
    for (int n = 1; n <= kChannels; ++n) {
      f().paginaD().ui().Chk_Canal(n)->setChecked(false);
      f().paginaA().ui().Chk_CanalA(n)->setChecked(false);
    }
  }
  // "Guardar datos" ticked, then Start on the digital page, the data file named in the dialog.
  void startRecordingDigital() {
    f().paginaD().ui().Chk_GuardarD->setChecked(true);
    scripted().saveAnswers.push_back(dataPath());
    f().paginaD().Btn_IniciarClick();
  }
  // The focus on an analog control, the user changes to the digital page and back: the analog
  // page's exit stops its timer, and each page's show reloads the settings.
  void leaveTheAnalogPageAndComeBack() {
    QApplication::setActiveWindow(&f());
    f().paginaA().ui().Sp_DirA(1)->setFocus();
    QApplication::processEvents();
    f().PageControl1->setCurrentWidget(f().Tab_Dixital);
    QApplication::processEvents();
    f().PageControl1->setCurrentWidget(f().Tab_Analoxico);
    QApplication::processEvents();
  }
  void ticksD(int count) {
    for (int i = 0; i < count; ++i) f().paginaD().Temporizador_Timer();
  }
  void ticksA(int count) {
    for (int i = 0; i < count; ++i) f().paginaA().Temporizador_Timer();
  }
  // Ticks as the timer gives them: an error they raise goes to the error box.
  static void timerTicks(QTimer* timer, int count) {
    for (int i = 0; i < count; ++i) EXPECT_TRUE(QMetaObject::invokeMethod(timer, "timeout"));
  }

  S7TestServer server_;
};

// --- Recording -------------------------------------------------------------------------------

TEST_F(SamplingTest, BothPagesRecordIntoOneFileByteForByte) {
  connect();
  const uint8_t inputs[] = {0x05};
  server_.setBytes(S7TestServer::kInputs, 0, 3, inputs);
  const uint8_t block[] = {0xFF, 0xFE, 0x41, 0x48, 0x00, 0x00};
  server_.setBytes(S7TestServer::kDataBlocks, 5, 10, block);
  const uint8_t flags[] = {0x80};
  server_.setBytes(S7TestServer::kFlags, 0, 7, flags);
  noChannels();
  digital(2, 0, 3, 2);            // bit 2 of 05: "1"
  digital(5, 0, 3, 1);            // bit 1 of 05: "0"
  digital(8, 2, 7, 7);            // bit 7 of 80: "1"
  analog(1, 2, 0, 5, 10);         // Int FF FE: -2
  analog(3, 3, 0, 5, 12);         // Real 41 48 00 00: 12.5
  analog(8, 4, 3, 0, 7);          // SInt 80 from the flags: -128
  analog(4, 6, 0, 5, 10, false);  // UInt, not ticked: no field
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));

  startRecordingDigital();
  f().paginaA().ui().Chk_GuardarA->setChecked(true);
  scripted().saveAnswers.push_back(dataPath());
  scripted().yesNoAnswers.push_back(false);  // the file exists now: append
  f().paginaA().Btn_IniciarClick();
  ASSERT_TRUE(f().paginaD().ui().Temporizador_D->isActive());
  ASSERT_TRUE(f().paginaA().ui().Temporizador_A->isActive());
  for (int i = 0; i < 3; ++i) {
    ticksD(1);
    ticksA(1);
  }
  f().paginaD().Btn_IniciarClick();
  EXPECT_EQ(readFile(dataPath()), QByteArray("1\t0\t1\r\n-2\t12,5\t-128\r\n").repeated(3))
      << "the file stays open while the other page records";
  f().paginaA().Btn_IniciarClick();
  QLocale::setDefault(QLocale::c());

  EXPECT_EQ(readFile(dataPath()), QByteArray("1\t0\t1\r\n-2\t12,5\t-128\r\n").repeated(3));
  EXPECT_TRUE(scripted().errors().isEmpty()) << scripted().errors().join('\n').toStdString();
  EXPECT_EQ(f().paginaD().contador(), 3);
  EXPECT_EQ(f().paginaA().contador(), 3);
  for (int n = 1; n <= kChannels; ++n) EXPECT_EQ(f().paginaA().ui().Ed_Dato(n)->text(), "0") << n;
}

TEST_F(SamplingTest, AnExistingFileIsEmptiedOnYesAndAppendedToOnNoOrEnter) {
  connect();
  noChannels();
  struct Case {
    const char* what;
    std::optional<bool> answer;  // nothing: Enter, the default button
    QByteArray expected;
  };
  const QByteArray line("Ningún canal seleccionado\r\n");
  const Case cases[] = {
      {"Yes", true, line + line},
      {"No", false, "old\r\n" + line + line},
      {"Enter", std::nullopt, "old\r\n" + line + line},
  };
  for (const Case& c : cases) {
    writeFile(dataPath(), "old\r\n");
    f().paginaD().ui().Chk_GuardarD->setChecked(true);
    scripted().saveAnswers.push_back(dataPath());
    scripted().yesNoAnswers.push_back(c.answer);
    scripted().clear();
    f().paginaD().Btn_IniciarClick();
    ticksD(2);
    f().paginaD().Btn_IniciarClick();
    EXPECT_EQ(readFile(dataPath()), c.expected) << c.what;
    ASSERT_EQ(scripted().shown.size(), 2U) << c.what;
    EXPECT_EQ(scripted().shown[1].text,
              QString::fromUtf8("Atención|El archivo ya existe. Desea sobreescribirlo?\n\rEn caso "
                                "contrario se añadirá el contenido al archivo"))
        << c.what;
  }
}

TEST_F(SamplingTest, ANewFileIsCreatedWithoutAQuestionAndStartAgainAppends) {
  connect();
  noChannels();
  digital(1, 0, 0, 0);
  startRecordingDigital();
  EXPECT_EQ(scripted().shown.size(), 1U) << "no question for a new file";
  EXPECT_EQ(scripted().shown[0].text, "Archivos csv |*.csv");
  ticksD(1);
  f().paginaD().Btn_IniciarClick();
  EXPECT_FALSE(f().paginaD().ui().Chk_GuardarD->isChecked());
  EXPECT_FALSE(f().paginaD().recordingFlag());

  f().paginaD().ui().Chk_GuardarD->setChecked(true);
  scripted().saveAnswers.push_back(dataPath());
  scripted().yesNoAnswers.push_back(false);
  f().paginaD().Btn_IniciarClick();
  ticksD(1);
  f().paginaD().Btn_IniciarClick();
  EXPECT_EQ(readFile(dataPath()), "0\t\r\n0\t\r\n");
}

TEST_F(SamplingTest, ACancelledDialogStartsWithoutRecordingAndStillSaves) {
  connect();
  f().paginaA().ui().Chk_GuardarA->setChecked(true);
  scripted().saveAnswers.push_back(std::nullopt);
  f().paginaA().Btn_IniciarClick();
  EXPECT_TRUE(f().paginaA().ui().Temporizador_A->isActive());
  EXPECT_FALSE(f().paginaA().ui().Chk_GuardarA->isChecked());
  EXPECT_FALSE(f().paginaA().recordingFlag());
  EXPECT_FALSE(f().samplingState().dataFile.isOpen());
  EXPECT_TRUE(folder_.readIni().contains("[Analogico]")) << "the section is written at Start";
  ticksA(2);
  EXPECT_EQ(f().paginaA().contador(), 2);
  // Ticked during a run that opened no file: nothing is written until the next Start.
  f().paginaA().ui().Chk_GuardarA->setChecked(true);
  ticksA(2);
  EXPECT_FALSE(QFile::exists(dataPath()));
  f().paginaA().Btn_IniciarClick();
  EXPECT_FALSE(f().paginaA().ui().Temporizador_A->isActive());
}

TEST_F(SamplingTest, TheBoxUntickedAndTickedAgainPausesTheLines) {
  connect();
  noChannels();
  startRecordingDigital();
  ticksD(1);
  f().paginaD().ui().Chk_GuardarD->setChecked(false);
  ticksD(3);
  f().paginaD().ui().Chk_GuardarD->setChecked(true);
  ticksD(1);
  f().paginaD().Btn_IniciarClick();
  EXPECT_EQ(readFile(dataPath()), QByteArray("Ningún canal seleccionado\r\n").repeated(2));
}

// A recording run stopped by the page's exit or by a lost link keeps its file open; a later
// Start without "Guardar datos" opens none, and ticking the box during that run writes nothing
// into the file left open.
TEST_F(SamplingTest, ARunThatOpenedNoFileWritesNoneIntoTheOneLeftOpen) {
  struct Case {
    const char* what;
    bool lostLink;  // else the page's exit
  };
  const Case cases[] = {{"page exit", false}, {"broken link and reconnect", true}};
  const QByteArray line("Ningún canal seleccionado\r\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(dataPath());
    server_.setFault(Fault::None);
    connect();
    noChannels();
    f().paginaA().ui().Chk_GuardarA->setChecked(true);
    scripted().saveAnswers.push_back(dataPath());
    f().paginaA().Btn_IniciarClick();
    ticksA(2);
    if (c.lostLink) {
      server_.setFault(Fault::ResetMidReply);
      ticksA(1);
      ASSERT_FALSE(f().plcConnected());
      server_.setFault(Fault::None);
      connect();
    } else {
      leaveTheAnalogPageAndComeBack();
    }
    ASSERT_FALSE(f().paginaA().ui().Temporizador_A->isActive());
    ASSERT_TRUE(f().samplingState().dataFile.isOpen()) << "the stopped run's file stays open";
    ASSERT_TRUE(f().paginaA().recordingFlag());
    const QByteArray firstRun = readFile(dataPath());
    ASSERT_EQ(firstRun, line.repeated(2));

    f().paginaA().ui().Chk_GuardarA->setChecked(false);
    scripted().clear();
    f().paginaA().Btn_IniciarClick();
    EXPECT_TRUE(scripted().shown.empty()) << "a Start without the box asks for no file";
    ticksA(1);
    f().paginaA().ui().Chk_GuardarA->setChecked(true);
    EXPECT_TRUE(f().paginaA().recordingFlag());
    ticksA(3);
    f().paginaA().Btn_IniciarClick();
    EXPECT_FALSE(f().samplingState().dataFile.isOpen());
    EXPECT_EQ(readFile(dataPath()), firstRun) << "only the lines of the run that opened it";
  }
}

TEST_F(SamplingTest, AFileThatCannotBeOpenedEndsThePressBeforeTheToggle) {
  connect();
  const QString folderPath = folder_.filePath(QStringLiteral("a folder"));
  ASSERT_TRUE(QDir().mkpath(folderPath));
  f().paginaD().ui().Chk_GuardarD->setChecked(true);
  scripted().saveAnswers.push_back(folderPath);
  scripted().yesNoAnswers.push_back(true);
  const QByteArray settingsBefore = folder_.readIni();
  runGuarded([this] { f().paginaD().Btn_IniciarClick(); });
  ASSERT_EQ(scripted().errors().size(), 1);
  EXPECT_TRUE(scripted().errors()[0].startsWith("Unable to open file"))
      << scripted().errors()[0].toStdString();
  EXPECT_FALSE(f().paginaD().ui().Temporizador_D->isActive());
  EXPECT_TRUE(f().paginaD().recordingFlag());
  EXPECT_TRUE(f().paginaD().ui().Chk_GuardarD->isChecked());
  EXPECT_FALSE(f().samplingState().dataFile.isOpen());
  EXPECT_EQ(folder_.readIni(), settingsBefore) << "the section is not written";
}

// The other page's Start keeps the open file open while it asks whether to overwrite its own:
// the recording page's lines go on into it until the other file is opened, then into that.
TEST_F(SamplingTest, WhileTheOtherPageAsksAboutItsFileTheOpenOneTakesTheLines) {
  connect();
  noChannels();
  digital(1, 0, 0, 0);
  const QString analogPath = folder_.filePath(QStringLiteral("analogico.csv"));
  const QByteArray analogLine("Ningún canal seleccionado\r\n");
  const QByteArray digitalLine("0\t\r\n");
  f().paginaA().ui().Chk_GuardarA->setChecked(true);
  scripted().saveAnswers.push_back(analogPath);
  f().paginaA().Btn_IniciarClick();
  ticksA(1);

  writeFile(dataPath(), "old\r\n");
  f().paginaD().ui().Chk_GuardarD->setChecked(true);
  scripted().saveAnswers.push_back(dataPath());
  scripted().yesNoAnswers.push_back(false);  // append
  scripted().onQuestion = [this](const QString&) {
    timerTicks(f().paginaA().ui().Temporizador_A, 2);
  };
  f().paginaD().Btn_IniciarClick();
  scripted().onQuestion = nullptr;
  EXPECT_EQ(readFile(analogPath).toStdString(), analogLine.repeated(3).toStdString())
      << "the ticks behind the question";
  ticksA(1);
  ticksD(1);
  f().paginaD().Btn_IniciarClick();
  f().paginaA().Btn_IniciarClick();

  EXPECT_EQ(readFile(analogPath).toStdString(), analogLine.repeated(3).toStdString());
  EXPECT_EQ(readFile(dataPath()).toStdString(),
            ("old\r\n" + analogLine + digitalLine).toStdString());
  EXPECT_TRUE(scripted().errors().isEmpty()) << scripted().errors().join('\n').toStdString();
  EXPECT_FALSE(f().samplingState().dataFile.isOpen());
}

// A run that records and finds the data file closed under it (by the other page) has lost its
// file as on a full medium: one report, then the page samples without recording.
TEST_F(SamplingTest, ADataFileClosedUnderARecordingRunIsReportedOnceAndTheRecordingEnds) {
  struct Case {
    const char* what;
    std::function<void()> closeIt;  // the other page closes the recording page's file
  };
  const Case cases[] = {
      {"the other page's Start cannot open its file",
       [this] {
         const QString folderPath = folder_.filePath(QStringLiteral("a folder"));
         ASSERT_TRUE(QDir().mkpath(folderPath));
         f().paginaD().ui().Chk_GuardarD->setChecked(true);
         scripted().saveAnswers.push_back(folderPath);
         scripted().yesNoAnswers.push_back(true);
         runGuarded([this] { f().paginaD().Btn_IniciarClick(); });
         ASSERT_EQ(scripted().errors().size(), 1);
         EXPECT_TRUE(scripted().errors()[0].startsWith("Unable to open file"));
         f().paginaD().ui().Chk_GuardarD->setChecked(false);
       }},
      {"the other page's Stop while the box is unticked, then the box ticked again",
       [this] {
         f().paginaA().ui().Chk_GuardarA->setChecked(false);
         f().paginaD().Btn_IniciarClick();
         f().paginaD().Btn_IniciarClick();
         f().paginaA().ui().Chk_GuardarA->setChecked(true);
       }},
  };
  const QByteArray line("Ningún canal seleccionado\r\n");
  connect();
  noChannels();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(dataPath());
    f().paginaA().ui().Chk_GuardarA->setChecked(true);
    scripted().saveAnswers.push_back(dataPath());
    f().paginaA().Btn_IniciarClick();
    ticksA(1);
    c.closeIt();
    ASSERT_FALSE(f().samplingState().dataFile.isOpen());
    const int64_t before = f().paginaA().contador();

    scripted().clear();
    timerTicks(f().paginaA().ui().Temporizador_A, 3);
    EXPECT_EQ(scripted().errors().join('\n').toStdString(),
              QStringLiteral("Unable to write file \"%1\": File not open")
                  .arg(QDir::toNativeSeparators(dataPath()))
                  .toStdString())
        << "one report";
    EXPECT_FALSE(f().paginaA().recordingFlag());
    EXPECT_FALSE(f().paginaA().ui().Chk_GuardarA->isChecked());
    EXPECT_TRUE(f().paginaA().ui().Temporizador_A->isActive()) << "the page goes on sampling";
    EXPECT_EQ(f().paginaA().contador(), before + 3);
    EXPECT_EQ(readFile(dataPath()).toStdString(), line.toStdString());
    f().paginaA().Btn_IniciarClick();
  }
}

TEST_F(SamplingTest, AFullMediumIsReportedOnceAndThePageStopsRecording) {
  connect();
  noChannels();
  digital(1, 0, 0, 0);
  startRecordingDigital();
  ticksD(2);

  // A file-size limit at the current size: the next line cannot be written. The process
  // ignores the limit's signal as the program does from its start-up (see the case below).
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = static_cast<rlim_t>(readFile(dataPath()).size());
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  runGuarded([this] { f().paginaD().Temporizador_Timer(); });  // as the timer runs it
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);

  ticksD(3);
  ASSERT_EQ(scripted().errors().size(), 1);
  EXPECT_TRUE(scripted().errors()[0].startsWith("Unable to write file"))
      << scripted().errors()[0].toStdString();
  EXPECT_TRUE(scripted().errors()[0].endsWith(QStringLiteral(": ") + systemReason(EFBIG)))
      << scripted().errors()[0].toStdString();
  EXPECT_FALSE(f().paginaD().recordingFlag());
  EXPECT_FALSE(f().paginaD().ui().Chk_GuardarD->isChecked());
  EXPECT_TRUE(f().paginaD().ui().Temporizador_D->isActive()) << "the page goes on sampling";
  EXPECT_EQ(f().paginaD().contador(), 6) << "the failed tick's point is still drawn";
  EXPECT_EQ(readFile(dataPath()), "0\t\r\n0\t\r\n");
  f().paginaD().Btn_IniciarClick();
}

TEST_F(SamplingTest, ALineCutShortIsTakenBackAndTheOtherPagesLinesFollowWithoutAGap) {
  connect();
  noChannels();
  for (int n = 1; n <= kChannels; ++n) digital(n, 0, 0, 0);
  const QByteArray digitalLine = "0\t0\t0\t0\t0\t0\t0\t0\r\n";
  const QByteArray analogLine = "Ningún canal seleccionado\r\n";
  startRecordingDigital();
  // Emptied, not appended to: each line goes where the file's position stands.
  f().paginaA().ui().Chk_GuardarA->setChecked(true);
  scripted().saveAnswers.push_back(dataPath());
  scripted().yesNoAnswers.push_back(true);
  f().paginaA().Btn_IniciarClick();
  ticksD(1);
  ticksA(1);
  ASSERT_EQ(readFile(dataPath()).toStdString(), (digitalLine + analogLine).toStdString());

  // The next digital line meets a file-size limit after 5 of its 17 bytes.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  small.rlim_cur = static_cast<rlim_t>(digitalLine.size() + analogLine.size() + 5);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  runGuarded([this] { f().paginaD().Temporizador_Timer(); });
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(readFile(dataPath()).toStdString(), (digitalLine + analogLine).toStdString())
      << "the cut line is taken back";

  ticksA(2);
  ticksD(2);
  ASSERT_EQ(scripted().errors().size(), 1) << scripted().errors().join('\n').toStdString();
  EXPECT_EQ(scripted().errors()[0].toStdString(), QStringLiteral("Unable to write file \"%1\": %2")
                                                      .arg(dataPath(), systemReason(EFBIG))
                                                      .toStdString());
  EXPECT_FALSE(f().paginaD().recordingFlag());
  EXPECT_TRUE(f().paginaA().recordingFlag());
  EXPECT_EQ(readFile(dataPath()).toStdString(),
            (digitalLine + analogLine.repeated(3)).toStdString())
      << "the analog page's lines follow the whole lines at once";
  f().paginaD().Btn_IniciarClick();
  f().paginaA().Btn_IniciarClick();
}

TEST(FileSizeLimitSignal, TheFullMediumCaseInAFreshProcessIsNotEndedByIt) {
  // The case above in a child that starts with the signal at its default, whatever this
  // process has set: only the start-up of this program, the same as the program's, ignores it.
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.isValid());
  ChildOptions options;
  options.output = scratch.path("output.txt");
  options.defaultSignals = {SIGXFSZ};
  const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
  ChildProcess child(
      self, {self, "--gtest_filter=SamplingTest.AFullMediumIsReportedOnceAndThePageStopsRecording"},
      options);
  const std::optional<int> status = child.endStatus(std::chrono::seconds(60));
  const std::string output = fileContent(options.output);
  ASSERT_TRUE(status) << output;
  EXPECT_FALSE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGXFSZ)
      << "ended by the file-size signal: " << output;
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << output;
  EXPECT_NE(output.find("[  PASSED  ] 1 test."), std::string::npos) << output;
}

TEST(RecordingProgram, AWriteTheMediumCutsShortLeavesWholeLinesAndOneReportWithItsReason) {
  // The program itself records the eight channels of the digital page, every bit of the
  // controller set, so each line is this one.
  const std::string line = "1\t1\t1\t1\t1\t1\t1\t1\r\n";
  S7TestServer server;
  for (const uint8_t area : {S7TestServer::kInputs, S7TestServer::kOutputs, S7TestServer::kFlags})
    server.fill(area, 0xFF);
  struct Case {
    const char* what;
    rlim_t limit;  // 0: the data file is the full device
    const char* reason;
  };
  const rlim_t length = line.size();
  const Case cases[] = {
      {"a file-size limit on a line end", 100 * length, "File too large"},
      {"a file-size limit inside the text of a line", 120 * length + 8, "File too large"},
      {"a file-size limit between CR and LF", 110 * length + length - 1, "File too large"},
      {"a full medium", 0, "No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder scratch;
    ASSERT_TRUE(scratch.isValid());
    const std::string data = scratch.path("datos.csv");
    if (c.limit == 0) std::filesystem::create_symlink("/dev/full", data);
    const rlim_t lines = c.limit / length;
    // The limit is the child's from its start; its settings file and its report stay within it.
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    if (c.limit != 0) small.rlim_cur = c.limit;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    ChildOptions options;
    options.defaultSignals = {SIGXFSZ};
    // In English, where Qt words the system's reasons without a translation.
    const ObservedRun run =
        runObservedProgram(scratch,
                           {"LANG=en_US.UTF-8", "QUENTELISTON_TEST_RECORD=" + data,
                            "QUENTELISTON_TEST_PORT=" + std::to_string(server.port()),
                            "QUENTELISTON_TEST_TICKS=" + std::to_string(lines + 20)},
                           options, 60s);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);

    EXPECT_TRUE(run.endedWithZero()) << run.output;
    EXPECT_EQ(run.values("connected"), std::vector<std::string>{"yes"}) << run.output;
    EXPECT_EQ(run.values("error"),
              std::vector<std::string>{"Unable to write file \"" + data + "\": " + c.reason})
        << "one report, with the system's reason";
    EXPECT_EQ(run.values("recording"), std::vector<std::string>{"no"}) << run.output;
    if (c.limit == 0) {
      EXPECT_EQ(std::filesystem::read_symlink(data), "/dev/full");
      continue;
    }
    // Whole lines only, as many as the limit holds.
    const std::string content = fileContent(data);
    EXPECT_EQ(content.size(), lines * length);
    std::string whole;
    for (rlim_t i = 0; i < lines; ++i) whole += line;
    EXPECT_EQ(content, whole);
  }
}

// --- The link -------------------------------------------------------------------------------

TEST_F(SamplingTest, ATickWithoutAConnectionStopsItsTimerBeforeTheMessage) {
  f().paginaD().ui().Chk_GuardarD->setChecked(true);
  f().paginaD().setRecordingFlag(true);
  f().paginaD().ui().Temporizador_D->start();
  bool timerOffWhenShown = false;
  scripted().onMessage = [&](const QString&) {
    timerOffWhenShown = !f().paginaD().ui().Temporizador_D->isActive();
  };
  f().paginaD().Temporizador_Timer();
  EXPECT_EQ(scripted().messages(), QStringList{kNoConnection});
  EXPECT_TRUE(timerOffWhenShown);
  EXPECT_EQ(f().paginaD().contador(), 0);
  EXPECT_EQ(f().samplingState().lightCounter, 0);
  EXPECT_EQ(f().paginaD().window().count(), 0);
  EXPECT_TRUE(f().paginaD().recordingFlag()) << "the recording flag stays";
}

TEST_F(SamplingTest, ABrokenLinkEndsThePageWithoutStaleLines) {
  struct Case {
    const char* what;
    Fault fault;
  };
  const Case cases[] = {
      {"frozen", Fault::Silent},
      {"closed", Fault::CloseMidReply},
      {"reset", Fault::ResetMidReply},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    server_.setFault(Fault::None);
    connect();
    // The frozen case waits for this once; waiting at each of the eight reads would take
    // twice the bound below.
    const std::chrono::milliseconds timeout = 1s;
    f().link().Interfaz()->timeout = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(timeout).count());
    noChannels();
    analog(1, 0, 3, 0, 0);
    f().paginaA().ui().Chk_GuardarA->setChecked(true);
    scripted().saveAnswers.push_back(dataPath());
    if (QFileInfo::exists(dataPath())) scripted().yesNoAnswers.push_back(true);
    f().paginaA().Btn_IniciarClick();
    ticksA(2);
    const int64_t before = f().paginaA().contador();
    server_.setFault(c.fault);
    scripted().clear();
    QElapsedTimer clock;
    clock.start();
    ticksA(1);
    EXPECT_LT(clock.elapsed(), (4 * timeout).count())
        << "one time-out, then the other reads fail at once";
    EXPECT_FALSE(f().plcConnected());
    EXPECT_EQ(f().windowTitle(), kTitle);
    EXPECT_EQ(f().link().Conexion(), nullptr);
    EXPECT_TRUE(server_.waitForOpenAtMost(0, 10s)) << "the broken link is closed";
    EXPECT_FALSE(f().paginaA().ui().Temporizador_A->isActive());
    EXPECT_EQ(scripted().messages(), QStringList{kNoConnection});
    EXPECT_EQ(f().paginaA().contador(), before) << "no point for the broken tick";
    ticksA(1);
    EXPECT_EQ(f().paginaA().contador(), before);
    EXPECT_EQ(readFile(dataPath()), "0\t\r\n0\t\r\n") << "every line written before stays";
    // A Start, whose save dialog is cancelled; the next tick ends at the connection check.
    scripted().saveAnswers.push_back(std::nullopt);
    f().paginaA().Btn_IniciarClick();
    f().paginaA().Btn_IniciarClick();
  }
}

TEST_F(SamplingTest, AnItemErrorIsNoBrokenLink) {
  connect();
  noChannels();
  digital(1, 0, 0, 0);
  server_.setFault(Fault::ItemError);
  f().paginaD().Btn_IniciarClick();
  ticksD(3);
  EXPECT_TRUE(f().plcConnected());
  EXPECT_EQ(f().paginaD().contador(), 3);
  EXPECT_TRUE(scripted().messages().isEmpty());
  f().paginaD().Btn_IniciarClick();
}

// --- Traces, values and lights ---------------------------------------------------------------

TEST_F(SamplingTest, TheWindowHoldsTwoHundredPointsThenFollows) {
  connect();
  server_.fill(S7TestServer::kInputs, 0);
  f().PageControl1->setCurrentWidget(f().Tab_Dixital);
  for (int n = 1; n <= kChannels; ++n) f().paginaD().ui().Chk_Canal(n)->setChecked(n != 3);
  const TraceWindow& points = f().paginaD().window();
  ticksD(200);
  EXPECT_EQ(f().paginaD().ui().Serie_(8)->count(), 200);
  EXPECT_EQ(f().paginaD().ui().Serie_(1)->at(0).x(), 0);
  EXPECT_EQ(f().paginaD().ui().Serie_(1)->at(199).x(), 199);
  EXPECT_EQ(f().paginaD().ui().Graph_DAxisX->min(), 0);
  EXPECT_EQ(f().paginaD().ui().Graph_DAxisX->max(), 200);
  ticksD(1);
  for (int n = 1; n <= kChannels; ++n) {
    ASSERT_EQ(points.points(n).size(), 200) << n;
    EXPECT_EQ(points.points(n).first().x(), 1) << n;
    EXPECT_EQ(points.points(n).last().x(), 200) << n;
    EXPECT_EQ(points.points(n).last().y(), 16 - 2 * n) << "all bits clear: the low level";
  }
  EXPECT_TRUE(points.following());
  // The chart draws the 200 points held from the left edge of its X range on.
  EXPECT_EQ(f().paginaD().ui().Serie_(1)->count(), 200);
  EXPECT_EQ(f().paginaD().ui().Graph_DAxisX->min(), f().paginaD().ui().Serie_(1)->at(0).x());
  EXPECT_EQ(f().paginaD().ui().Graph_DAxisX->max(), f().paginaD().ui().Serie_(1)->at(199).x());
  EXPECT_EQ(f().paginaD().ui().Serie_(3)->count(), 0) << "a hidden trace is not drawn";
  f().paginaD().ui().Chk_Canal(3)->setChecked(true);
  EXPECT_EQ(f().paginaD().ui().Serie_(3)->count(), 200)
      << "ticked, it shows its last 200 points at once";
  EXPECT_EQ(f().paginaD().ui().Serie_(3)->at(199).y(), 10);
}

TEST_F(SamplingTest, StopAndStartAgainContinueTheTraces) {
  connect();
  f().paginaD().Btn_IniciarClick();
  ticksD(5);
  f().paginaD().Btn_IniciarClick();
  f().paginaD().Btn_IniciarClick();
  ticksD(1);
  EXPECT_EQ(f().paginaD().window().points(1).last().x(), 5);
  f().paginaD().Btn_IniciarClick();
}

TEST_F(SamplingTest, ValueBoxesShowTickedChannelsAndUndecodedOnesKeepTheirText) {
  connect();
  const uint8_t block[] = {0x12, 0x34};
  server_.setBytes(S7TestServer::kDataBlocks, 1, 0, block);
  analog(1, 6, 0, 1, 0);         // UInt 12 34
  analog(2, 6, 0, 1, 0, false);  // the same, unticked
  analog(3, 3, 0, 1, 0);         // Real, with a length that does not fit it
  f().paginaA().readLength(3) = 2;
  analog(4, 6, 0, 1, 0);  // no type, as a stored -1 leaves it
  f().paginaA().ui().Cmb_Tipo(4)->setItemIndex(-1);
  f().paginaA().ui().Ed_Dato(2)->setText("stale");
  f().paginaA().ui().Ed_Dato(3)->setText("kept");
  f().paginaA().ui().Ed_Dato(4)->setText("kept too");
  ticksA(1);
  EXPECT_EQ(f().paginaA().ui().Ed_Dato(1)->text(), "4660");
  EXPECT_EQ(f().paginaA().ui().Ed_Dato(2)->text(), "");
  EXPECT_EQ(f().paginaA().ui().Ed_Dato(3)->text(), "kept");
  EXPECT_EQ(f().paginaA().ui().Ed_Dato(4)->text(), "kept too");
  for (int n : {3, 4})
    EXPECT_EQ(f().paginaA().window().points(n).last().y(), 0)
        << n << ": an undecoded channel holds its last value";
  f().paginaA().Btn_IniciarClick();
  f().paginaA().Btn_IniciarClick();
  for (int n = 1; n <= kChannels; ++n) EXPECT_EQ(f().paginaA().ui().Ed_Dato(n)->text(), "0") << n;
}

// A type saved, another picked, and the page left and shown again: the reload puts the saved
// type back into the box without its select event, and the bytes read follow it all the same.
TEST_F(SamplingTest, AReloadedTypeReadsItsOwnLength) {
  struct Channel {
    int n;
    int saved, picked;  // type indexes
    std::vector<uint8_t> bytes;
    int length;
    const char* shown;
  };
  const Channel channels[] = {
      {2, 3, 2, {0x41, 0x48, 0x00, 0x00}, 4, "12.5"},  // Real over Int
      {3, 1, 0, {0xFF, 0xFF, 0xFF, 0xFF}, 4, "-1"},    // DInt over Byte
      {4, 2, 3, {0xFF, 0xFE, 0x12, 0x34}, 2, "-2"},    // Int over Real
  };
  connect();
  noChannels();
  for (const Channel& c : channels) {
    server_.setBytes(S7TestServer::kDataBlocks, c.n, 0, c.bytes);
    analog(c.n, c.saved, 0, c.n, 0);
  }
  f().paginaA().Btn_IniciarClick();  // Start and Stop save the types
  f().paginaA().Btn_IniciarClick();
  for (const Channel& c : channels) {
    f().paginaA().ui().Cmb_Tipo(c.n)->setItemIndex(c.picked);
    f().paginaA().Cmb_TipoSelect(c.n);
  }

  leaveTheAnalogPageAndComeBack();
  f().paginaA().ui().Chk_GuardarA->setChecked(true);
  scripted().saveAnswers.push_back(dataPath());
  f().paginaA().Btn_IniciarClick();
  ticksA(1);
  for (const Channel& c : channels) {
    EXPECT_EQ(f().paginaA().ui().Cmb_Tipo(c.n)->itemIndex(), c.saved) << c.n;
    EXPECT_EQ(f().paginaA().readLength(c.n), c.length) << c.n;
    EXPECT_EQ(f().paginaA().ui().Ed_Dato(c.n)->text(), c.shown) << c.n;
  }
  f().paginaA().Btn_IniciarClick();
  EXPECT_EQ(readFile(dataPath()), "12.5\t-1\t-2\t\r\n");
}

// The widest values of each type, and a Real too long for its box: every box shows its text
// from the first character, the Real shortened with its exponent kept, and holds the whole
// text for the hover.
TEST_F(SamplingTest, ValueBoxesShowTheStartOfTheWidestValues) {
  connect();
  const uint8_t block[] = {0x80, 0x00, 0x00, 0x00,  // DInt
                           0xFF, 0xFF, 0xFF, 0xFF,  // UDInt
                           0xFF, 0x7F, 0xFF, 0xFF,  // Real, the lowest single
                           0x80, 0x00};             // Int
  server_.setBytes(S7TestServer::kDataBlocks, 1, 0, block);
  analog(1, 1, 0, 1, 0);
  analog(2, 5, 0, 1, 4);
  analog(3, 3, 0, 1, 8);
  analog(4, 2, 0, 1, 12);
  const QString texts[] = {"-2147483648", "4294967295", generalNumberText(-3.4028234663852886e38),
                           "-32768"};
  for (int tick = 1; tick <= 2; ++tick) {
    ticksA(1);
    for (int n = 1; n <= 4; ++n) {
      SCOPED_TRACE(QStringLiteral("tick %1, channel %2").arg(tick).arg(n).toStdString());
      if (n == 3) {
        const QString shown = f().paginaA().ui().Ed_Dato(n)->text();
        EXPECT_TRUE(shown.startsWith(texts[n - 1].left(3))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("E38"))) << shown.toStdString();
        EXPECT_LT(shown.size(), texts[n - 1].size()) << shown.toStdString();
      } else {
        EXPECT_EQ(f().paginaA().ui().Ed_Dato(n)->text(), texts[n - 1]);
      }
      EXPECT_EQ(f().paginaA().ui().Ed_Dato(n)->cursorPosition(), 0);
      EXPECT_EQ(f().paginaA().ui().Ed_Dato(n)->toolTip(), texts[n - 1]);
    }
    // The user puts the cursor at an end; the next tick brings the start back.
    f().paginaA().ui().Ed_Dato(3)->end(false);
  }
  f().paginaA().Btn_IniciarClick();
  f().paginaA().Btn_IniciarClick();
  for (int n = 1; n <= kChannels; ++n) {
    EXPECT_EQ(f().paginaA().ui().Ed_Dato(n)->text(), "0") << n;
    EXPECT_EQ(f().paginaA().ui().Ed_Dato(n)->toolTip(), "0") << n;
  }
}

// Every byte 7F: the largest Real but one. The file records its whole text; its box shows it
// shortened to its width with the same magnitude, the whole text on hover.
TEST_F(SamplingTest, ARealTooLongForItsBoxIsRecordedWholeAndShownWithItsExponent) {
  connect();
  const uint8_t block[] = {0x7F, 0x7F, 0x7F, 0x7F};
  server_.setBytes(S7TestServer::kDataBlocks, 1, 0, block);
  noChannels();
  analog(2, 3, 0, 1, 0);
  QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
  const QString whole = QStringLiteral("3,39615136492207E38");
  f().paginaA().ui().Chk_GuardarA->setChecked(true);
  scripted().saveAnswers.push_back(dataPath());
  f().paginaA().Btn_IniciarClick();
  for (int tick = 1; tick <= 2; ++tick) {
    ticksA(1);
    const QString shown = f().paginaA().ui().Ed_Dato(2)->text();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("3,39"))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\u2026E38"))) << shown.toStdString();
    EXPECT_EQ(f().paginaA().ui().Ed_Dato(2)->toolTip(), whole);
    EXPECT_EQ(f().paginaA().ui().Ed_Dato(2)->cursorPosition(), 0);
  }
  f().paginaA().Btn_IniciarClick();
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(readFile(dataPath()), (whole + "\t\r\n").repeated(2).toLatin1());
  EXPECT_TRUE(scripted().errors().isEmpty()) << scripted().errors().join('\n').toStdString();
}

TEST_F(SamplingTest, OneLightCounterForBothPages) {
  connect();
  for (int i = 0; i < 9; ++i) ticksD(1);
  EXPECT_FALSE(f().paginaD().ui().Led_D->ledValue());
  ticksD(1);
  EXPECT_TRUE(f().paginaD().ui().Led_D->ledValue());
  // Alternating ticks: every tenth tick in all is the analog page's.
  for (int i = 0; i < 10; ++i) {
    ticksD(1);
    ticksA(1);
  }
  EXPECT_TRUE(f().paginaD().ui().Led_D->ledValue());
  EXPECT_FALSE(f().paginaA().ui().Led_A->ledValue()) << "toggled twice";
  EXPECT_EQ(f().samplingState().lightCounter, 0);
  f().paginaD().Btn_IniciarClick();
  f().paginaD().Btn_IniciarClick();
  EXPECT_FALSE(f().paginaD().ui().Led_D->ledValue()) << "Stop turns the light off";
}

// --- Re-entrancy and the exit event ------------------------------------------------------------

TEST_F(SamplingTest, WhileATicksErrorBoxIsOpenTheOtherPageSamplesButNotThePageItself) {
  connect();
  noChannels();
  startRecordingDigital();
  f().paginaA().Btn_IniciarClick();

  // The data file takes no line: the digital page's first tick opens the error box.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit none = old;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  int64_t digitalAtOpen = -1, analogAtOpen = -1, digitalLater = -1, analogLater = -1;
  // The test fires the timers' ticks itself, as the box's event loop would, not the clock.
  f().paginaD().ui().Temporizador_D->stop();
  f().paginaA().ui().Temporizador_A->stop();
  scripted().onError = [&](const QString&) {
    digitalAtOpen = f().paginaD().contador();
    analogAtOpen = f().paginaA().contador();
    for (int i = 0; i < 3; ++i) {
      timerTicks(f().paginaD().ui().Temporizador_D, 1);
      timerTicks(f().paginaA().ui().Temporizador_A, 1);
    }
    digitalLater = f().paginaD().contador();
    analogLater = f().paginaA().contador();
  };
  timerTicks(f().paginaD().ui().Temporizador_D, 1);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);

  EXPECT_EQ(scripted().errors().size(), 1);
  ASSERT_EQ(digitalAtOpen, 1);
  EXPECT_EQ(digitalLater, digitalAtOpen) << "no tick of the page inside its own tick";
  EXPECT_EQ(analogLater - analogAtOpen, 3) << "the other page samples behind the box";
}

TEST_F(SamplingTest, AltVisitsTheMenuBarWithoutStoppingThePage) {
  connect();
  f().PageControl1->setCurrentWidget(f().Tab_Dixital);
  QApplication::setActiveWindow(&f());
  f().paginaD().ui().Sp_Byte(1)->setFocus();
  QApplication::processEvents();
  f().paginaD().ui().Temporizador_D->start();
  f().Mnu_Principal->setFocus(Qt::MenuBarFocusReason);
  QApplication::processEvents();
  EXPECT_TRUE(f().paginaD().ui().Temporizador_D->isActive()) << "menu mode is no exit";
  f().paginaD().ui().Sp_Byte(2)->setFocus();
  QApplication::processEvents();
  EXPECT_TRUE(f().paginaD().ui().Temporizador_D->isActive());
  f().PageControl1->setCurrentWidget(f().Tab_Analoxico);
  QApplication::processEvents();
  EXPECT_FALSE(f().paginaD().ui().Temporizador_D->isActive()) << "another tab is an exit";
}

}  // namespace
