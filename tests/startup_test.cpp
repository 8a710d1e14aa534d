// Start-up, the main window's frame and menus, its first show and the end of the run.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "app/u_acercade.h"
#include "connection/u_configuracion.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/MustFinish.h"
#include "tests/support/ObservedProgram.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <csignal>
#include <map>

namespace {

// Tests that need settings write them with writeIni before calling start(), so the window reads
// them during its start-up; the tests that start twice call start() again inside a loop.
class StartupTest : public WindowsTest {
 protected:
  StartupTest() : WindowsTest(Windows::Later) {}
  // Path of the settings file in the fixture's folder; the defaults test checks that starting
  // without the file leaves it absent.
  QString iniPath() const { return folder_.iniPath(); }
};

TEST_F(StartupTest, WithoutSettingsFileOpensOnAnalogPageWithDefaults) {
  TFrm_Principal& f = start();
  EXPECT_EQ(f.PageControl1->currentWidget(), f.Tab_Analoxico);
  EXPECT_FALSE(f.plcConnected());
  EXPECT_FALSE(f.paginaD().recordingFlag());
  EXPECT_FALSE(f.paginaA().recordingFlag());
  EXPECT_EQ(f.DireccionIP, QString());
  EXPECT_EQ(f.PortoPLC, 0);
  EXPECT_EQ(f.TipoPLC, 255);
  // Channels run from 1 to 8 on both pages, and streaming n names the failing channel in the
  // message.
  for (int n = 1; n <= 8; ++n) {
    EXPECT_FALSE(f.paginaD().ui().Serie_(n)->isVisible()) << n;
    EXPECT_FALSE(f.paginaA().ui().Serie_A(n)->isVisible()) << n;
    EXPECT_EQ(f.paginaA().readLength(n), 1) << n;
    EXPECT_EQ(f.paginaA().ui().Cmb_Tipo(n)->itemIndex(), 0);
    EXPECT_EQ(f.paginaD().ui().Color_(n)->brushColor(), clWhite);
    EXPECT_EQ(f.paginaA().ui().Serie_A(n)->color(), QColor(Qt::white));
  }
  EXPECT_EQ(f.paginaA().ui().Sp_L->value(), 0);
  EXPECT_EQ(f.paginaA().ui().Sp_H->value(), 1);
  EXPECT_FALSE(QFile::exists(iniPath())) << "reading must not create the file";
  EXPECT_TRUE(scripted().errors().isEmpty());
}

TEST_F(StartupTest, FrameMenusAndCaptions) {
  TFrm_Principal& f = start();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("quenteliston - Visualizador gráfico para autómatas"));
  // The minimum and the starting size are the same numbers, so the window opens at its smallest.
  EXPECT_EQ(f.minimumSize(), QSize(1146, 624));
  EXPECT_EQ(f.size(), QSize(1146, 624));
  QStringList bar;
  // The texts are gathered in the menu bar's own order, so the list comparison also checks the
  // order of the entries.
  for (QAction* a : f.menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar, QStringList({QStringLiteral("&Comunicación"), QStringLiteral("&PLCSim"),
                              QStringLiteral("&Ayuda"), QStringLiteral("&Salir")}));
  QStringList help;
  for (QAction* a : f.Mnu_Ayuda->actions()) help << a->text();
  EXPECT_EQ(help, QStringList({QStringLiteral("Ayuda &online"), QStringLiteral("Acerca de...")}));
  EXPECT_EQ(f.PageControl1->tabText(0), QStringLiteral("Digital"));
  EXPECT_EQ(f.PageControl1->tabText(1), QStringLiteral("Analógico"));
}

