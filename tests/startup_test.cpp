// Start-up, the main window's frame and menus, its first show and the end of the run.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "app/u_acercade.h"
#include "connection/u_configuracion.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "tests/support/MustFinish.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"

#include <gtest/gtest.h>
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

namespace {

class StartupTest : public WindowsTest {
 protected:
  StartupTest() : WindowsTest(Windows::Later) {}
  QString iniPath() const { return folder_.iniPath(); }
};

TEST_F(StartupTest, WithoutSettingsFileOpensOnAnalogPageWithDefaults) {
  TFrm_Principal& f = start();
  EXPECT_EQ(f.PageControl1->currentWidget(), f.Tab_Analoxico);
  EXPECT_FALSE(f.PLCConectado);
  EXPECT_FALSE(GuardarD);
  EXPECT_FALSE(GuardarA);
  EXPECT_EQ(f.DireccionIP, QString());
  EXPECT_EQ(f.PortoPLC, 0);
  EXPECT_EQ(f.TipoPLC, 255);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_FALSE(f.Serie_(n)->isVisible()) << n;
    EXPECT_FALSE(f.Serie_A(n)->isVisible()) << n;
    EXPECT_EQ(Longitud(n), 1) << n;
    EXPECT_EQ(f.Cmb_Tipo(n)->itemIndex(), 0);
    EXPECT_EQ(f.Color_(n)->brushColor(), clWhite);
    EXPECT_EQ(f.Serie_A(n)->color(), QColor(Qt::white));
  }
  EXPECT_EQ(f.Sp_L->value(), 0);
  EXPECT_EQ(f.Sp_H->value(), 1);
  EXPECT_FALSE(QFile::exists(iniPath())) << "reading must not create the file";
  EXPECT_TRUE(scripted().errors().isEmpty());
}

TEST_F(StartupTest, FrameMenusAndCaptions) {
  TFrm_Principal& f = start();
  EXPECT_EQ(f.windowTitle(), QStringLiteral("quenteliston - Visualizador gráfico para autómatas"));
  EXPECT_EQ(f.minimumSize(), QSize(1146, 624));
  EXPECT_EQ(f.size(), QSize(1146, 624));
  QStringList bar;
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
  EXPECT_EQ(f.Cmb_Tipo(3)->itemIndex(), -1);
  EXPECT_EQ(Longitud(3), 0);
  EXPECT_EQ(f.Cmb_Tipo(4)->itemIndex(), 0);
  EXPECT_EQ(Longitud(4), 1);
  EXPECT_EQ(f.Cmb_Tipo(5)->itemIndex(), 3);
  EXPECT_EQ(Longitud(5), 4);
}

TEST_F(StartupTest, SavedColoursShowOnTheTracesFromTheStart) {
  writeIni("[Digital]\r\nCC2=clRed\r\n[Analogico]\r\nCC7A=$00FF0000\r\n");
  TFrm_Principal& f = start();
  EXPECT_EQ(f.Color_(2)->brushColor(), clRed);
  EXPECT_EQ(f.Serie_(2)->color(), QColor(255, 0, 0));
  EXPECT_EQ(f.Serie_A(7)->color(), QColor(0, 0, 255));
}

TEST_F(StartupTest, MalformedColourIsReportedTwiceFirstBeforeTheDialogsExist) {
  writeIni("[Digital]\r\nCC3=nocolour\r\n");
  std::vector<bool> dialogsExisted;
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
    EXPECT_TRUE(f.Serie_(n)->isVisible());
    EXPECT_EQ(Longitud(n), 0);
  }
}

TEST_F(StartupTest, MenuEntriesOpenTheirWindowsModally) {
  TFrm_Principal& f = start();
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
  scripted().onModal = [&](QDialog& d) {
    wasVisible = d.isVisible();
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()) << "Escape does not close it";
    frm_acercade->BtnPechar->click();
    EXPECT_FALSE(d.isVisible());
  };
  f().Mnu_Acercade->trigger();
  EXPECT_TRUE(wasVisible);
  EXPECT_EQ(frm_acercade->size(), QSize(429, 260));
  EXPECT_EQ(frm_acercade->BtnPechar->text(), QStringLiteral("O.K."));
  for (QLabel* label : frm_acercade->findChildren<QLabel*>())
    EXPECT_GE(label->width(), label->sizeHint().width()) << label->objectName().toStdString();
}

TEST_F(StartupTest, AboutWindowClosesWithTheKeyboardOnTheFocusedOk) {
  start();
  for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
    bool focused = false;
    bool closed = false;
    scripted().onModal = [&](QDialog& d) {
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
  const QImage shot = frm_acercade->grab().toImage();
  const QColor grey(128, 128, 128);
  // On every edge the picture shows, not the grey outline: light grey-teal on the left, close
  // to black on the right.
  for (const QPoint at : {QPoint(0, 130), QPoint(1, 130), QPoint(60, 0), QPoint(60, 259)})
    EXPECT_GT(qGray(shot.pixel(at)), 170) << at.x() << "," << at.y();
  for (const QPoint at : {QPoint(428, 130), QPoint(427, 130), QPoint(420, 0), QPoint(420, 259)}) {
    EXPECT_LT(qGray(shot.pixel(at)), 20) << at.x() << "," << at.y();
    EXPECT_NE(QColor(shot.pixel(at)), grey);
  }
}

TEST_F(StartupTest, SalirAndClosingTheWindowEndTheLoopAtOnce) {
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
    leave.start(0);
    const MustFinish bound(viaMenu ? "the event loop after Salir" : "the event loop after close");
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(scripted().messages().isEmpty()) << "no question is asked";
  }
}

}  // namespace

namespace {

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
  TFrm_Principal f;
  QStringList bar;
  for (QAction* a : f.menuBar()->actions()) bar << a->text();
  EXPECT_EQ(bar.value(0), QStringLiteral("&Communication"));
  EXPECT_EQ(qtTrId("u_configuracion.rsconexincorre"),
            QStringLiteral("Connection correct. Ready to operate..."));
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