TEST_F(StartupTest, TypeIndexOutsideTheListAtStartUp) {
  // -1 clears channel 3's choice and leaves its read length at 0; 8 keeps channel 4's choice.
  writeIni("[Analogico]\r\nT3=-1\r\nT4=8\r\nT5=3\r\n");
  TFrm_Principal& f = start();
  EXPECT_EQ(f.paginaA().ui().Cmb_Tipo(3)->itemIndex(), -1);
  EXPECT_EQ(f.paginaA().readLength(3), 0);
  EXPECT_EQ(f.paginaA().ui().Cmb_Tipo(4)->itemIndex(), 0);
  EXPECT_EQ(f.paginaA().readLength(4), 1);
  // T5=3 selects index 3, which gives a read length of 4, while the default index 0 gives 1.
  EXPECT_EQ(f.paginaA().ui().Cmb_Tipo(5)->itemIndex(), 3);
  EXPECT_EQ(f.paginaA().readLength(5), 4);
}

TEST_F(StartupTest, SavedColoursShowOnTheTracesFromTheStart) {
  // Sections and keys are separated by CRLF; the digital value is a colour name, and the analog
  // one is a hex form whose result is checked only through trace 7's colour.
  writeIni("[Digital]\r\nCC2=clRed\r\n[Analogico]\r\nCC7A=$00FF0000\r\n");
  TFrm_Principal& f = start();
  EXPECT_EQ(f.paginaD().ui().Color_(2)->brushColor(), clRed);
  EXPECT_EQ(f.paginaD().ui().Serie_(2)->color(), QColor(255, 0, 0));
  EXPECT_EQ(f.paginaA().ui().Serie_A(7)->color(), QColor(0, 0, 255));
}

TEST_F(StartupTest, MalformedColourIsReportedTwiceFirstBeforeTheDialogsExist) {
  writeIni("[Digital]\r\nCC3=nocolour\r\n");
  std::vector<bool> dialogsExisted;
  // Runs at each reported error and records whether both dialog pointers were already set at that
  // moment, which places each report before or after the dialogs' creation.
  scripted().onError = [&](const QString&) {
    dialogsExisted.push_back(frm_configuracion != nullptr && frm_acercade != nullptr);
  };
  TFrm_Principal& f = start();
  EXPECT_EQ(scripted().errors(),
            QStringList({QStringLiteral("\"nocolour\" is an invalid integer"),
                         QStringLiteral("\"nocolour\" is an invalid integer")}));
  EXPECT_EQ(dialogsExisted, std::vector<bool>({false, true}));
  EXPECT_TRUE(f.isVisible()) << "the window is shown all the same";
  // FormShow stopped at LeeINI: the traces stay active, the read lengths keep their 0.
  for (int n = 1; n <= 8; ++n) {
    // Unlike a clean start, every digital trace is visible here and every analog read length is 0
    // rather than 1.
    EXPECT_TRUE(f.paginaD().ui().Serie_(n)->isVisible());
    EXPECT_EQ(f.paginaA().readLength(n), 0);
  }
}

TEST_F(StartupTest, MenuEntriesOpenTheirWindowsModally) {
  TFrm_Principal& f = start();
  // Triggering each entry records it in scripted().shown; only the records of kind "modal" are
  // kept, in the order the windows opened.
  f.Mnu_Comunica->trigger();
  f.Mnu_Acercade->trigger();
  std::vector<QString> modals;
  for (const auto& s : scripted().shown)
    if (s.kind == QLatin1String("modal")) modals.push_back(s.text);
  EXPECT_EQ(modals, std::vector<QString>(
                        {QStringLiteral("frm_configuracion"), QStringLiteral("frm_acercade")}));
}

TEST_F(StartupTest, AboutWindowClosesWithOkAndOpensAgainUnchanged) {
  start();
  bool wasVisible = false;
  // The hook runs while the About dialog is modal, so the key and the click act on it before
  // trigger() returns.
  scripted().onModal = [&](QDialog& d) {
    wasVisible = d.isVisible();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "Escape does not close it";
    frm_acercade->BtnPechar->click();
    EXPECT_FALSE(d.isVisible());
  };
  f().Mnu_Acercade->trigger();
  EXPECT_TRUE(wasVisible);
  // These are checked after the modal run has ended, so frm_acercade still exists with its size
  // and button text.
  EXPECT_EQ(frm_acercade->size(), QSize(429, 260));
  EXPECT_EQ(frm_acercade->BtnPechar->text(), QStringLiteral("O.K."));
  // Each label must be at least as wide as its size hint, so that none of the dialog's text is
  // cut.
  for (QLabel* label : frm_acercade->findChildren<QLabel*>())
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
}

TEST_F(StartupTest, AboutWindowClosesWithTheKeyboardOnTheFocusedOk) {
  start();
  // Return, Enter and Space are tried in turn; each pass installs a new hook and opens the dialog
  // again.
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    bool focused = false;
    bool closed = false;
    scripted().onModal = [&](QDialog& d) {
      // The focus is read on opening, before any key is pressed, so the button must hold it by
      // default.
      focused = d.focusWidget() == frm_acercade->BtnPechar;
      QTest::keyClick(frm_acercade->BtnPechar, key);
      closed = !d.isVisible();
    };
    f().Mnu_Acercade->trigger();
    EXPECT_TRUE(focused) << key;
    EXPECT_TRUE(closed) << key;
  }
}

TEST_F(StartupTest, AboutWindowOutlineLiesUnderThePicture) {
  start();
  // The dialog is grabbed without being opened from the menu; at 429 by 260, x runs from 0 to 428
  // and y from 0 to 259, so each point lies on an outer row or column or one pixel in.
  const QImage shot = frm_acercade->grab().toImage();
  const QColor grey(128, 128, 128);
  // On every edge the picture shows, not the grey outline: light grey-teal on the left, close
  // to black on the right.
  for (const QPoint at : {QPoint(0, 130), QPoint(1, 130), QPoint(60, 0), QPoint(60, 259)})
    EXPECT_GT(qGray(shot.pixel(at)), 170) << at.x() << "," << at.y();
  // On the right edge qGray must be below 20, and no pixel may be exactly the grey outline colour.
  for (const QPoint at : {QPoint(428, 130), QPoint(427, 130), QPoint(420, 0), QPoint(420, 259)}) {
    EXPECT_LT(qGray(shot.pixel(at)), 20) << at.x() << "," << at.y();
    EXPECT_NE(QColor(shot.pixel(at)), grey);
  }
}

TEST_F(StartupTest, SalirAndClosingTheWindowEndTheLoopAtOnce) {
  // Each way of leaving runs on a fresh start(): first through the Salir menu entry, then by
  // closing the window.
  for (bool viaMenu : {true, false}) {
    start();
    QTimer leave;
    leave.setSingleShot(true);
    QObject::connect(&leave, &QTimer::timeout, &f(), [&] {
      if (viaMenu)
        f().Mnu_Salir->trigger();
      else
        f().close();
    });
    // A zero-delay single-shot timer fires only once the event loop is running, so the quit
    // happens inside exec() and not before it.
    leave.start(0);
    const MustFinish bound(viaMenu ? "the event loop after Salir" : "the event loop after close");
    // exec() must return 0, and nothing may have been asked through a message box.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(scripted().messages().isEmpty()) << "no question is asked";
  }
}

}  // namespace

namespace {

// installTranslation returns false when the folder holds no file for the language and true once it
// installs one; the window texts and the dialog texts use two separate bases.
TEST(Translations, UsersLanguageReplacesWindowAndDialogTextsAndIsOptional) {
  QTranslator windowTexts;
  QTranslator dialogTexts;
  const QString folder = QStringLiteral(QUENTELISTON_QM_DIR);
  EXPECT_FALSE(installTranslation(windowTexts, QStringLiteral("quenteliston"), folder,
                                  QLocale(QLocale::Japanese)))
      << "no file for the language: silently none";
  ASSERT_TRUE(installTranslation(windowTexts, QStringLiteral("quenteliston"), folder,
                                 QLocale(QLocale::English)));
  ASSERT_TRUE(installTranslation(dialogTexts, QStringLiteral("quenteliston_ids"), folder,
                                 QLocale(QLocale::English)));
  // The window is built only after both translators are installed, so its menu texts come out in
  // English.
  TFrm_Principal f;
  QStringList bar;
  for (QAction* a : f.menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar.value(0), QStringLiteral("&Communication"));
  EXPECT_EQ(qtTrId("u_configuracion.rsconexincorre"),
            QStringLiteral("Connection correct. Ready to operate..."));
  // Translators are global to the application, so both are removed to leave later tests in the
  // program's own Spanish.
  QCoreApplication::removeTranslator(&windowTexts);
  QCoreApplication::removeTranslator(&dialogTexts);
}

}  // namespace

namespace {

TEST(Translations, QtsOwnDialogsSpeakTheUsersLanguage) {
  QTranslator qtTexts;
  ASSERT_TRUE(installQtTranslation(qtTexts, QLocale(QLocale::Spanish, QLocale::Spain)))
      << "Qt's translations are installed with the build's packages";
  {
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Sí"));
    QColorDialog colours;
    EXPECT_EQ(colours.windowTitle(), QStringLiteral("Selecciona color"));
  }
  QCoreApplication::removeTranslator(&qtTexts);
  QTranslator none;
  EXPECT_FALSE(installQtTranslation(none, QLocale(QLocale::English)))
      << "Qt speaks English without one";
}

}  // namespace

namespace {

// Each case's setting is only a label printed on failure. For "de:es:en" with only en translated,
// de has no translation and es is the program's own language, so es wins before en. For pt-PT, pt,
// pt-BR with pt_BR translated, only pt-BR matches, and the translation's own spelling pt_BR is
// returned.
TEST(ProgramLanguage, FirstOfTheUsersLanguagesThatIsSpanishOrTranslated) {
  // The lists as QLocale::uiLanguages() gives them for LANGUAGE and LANG.
  struct Case {
    const char* setting;
    QStringList userLanguages;
    QStringList translated;
    const char* chosen;
  };
  const QStringList en{QStringLiteral("en")};
  const Case cases[] = {
      {"es_ES:es:en",
       {"es-ES", "es-Latn-ES", "es", "es", "es-Latn-ES", "es-ES", "en", "en-Latn-US", "en-US"},
       en,
       "es"},
      {"es:en", {"es", "es-Latn-ES", "es-ES", "en", "en-Latn-US", "en-US"}, en, "es"},
      {"en:es", {"en", "en-Latn-US", "en-US", "es", "es-Latn-ES", "es-ES"}, en, "en"},
      {"de:es:en",
       {"de", "de-Latn-DE", "de-DE", "es", "es-Latn-ES", "es-ES", "en", "en-Latn-US", "en-US"},
       en,
       "es"},
      {"LANG=es_ES", {"es-ES", "es-Latn-ES", "es"}, en, "es"},
      {"LANG=en_US", {"en-US", "en-Latn-US", "en"}, en, "en"},
      {"LANG=de_DE: no translation of ours, so the program's own",
       {"de-DE", "de-Latn-DE", "de"},
       en,
       "es"},
      {"LANG=C.UTF-8: no language of the user's", {"C"}, en, "es"},
      {"nothing at all", {}, en, "es"},
      {"no translations", {"en-US", "en"}, {}, "es"},
      {"underscores and other letter case", {"EN_us"}, en, "en"},
      {"a region of Spanish", {"es-419", "en"}, en, "es"},
      {"a translation for a region only serves that region",
       {"pt-PT", "pt", "pt-BR"},
       {"en", "pt_BR"},
       "pt_BR"},
      {"the language's translation serves its regions", {"de-AT"}, {"de", "en"}, "de"},
      {"the first translated one in the user's order", {"fr", "de", "en"}, {"de", "en"}, "de"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseLanguage(c.userLanguages, c.translated), QLatin1String(c.chosen)) << c.setting;
  }
}

TEST(ProgramLanguage, TheTranslationsFolderGivesTheWindowTranslationsLanguages) {
  // The build's translations folder holds window translations for en only.
  EXPECT_EQ(translatedLanguages(QStringLiteral(QUENTELISTON_QM_DIR)), QStringList({"en"}));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // Empty files are enough, because only names of the form quenteliston_<language>.qm count.
  // quenteliston_ids_fr.qm, qtbase_it.qm and the .ts file add nothing, which leaves de and pt_BR.
  for (const char* name : {"quenteliston_de.qm", "quenteliston_pt_BR.qm", "quenteliston_ids_fr.qm",
                           "qtbase_it.qm", "quenteliston_nl.ts"}) {
    QFile file(dir.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  EXPECT_EQ(translatedLanguages(dir.path()), QStringList({"de", "pt_BR"}));
  // A folder that does not exist gives an empty list.
  EXPECT_TRUE(translatedLanguages(dir.filePath(QStringLiteral("none"))).isEmpty());
}

// The program itself as a child, with its observer; `environment` is the child's whole
// environment beside the offscreen platform and a settings folder of its own. Its report, one
// "name=value" a line.
std::map<std::string, std::string> runProgram(const std::vector<std::string>& environment,
                                              const ChildOptions& extra = {}) {
  std::map<std::string, std::string> report;
  ScratchFolder scratch;
  // Without a scratch folder the report is empty; looking up its keys then yields empty strings,
  // so the callers' EXPECTs fail instead of crashing.
  if (!scratch.isValid()) return report;
  const ObservedRun run = runObservedProgram(scratch, environment, extra);
  // A run that does not end with zero adds a failure carrying the child's output and returns an
  // empty report.
  if (!run.endedWithZero()) {
    ADD_FAILURE() << "the program did not end with exit code 0: " << run.output;
    return report;
  }
  for (const auto& [name, value] : run.report) report[name] = value;
  return report;
}

TEST(ProgramLanguage, TheProgramAndQtsDialogsSpeakOneLanguage) {
  struct Case {
    std::vector<std::string> environment;
    bool english;
  };
  // English is expected only where en is the first of the user's languages that is Spanish or
  // translated; LANGUAGE=de:es:en and LANG=C.UTF-8 both fall back to Spanish.
  const Case cases[] = {
      {{"LANG=es_ES.UTF-8", "LANGUAGE=es_ES:es:en"}, false},
      {{"LANG=es_ES.UTF-8", "LANGUAGE=en:es"}, true},
      {{"LANG=de_DE.UTF-8", "LANGUAGE=de:es:en"}, false},
      {{"LANG=en_US.UTF-8"}, true},
      {{"LANG=de_DE.UTF-8"}, false},
      {{"LANG=C.UTF-8"}, false},
  };
  for (const Case& c : cases) {
    // The last environment entry names the case in failure messages.
    SCOPED_TRACE(c.environment.back());
    std::map<std::string, std::string> report = runProgram(c.environment);
    // report[...] inserts an empty value for a missing key, so an absent line fails the
    // comparison.
    EXPECT_EQ(report["title"], c.english ? "quenteliston - Trend viewer for PLCs"
                                         : "quenteliston - Visualizador gráfico para autómatas");
    EXPECT_EQ(report["menu"], c.english ? "&Communication" : "&Comunicación");
    // The connection dialog's texts: English from its translation, else none installed.
    EXPECT_EQ(report["ids"], c.english ? "Connection correct. Ready to operate..."
                                       : "u_configuracion.rsconexincorre");
    EXPECT_EQ(report["yes"], c.english ? "&Yes" : "&Sí");
  }
}

TEST(ProgramProcess, IgnoresTheFileSizeSignalFromItsStartUp) {
  // Started with the signal at its default and under a file-size limit, whatever this test
  // process has set: a write beyond the limit must fail with an error, not end the program.
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit is lowered, to 4096 bytes; the child takes it over at spawn, as resource
  // limits pass to new processes.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  ChildOptions options;
  // SIGXFSZ is reset to its default in the child, so an ignore set by this test process does not
  // carry over, and the program must set it itself.
  options.defaultSignals = {SIGXFSZ};
  std::map<std::string, std::string> report = runProgram({"LANG=es_ES.UTF-8"}, options);
  // The old limit is restored straight after the run, so the rest of this process writes without
  // the small limit.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(report["SIGXFSZ"], "ignored");
}

}  // namespace
