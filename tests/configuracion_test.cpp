// The connection dialog: its window, the filling from the settings, the key filter and the
// focus moves of the address field, on real widgets.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "connection/u_configuracion.h"
#include "core/Errors.h"
#include "forms/ButtonGlyphs.h"
#include "forms/GradientPicture.h"
#include "forms/ItemList.h"
#include "forms/OutlineShape.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>

namespace {

class ConfiguracionTest : public WindowsTest {
 protected:
  // Shows the dialog with these connection settings (the show sequence runs) and makes it the
  // active window, so typed keys and focus moves act as for the user.
  void open(const QString& ip, int32_t port, uint8_t driver) {
    f().DireccionIP = ip;
    f().PortoPLC = port;
    f().TipoPLC = driver;
    d().show();
    activate();
  }
  void activate() {
    d().activateWindow();
    QApplication::setActiveWindow(&d());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d()));
  }

  // Focus into `box` with the caret at its end and nothing selected.
  void focusAtEnd(QLineEdit* box) {
    box->setFocus(Qt::MouseFocusReason);
    box->deselect();
    box->setCursorPosition(static_cast<int>(box->text().size()));
  }

  QWidget* focused() { return QApplication::focusWidget(); }

  QLineEdit* box(const char* name) { return d().findChild<QLineEdit*>(QString::fromLatin1(name)); }

  // Empties the five boxes but `name`, which gets `text`, all without running their
  // auto-advance; then the focus into `name` with the caret at its end.
  QLineEdit* focusOnly(const char* name, const QString& text) {
    QLineEdit* target = box(name);
    setBoxes({});
    {
      const QSignalBlocker block(target);
      target->setText(text);
    }
    focusAtEnd(target);
    return target;
  }

  // Sets the five boxes without running their auto-advance.
  void setBoxes(const QStringList& texts) {
    QLineEdit* boxes[] = {d().ui().IP1, d().ui().IP2, d().ui().IP3, d().ui().IP4,
                          d().ui().Ed_Porto};
    for (int i = 0; i < 5; ++i) {
      const QSignalBlocker block(boxes[i]);
      boxes[i]->setText(texts.value(i));
    }
  }
};

// --- The window --------------------------------------------------------------------------

TEST_F(ConfiguracionTest, WindowAndControlsAtTheirPlaces) {
  EXPECT_EQ(d().objectName(), QStringLiteral("frm_configuracion"));
  EXPECT_EQ(d().windowTitle(), QStringLiteral("Configuración PLC"));
  EXPECT_TRUE(d().windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(d().size(), QSize(330, 279));
  EXPECT_EQ(d().font().pixelSize(), 16);

  struct Place {
    const char* name;
    QRect rect;
  };
  const Place places[] = {
      {"Shape4", {0, 0, 330, 279}},        {"Image1", {0, 0, 330, 279}},
      {"Label3", {19, 28, 46, 21}},        {"RG_Fabricante", {105, 25, 208, 29}},
      {"Shape3", {103, 24, 212, 31}},      {"Label1", {19, 74, 46, 21}},
      {"IP1", {105, 74, 40, 21}},          {"Edit3", {145, 74, 16, 21}},
      {"IP2", {161, 74, 40, 21}},          {"Edit7", {201, 74, 16, 21}},
      {"IP3", {217, 74, 40, 21}},          {"Edit6", {257, 74, 16, 21}},
      {"IP4", {273, 74, 40, 21}},          {"Shape1", {103, 72, 212, 25}},
      {"Label2", {19, 114, 49, 21}},       {"Ed_Porto", {105, 114, 80, 21}},
      {"Shape2", {103, 112, 84, 25}},      {"Lbl_Conexion", {19, 139, 288, 51}},
      {"Btn_Aceptar", {19, 192, 144, 48}}, {"Btn_Cancelar", {163, 192, 144, 48}},
  };
  for (const Place& p : places) {
    auto* w = d().findChild<QWidget*>(QString::fromLatin1(p.name));
    ASSERT_NE(w, nullptr) << p.name;
    EXPECT_EQ(w->parentWidget(), &d()) << p.name;
    if (qobject_cast<QLabel*>(w) != nullptr && w->objectName().startsWith(QLatin1String("Label"))) {
      // Captions size to their text: their place is fixed, their width at least the design's.
      EXPECT_EQ(w->pos(), p.rect.topLeft()) << p.name;
      EXPECT_EQ(w->height(), p.rect.height()) << p.name;
      EXPECT_GE(w->width(), p.rect.width()) << p.name;
      EXPECT_GE(w->width(), w->sizeHint().width()) << p.name << " is clipped";
    } else {
      EXPECT_EQ(w->geometry(), p.rect) << p.name;
    }
  }

  EXPECT_EQ(d().ui().Label3->text(), QStringLiteral("Driver:"));
  EXPECT_EQ(d().ui().Label1->text(), QStringLiteral("PLC IP:"));
  EXPECT_EQ(d().ui().Label2->text(), QStringLiteral("Puerto:"));
  EXPECT_EQ(d().ui().RG_Fabricante->count(), 2);
  EXPECT_EQ(d().ui().RG_Fabricante->itemText(0), QStringLiteral("Siemens 1200/1500"));
  EXPECT_EQ(d().ui().RG_Fabricante->itemText(1), QStringLiteral("Siemens 300"));
  EXPECT_EQ(d().ui().RG_Fabricante->itemIndex(), -1);
  EXPECT_FALSE(d().ui().RG_Fabricante->isEditable());
  EXPECT_TRUE(d().ui().Lbl_Conexion->isHidden());
  EXPECT_EQ(d().ui().Lbl_Conexion->alignment(), Qt::AlignCenter);

  for (const char* name : {"IP1", "IP2", "IP3", "IP4", "Ed_Porto"}) {
    EXPECT_TRUE(box(name)->text().isEmpty()) << name;
    EXPECT_FALSE(box(name)->hasFrame()) << name;
    EXPECT_EQ(box(name)->alignment(), Qt::AlignCenter) << name;
  }
  for (const char* name : {"Edit3", "Edit6", "Edit7"}) {
    EXPECT_EQ(box(name)->text(), QStringLiteral(".")) << name;
    EXPECT_TRUE(box(name)->isReadOnly()) << name;
    EXPECT_FALSE(box(name)->isEnabled()) << name;
    EXPECT_EQ(box(name)->focusPolicy(), Qt::NoFocus) << name;
    EXPECT_EQ(box(name)->palette().color(QPalette::Disabled, QPalette::Base), QColor(Qt::white));
  }

  struct ButtonCase {
    QPushButton* button;
    QString text;
  };
  for (const ButtonCase& b : {ButtonCase{d().ui().Btn_Aceptar, QStringLiteral("&Aceptar")},
                              ButtonCase{d().ui().Btn_Cancelar, QStringLiteral("&Cancelar")}}) {
    EXPECT_EQ(b.button->text(), b.text);
    EXPECT_FALSE(b.button->isDefault()) << "Enter must press no button";
    EXPECT_FALSE(b.button->autoDefault()) << "Enter must press no button";
    EXPECT_EQ(b.button->iconSize(), QSize(32, 32));
    EXPECT_FALSE(b.button->icon().isNull());
    EXPECT_EQ(b.button->cursor().shape(), Qt::PointingHandCursor);
  }
}

TEST_F(ConfiguracionTest, StatusLineShowsEveryStatusTextWhole) {
  const QString texts[] = {
      QStringLiteral("Conectando con 254.254.254.254 ..."),
      QStringLiteral("Conectando con 1.1.1.1 ..."),
      QStringLiteral("Conexión O.K. creando interface..."),
      QStringLiteral("Inicialización do adaptador O.K. creando conexión..."),
      QStringLiteral("Problemas en la conexión..."),
      QStringLiteral("Conexión correcta. Listo para operar..."),
  };
  QLabel* line = d().ui().Lbl_Conexion;
  EXPECT_TRUE(line->wordWrap());
  const QRect room = line->contentsRect();
  for (const QString& text : texts) {
    const QRect needed = line->fontMetrics().boundingRect(
        room, static_cast<int>(line->alignment()) | Qt::TextWordWrap, text);
    EXPECT_TRUE(room.contains(needed))
        << text.toStdString() << ": needs " << needed.width() << " x " << needed.height();
  }
  // Within the dialog's frame and clear of the port row and the buttons.
  EXPECT_TRUE(d().rect().adjusted(2, 2, -2, -2).contains(line->geometry()));
  for (QWidget* other :
       {static_cast<QWidget*>(d().ui().Shape2), static_cast<QWidget*>(d().ui().Ed_Porto),
        static_cast<QWidget*>(d().ui().Btn_Aceptar), static_cast<QWidget*>(d().ui().Btn_Cancelar)})
    EXPECT_FALSE(line->geometry().intersects(other->geometry()))
        << other->objectName().toStdString();
}

TEST_F(ConfiguracionTest, PaintingOrderFrameAndPictures) {
  // Bottom to top: the frame, the background picture, the labels, the silver outlines, then
  // every windowed control.
  const QObjectList& children = d().children();
  auto z = [&](QWidget* w) { return children.indexOf(w); };
  const QList<QWidget*> bottomUp = {d().ui().Shape4, d().ui().Image1, d().ui().Label3,
                                    d().ui().Shape1, d().ui().Shape2, d().ui().Shape3,
                                    d().ui().IP1};
  for (int i = 1; i < bottomUp.size(); ++i)
    EXPECT_LT(z(bottomUp[i - 1]), z(bottomUp[i])) << bottomUp[i]->objectName().toStdString();
  for (QWidget* label : {d().ui().Label1, d().ui().Label2, d().ui().Lbl_Conexion}) {
    EXPECT_GT(z(label), z(d().ui().Image1));
    EXPECT_LT(z(label), z(d().ui().Shape1));
  }
  for (QWidget* control : d().ui().TabOrder) EXPECT_GT(z(control), z(d().ui().Shape3));

  EXPECT_EQ(d().ui().Shape4->penColor(), QColor(128, 128, 128));
  EXPECT_EQ(d().ui().Shape4->penWidth(), 2);
  for (OutlineShape* s : {d().ui().Shape1, d().ui().Shape2, d().ui().Shape3})
    EXPECT_EQ(s->penColor(), QColor(192, 192, 192));

  // The gradient: teal and opaque at the left edge, transparent at the right edge.
  QImage picture(d().ui().Image1->size(), QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  d().ui().Image1->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
  const QColor left = picture.pixelColor(0, 100);
  const QColor right = picture.pixelColor(329, 100);
  EXPECT_EQ(left.alpha(), 255);
  EXPECT_EQ(left.rgb(), QColor(106, 164, 160).rgb());
  EXPECT_LT(right.alpha(), 5);

  // Green check, red cross.
  const QImage check = checkGlyph().toImage();
  const QImage cross = crossGlyph().toImage();
  ASSERT_EQ(check.size(), QSize(32, 32));
  ASSERT_EQ(cross.size(), QSize(32, 32));
  const QColor green = check.pixelColor(16, 6);
  const QColor red = cross.pixelColor(16, 6);
  EXPECT_GT(green.green(), green.red() + 50);
  EXPECT_GT(red.red(), red.green() + 50);
  EXPECT_EQ(check.pixelColor(0, 0).alpha(), 0) << "round glyph, clear corners";
}

// --- Filling from the settings -----------------------------------------------------------

TEST_F(ConfiguracionTest, ShowFillsTheBoxesFromTheSettings) {
  struct Case {
    QString ip;
    QStringList before;  // IP1..IP4 before the show
    QStringList boxes;   // IP1..IP4 after
    QString portText;
    int32_t port;
    int driver;
    int driverBefore;
    int driverAfter;
  };
  const QStringList kEmpty = {"", "", "", ""};
  const QStringList kSevens = {"7", "7", "7", "7"};
  const Case cases[] = {
      // First run without a settings file.
      {"", kEmpty, kEmpty, "0", 0, 255, -1, -1},
      {"192.168.100.10", kEmpty, {"192", "168", "100", "10"}, "102", 502, 1, -1, 1},
      {"10.0.0.1", kEmpty, {"10", "0", "0", "1"}, "102", 502, 0, -1, 0},
      // Fewer pieces: the boxes without a piece keep their text.
      {"10.1", kSevens, {"10", "1", "7", "7"}, "502", 502, 255, -1, -1},
      {"", kSevens, kSevens, "502", 502, 255, -1, -1},
      // Pieces after the fourth are ignored; empty pieces count.
      {"1.2.3.4.5", kEmpty, {"1", "2", "3", "4"}, "7", 7, 255, -1, -1},
      {"1..3.", kSevens, {"1", "", "3", ""}, "7", 7, 255, -1, -1},
      // Text set from the settings is not cut to the typing limit.
      {"1234.5.6.7", kEmpty, {"1234", "5", "6", "7"}, "7", 7, 255, -1, -1},
      {"1.2.3.4", kEmpty, {"1", "2", "3", "4"}, "-5", -5, 255, -1, -1},
      // A driver index naming no item keeps the selection, and with it the port 102.
      {"1.2.3.4", kEmpty, {"1", "2", "3", "4"}, "102", 502, 7, 1, 1},
      {"1.2.3.4", kEmpty, {"1", "2", "3", "4"}, "502", 502, 2, -1, -1},
  };
  for (const Case& c : cases) {
    const std::string label = c.ip.toStdString() + " / " + std::to_string(c.driver);
    d().hide();
    setBoxes(c.before);
    d().ui().RG_Fabricante->setItemIndex(c.driverBefore);
    d().ui().Lbl_Conexion->setText(QStringLiteral("old status"));
    f().DireccionIP = c.ip;
    f().PortoPLC = c.port;
    f().TipoPLC = static_cast<uint8_t>(c.driver);
    d().show();
    EXPECT_EQ((QStringList{d().ui().IP1->text(), d().ui().IP2->text(), d().ui().IP3->text(),
                           d().ui().IP4->text()}),
              c.boxes)
        << label;
    EXPECT_EQ(d().ui().Ed_Porto->text(), c.portText) << label;
    EXPECT_EQ(d().ui().RG_Fabricante->itemIndex(), c.driverAfter) << label;
    EXPECT_TRUE(d().ui().Lbl_Conexion->text().isEmpty()) << label;
    EXPECT_TRUE(d().ui().Lbl_Conexion->isHidden()) << label;
  }
  EXPECT_TRUE(scripted().shown.empty()) << "filling shows no message";
}

TEST_F(ConfiguracionTest, FirstShowFillingMovesTheFocusThroughTheFullBoxes) {
  // 192, 168 and 100 each fill a box: the focus goes to IP1 (none had it), IP2, then IP3.
  std::vector<QWidget*> moves;
  QObject::connect(d().ui().IP1, &QLineEdit::textChanged,
                   [&] { moves.push_back(d().focusWidget()); });
  QObject::connect(d().ui().IP2, &QLineEdit::textChanged,
                   [&] { moves.push_back(d().focusWidget()); });
  QObject::connect(d().ui().IP3, &QLineEdit::textChanged,
                   [&] { moves.push_back(d().focusWidget()); });
  ASSERT_EQ(d().focusWidget(), nullptr);
  f().DireccionIP = QStringLiteral("192.168.100.10");
  d().show();
  // Recorded after each box's own change handler has run.
  EXPECT_EQ(moves, (std::vector<QWidget*>{d().ui().IP1, d().ui().IP2, d().ui().IP3}));
  EXPECT_EQ(d().focusWidget(), d().ui().IP3);
  activate();
  EXPECT_EQ(focused(), d().ui().IP3);

  // A later show with unchanged settings changes no text and moves no focus.
  d().ui().Ed_Porto->setFocus();
  d().hide();
  QSignalSpy changed(d().ui().IP1, &QLineEdit::textChanged);
  d().show();
  activate();
  EXPECT_EQ(changed.count(), 0);
  EXPECT_EQ(focused(), d().ui().Ed_Porto);
}

TEST_F(ConfiguracionTest, FillingWithShortOctetsMovesNoFocus) {
  f().DireccionIP = QStringLiteral("10.0.0.1");
  d().show();
  EXPECT_EQ(d().focusWidget(), nullptr);
  activate();
  EXPECT_EQ(focused(), d().ui().IP1)
      << "the first control in tab order: "
      << (focused() ? focused()->objectName().toStdString() : "none");
}

TEST_F(ConfiguracionTest, PickingADriverOffersPort102) {
  open(QStringLiteral("1.2.3.4"), 502, 255);
  ASSERT_EQ(d().ui().Ed_Porto->text(), QStringLiteral("502"));
  // Code setting the driver is no pick.
  d().ui().RG_Fabricante->setItemIndex(0);
  EXPECT_EQ(d().ui().Ed_Porto->text(), QStringLiteral("502"));

  d().ui().RG_Fabricante->setFocus();
  for (const int expected : {1, 0}) {
    d().ui().Ed_Porto->setText(QStringLiteral("4711"));
    QTest::keyClick(d().ui().RG_Fabricante, expected == 1 ? Qt::Key_Down : Qt::Key_Up);
    EXPECT_EQ(d().ui().RG_Fabricante->itemIndex(), expected);
    EXPECT_EQ(d().ui().Ed_Porto->text(), QStringLiteral("102"));
  }
}

// --- Key filter and focus moves ----------------------------------------------------------

TEST_F(ConfiguracionTest, FocusCyclesInTabOrderOverEnabledVisibleControls) {
  open(QStringLiteral("1.2.3.4"), 0, 255);
  const QList<QWidget*> cycle = {d().ui().IP1,          d().ui().IP2,          d().ui().IP3,
                                 d().ui().IP4,          d().ui().Ed_Porto,     d().ui().Btn_Aceptar,
                                 d().ui().Btn_Cancelar, d().ui().RG_Fabricante};
  for (int i = 0; i < cycle.size(); ++i) {
    cycle[i]->setFocus();
    d().salta();
    EXPECT_EQ(focused(), cycle[(i + 1) % cycle.size()]) << "forward from " << i;
  }
  // Backward: Backspace in an empty box.
  for (int i = 0; i < 5; ++i) {
    auto* from = qobject_cast<QLineEdit*>(cycle[i]);
    const QSignalBlocker block(from);
    from->clear();
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Backspace);
    EXPECT_EQ(focused(), cycle[(i + cycle.size() - 1) % cycle.size()]) << "backward from " << i;
  }
  // The tab-stop flag is not consulted; hidden and disabled controls are passed over.
  d().ui().Btn_Aceptar->setFocusPolicy(Qt::ClickFocus);
  d().ui().Btn_Cancelar->setVisible(false);
  d().ui().Ed_Porto->setFocus();
  d().salta();
  EXPECT_EQ(focused(), d().ui().Btn_Aceptar);
  d().salta();
  EXPECT_EQ(focused(), d().ui().RG_Fabricante);
  d().ui().Btn_Cancelar->setVisible(true);
  d().ui().IP2->setEnabled(false);
  d().ui().IP1->setFocus();
  d().salta();
  EXPECT_EQ(focused(), d().ui().IP3);

  // Tab and Shift+Tab stay the library's navigation, in the same order.
  d().ui().IP2->setEnabled(true);
  d().ui().IP1->setFocus();
  QTest::keyClick(d().ui().IP1, Qt::Key_Tab);
  EXPECT_EQ(focused(), d().ui().IP2);
  QTest::keyClick(d().ui().IP2, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_EQ(focused(), d().ui().IP1);
}

TEST_F(ConfiguracionTest, TypingDigitsAndDots) {
  struct Case {
    const char* box;
    QString before;
    QString typed;
    QString after;
    const char* focus;
  };
  const Case cases[] = {
      {"IP1", "", "192", "192", "IP2"},  // the third digit moves on
      {"IP1", "", "10.", "10", "IP2"},   // "." moves on and does not appear
      {"IP2", "", "16", "16", "IP2"},
      {"IP3", "", "254", "254", "IP4"},
      {"IP4", "", "123", "123", "IP4"},  // no auto-advance in the last octet
      {"IP4", "", "1.", "1", "Ed_Porto"},
      {"Ed_Porto", "", "4.", "4", "Btn_Aceptar"},
      {"IP2", "", ".", "", "IP3"},        // "." in an empty box moves on all the same
      {"IP4", "123", "4", "123", "IP4"},  // the typing limits: 3 and 5 characters
      {"Ed_Porto", "", "123456", "12345", "Ed_Porto"},
      {"Ed_Porto", "", "99999", "99999", "Ed_Porto"},
  };
  open(QString(), 0, 255);
  for (const Case& c : cases) {
    QLineEdit* target = focusOnly(c.box, c.before);
    QTest::keyClicks(target, c.typed);
    EXPECT_EQ(target->text(), c.after) << c.box << " typed " << c.typed.toStdString();
    EXPECT_EQ(focused(), d().findChild<QWidget*>(QString::fromLatin1(c.focus)))
        << c.box << " typed " << c.typed.toStdString();
  }
}

TEST_F(ConfiguracionTest, ADigitRefusedByAFullBoxChangesNothing) {
  // A digit the box's limit refuses leaves the text, the caret and the focus as they were and
  // raises no change, so a full octet box does not move on; a digit typed over a selection
  // is a real change and does.
  struct Case {
    const char* box;
    QString before;
    int caret;     // where the digit is typed ...
    int selected;  // ... over this many characters from there
    const char* typed;
    QString after;
    int caretAfter;
    bool changed;
    const char* focus;
  };
  const Case cases[] = {
      {"IP1", "127", 3, 0, "1", "127", 3, false, "IP1"},  // at the end
      {"IP1", "127", 1, 0, "5", "127", 1, false, "IP1"},  // in the middle
      {"IP1", "127", 0, 0, "5", "127", 0, false, "IP1"},  // at the start
      {"IP2", "100", 3, 0, "0", "100", 3, false, "IP2"},
      {"IP3", "100", 2, 0, "9", "100", 2, false, "IP3"},
      {"IP4", "200", 3, 0, "1", "200", 3, false, "IP4"},
      {"IP4", "200", 1, 0, "1", "200", 1, false, "IP4"},
      {"IP4", "200", 0, 0, "1", "200", 0, false, "IP4"},
      {"Ed_Porto", "10234", 5, 0, "5", "10234", 5, false, "Ed_Porto"},
      {"Ed_Porto", "10234", 2, 0, "5", "10234", 2, false, "Ed_Porto"},
      {"Ed_Porto", "10234", 0, 0, "5", "10234", 0, false, "Ed_Porto"},
      {"IP1", "127", 1, 1, "5", "157", 2, true, "IP2"},  // a selection replaced
      {"IP2", "100", 0, 3, "7", "7", 1, true, "IP2"},
      {"IP3", "254", 2, 1, "0", "250", 3, true, "IP4"},
      {"IP4", "200", 2, 1, "5", "205", 3, true, "IP4"},
      {"Ed_Porto", "10234", 4, 1, "9", "10239", 5, true, "Ed_Porto"},
  };
  open(QString(), 0, 255);
  for (const Case& c : cases) {
    const std::string what = std::string(c.box) + " \"" + c.before.toStdString() + "\" at " +
                             std::to_string(c.caret) + "/" + std::to_string(c.selected) + " + " +
                             c.typed;
    QLineEdit* target = focusOnly(c.box, c.before);
    if (c.selected > 0)
      target->setSelection(c.caret, c.selected);
    else
      target->setCursorPosition(c.caret);
    const QSignalSpy changes(target, &QLineEdit::textChanged);
    QTest::keyClicks(target, QString::fromLatin1(c.typed));
    EXPECT_EQ(target->text(), c.after) << what;
    EXPECT_EQ(target->cursorPosition(), c.caretAfter) << what;
    EXPECT_EQ(changes.count(), c.changed ? 1 : 0) << what;
    EXPECT_EQ(focused(), box(c.focus))
        << what << ": in " << (focused() ? focused()->objectName().toStdString() : "none");
  }
}

TEST_F(ConfiguracionTest, AnAddressTypedAfterAClickAtTheEndOfAFullBoxLandsInItsBoxes) {
  // The stored address fills the boxes; the user clicks after "127" and types a new address.
  // The digits the full box refuses are gone, every other key lands where it belongs.
  open(QStringLiteral("127.100.100.1"), 102, 0);
  QTest::mouseClick(d().ui().IP1, Qt::LeftButton, {},
                    QPoint(d().ui().IP1->width() - 2, d().ui().IP1->height() / 2));
  ASSERT_EQ(focused(), d().ui().IP1);
  ASSERT_EQ(d().ui().IP1->cursorPosition(), 3);
  ASSERT_FALSE(d().ui().IP1->hasSelectedText());
  QTest::keyClick(focused(), '1');
  EXPECT_EQ(focused(), d().ui().IP1) << "a refused digit moves no focus";
  for (const char key : {'0', '.', '0', '.', '0', '.', '5'}) QTest::keyClick(focused(), key);
  EXPECT_EQ((QStringList{d().ui().IP1->text(), d().ui().IP2->text(), d().ui().IP3->text(),
                         d().ui().IP4->text(), d().ui().Ed_Porto->text()}),
            (QStringList{"127", "0", "0", "5", "102"}));
  EXPECT_EQ(focused(), d().ui().IP4);
}

TEST_F(ConfiguracionTest, AnAddressTypedAsUsualFillsTheFourBoxes) {
  // Each key goes where the focus is at that moment, as the user's keys do.
  struct Step {
    enum Kind { Type, Tab, Click, ShiftDot } kind;
    const char* text;  // the keys, or the box clicked
  };
  auto type = [](const char* keys) { return Step{Step::Type, keys}; };
  auto click = [](const char* name) { return Step{Step::Click, name}; };
  const Step tab{Step::Tab, ""};
  // "." with Shift held, as layouts that need Shift for it type it.
  const Step shiftDot{Step::ShiftDot, ""};
  struct Case {
    const char* what;
    std::vector<Step> steps;
    QStringList boxes;  // IP1, IP2, IP3, IP4, Ed_Porto
    const char* focus;
  };
  const Case cases[] = {
      {"straight", {click("IP1"), type("192.168.0.1")}, {"192", "168", "0", "1", ""}, "IP4"},
      {"straight, full octets",
       {click("IP1"), type("192.168.100.200")},
       {"192", "168", "100", "200", ""},
       "IP4"},
      {"straight, short octets",
       {click("IP1"), type("10.0.0.1")},
       {"10", "0", "0", "1", ""},
       "IP4"},
      {"straight on to the port",
       {click("IP1"), type("192.168.0.1.102")},
       {"192", "168", "0", "1", "102"},
       "Ed_Porto"},
      {"full octets without dots",
       {click("IP1"), type("192168100200")},
       {"192", "168", "100", "200", ""},
       "IP4"},
      {"Tab between short octets",
       {click("IP1"), type("10"), tab, type("0"), tab, type("0"), tab, type("1")},
       {"10", "0", "0", "1", ""},
       "IP4"},
      {"a click into each box",
       {click("IP1"), type("192"), click("IP2"), type("168"), click("IP3"), type("0"), click("IP4"),
        type("1")},
       {"192", "168", "0", "1", ""},
       "IP4"},
      // Only the first key after the automatic move can be that "." ...
      {"a second dot moves on", {click("IP1"), type("192..")}, {"192", "", "", "", ""}, "IP3"},
      {"a digit first", {click("IP1"), type("192")}, {"192", "", "", "", ""}, "IP2"},
      {"dot after a digit", {click("IP1"), type("1925.")}, {"192", "5", "", "", ""}, "IP3"},
      {"Shift held for the dot",
       {click("IP1"), type("192"), shiftDot},
       {"192", "", "", "", ""},
       "IP2"},
      // ... and the box must be the one the move entered, not left and reached again.
      {"click into the box moved to",
       {click("IP1"), type("192"), click("IP2"), type(".")},
       {"192", "", "", "", ""},
       "IP3"},
      {"Tab onward after the move",
       {click("IP1"), type("192"), tab, type(".")},
       {"192", "", "", "", ""},
       "IP4"},
      {"back with Backspace", {click("IP1"), type("192\b.")}, {"192", "", "", "", ""}, "IP2"},
      // "." in an empty box reached by hand moves on.
      {"dot in a box reached by Tab", {click("IP1"), tab, type(".")}, {"", "", "", "", ""}, "IP3"},
      {"dot in a box reached by a click", {click("IP3"), type(".")}, {"", "", "", "", ""}, "IP4"},
      {"dot in a box reached by a dot", {click("IP1"), type("..")}, {"", "", "", "", ""}, "IP3"},
  };
  open(QString(), 0, 255);
  for (const Case& c : cases) {
    setBoxes({});
    for (const Step& step : c.steps) {
      QWidget* at = focused();
      switch (step.kind) {
        case Step::Type:
          for (const char* key = step.text; *key != '\0'; ++key) {
            if (*key == '\b')
              QTest::keyClick(focused(), Qt::Key_Backspace);
            else
              QTest::keyClick(focused(), *key);
          }
          break;
        case Step::Tab:
          QTest::keyClick(at, Qt::Key_Tab);
          break;
        case Step::Click:
          QTest::mouseClick(box(step.text), Qt::LeftButton);
          ASSERT_EQ(focused(), box(step.text)) << c.what;
          break;
        case Step::ShiftDot:
          QTest::keyPress(at, Qt::Key_Shift);
          QTest::sendKeyEvent(QTest::KeyAction::Click, at, Qt::Key_Period, QStringLiteral("."),
                              Qt::ShiftModifier);
          QTest::keyRelease(at, Qt::Key_Shift);
          break;
      }
    }
    EXPECT_EQ((QStringList{d().ui().IP1->text(), d().ui().IP2->text(), d().ui().IP3->text(),
                           d().ui().IP4->text(), d().ui().Ed_Porto->text()}),
              c.boxes)
        << c.what;
    EXPECT_EQ(focused(), d().findChild<QWidget*>(QString::fromLatin1(c.focus)))
        << c.what << ": in " << (focused() ? focused()->objectName().toStdString() : "none");
  }
}

TEST_F(ConfiguracionTest, ADotAfterTheShowsFillingMovesOn) {
  // The filling at the show moved the focus into a box by itself, as typing its digits would;
  // but the user typed none of them, so a "." there moves on as in any box reached by hand.
  struct Case {
    QString ip;
    const char* filled;  // where the filling left the focus
    const char* next;
    QString nextBefore;
  };
  const Case cases[] = {
      {"192.168.100.10", "IP3", "IP4", "10"},
      {"192.168.1.1", "IP2", "IP3", "1"},
      {"192.1.1.1", "IP1", "IP2", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ip.toStdString());
    create();
    open(c.ip, 102, 0);
    ASSERT_EQ(focused(), box(c.filled));
    const QString filledText = box(c.filled)->text();
    QTest::keyClick(focused(), '.');
    EXPECT_EQ(focused(), box(c.next));
    EXPECT_EQ(box(c.filled)->text(), filledText);
    EXPECT_EQ(box(c.next)->selectedText(), c.nextBefore);
    QTest::keyClick(focused(), '5');
    EXPECT_EQ(box(c.next)->text(), QStringLiteral("5")) << "typing replaces the selected text";
  }
}

TEST_F(ConfiguracionTest, AStoredTextTooLongForItsBoxShowsFromItsStart) {
  // Where a box shows a text's start, a twin with the same start and another end looks the
  // same; where it shows the end, they differ.
  struct Case {
    const char* box;
    QString ip;
    int32_t port;
    QString twinIp;
    int32_t twinPort;
  };
  const Case cases[] = {
      {"Ed_Porto", "1.2.3.4", 1234567890, "1.2.3.4", 1234567899},
      {"IP4", "1.2.3.123456", 0, "1.2.3.123459", 0},
      {"IP2", "1.123456.3.4", 0, "1.123459.3.4", 0},
  };
  auto shownAfterTheShow = [&](const char* name, const QString& ip, int32_t port) {
    d().hide();
    f().DireccionIP = ip;
    f().PortoPLC = port;
    f().TipoPLC = 255;
    d().show();
    QLineEdit* target = box(name);
    EXPECT_GT(target->fontMetrics().horizontalAdvance(target->text()),
              target->contentsRect().width())
        << name << ": too long for the box";
    EXPECT_EQ(target->cursorPosition(), 0) << name;
    return target->grab().toImage();
  };
  for (const Case& c : cases)
    EXPECT_EQ(shownAfterTheShow(c.box, c.ip, c.port),
              shownAfterTheShow(c.box, c.twinIp, c.twinPort))
        << c.box;

  // A box that receives the focus has its whole text selected, shown from its start: after the
  // show's filling moved the focus there (192 into IP1, 100 from IP1 into IP2) and by Tab.
  create();
  open(QStringLiteral("192.16800.100.10"), 0, 255);
  ASSERT_EQ(focused(), d().ui().IP2);
  EXPECT_EQ(d().ui().IP2->selectedText(), QStringLiteral("16800"));
  EXPECT_EQ(d().ui().IP2->cursorPosition(), 0);
  d().ui().IP1->setFocus(Qt::MouseFocusReason);
  QTest::keyClick(d().ui().IP1, Qt::Key_Tab);
  ASSERT_EQ(focused(), d().ui().IP2);
  EXPECT_EQ(d().ui().IP2->selectedText(), QStringLiteral("16800"));
  EXPECT_EQ(d().ui().IP2->cursorPosition(), 0);
  // Typing replaces it all the same.
  QTest::keyClick(d().ui().IP2, '7');
  EXPECT_EQ(d().ui().IP2->text(), QStringLiteral("7"));

  // Backspace in an empty box goes back with the caret at the end, for the next Backspace.
  setBoxes({"1", "16800", "", "", ""});
  focusAtEnd(d().ui().IP3);
  QTest::keyClick(d().ui().IP3, Qt::Key_Backspace);
  ASSERT_EQ(focused(), d().ui().IP2);
  EXPECT_FALSE(d().ui().IP2->hasSelectedText());
  EXPECT_EQ(d().ui().IP2->cursorPosition(), 5);
  QTest::keyClick(d().ui().IP2, Qt::Key_Backspace);
  EXPECT_EQ(d().ui().IP2->text(), QStringLiteral("1680"));
}

TEST_F(ConfiguracionTest, SwallowedCharactersChangeNothing) {
  struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    const char* what;
  };
  const Key keys[] = {
      {Qt::Key_A, Qt::NoModifier, "a", "letter"},
      {Qt::Key_Z, Qt::ShiftModifier, "Z", "capital"},
      {Qt::Key_Space, Qt::NoModifier, " ", "blank"},
      {Qt::Key_Minus, Qt::NoModifier, "-", "minus"},
      {Qt::Key_Comma, Qt::NoModifier, ",", "comma"},
      {Qt::Key_Plus, Qt::NoModifier, "+", "plus"},
      {Qt::Key_Return, Qt::NoModifier, "\r", "Enter"},
      {Qt::Key_Enter, Qt::KeypadModifier, "\r", "keypad Enter"},
      {Qt::Key_Escape, Qt::NoModifier, "\x1b", "Escape"},
      {Qt::Key_V, Qt::ControlModifier, "\x16", "Ctrl+V"},
      {Qt::Key_X, Qt::ControlModifier, "\x18", "Ctrl+X"},
      {Qt::Key_Eacute, Qt::NoModifier, "é", "accented"},
  };
  QApplication::clipboard()->setText(QStringLiteral("7"));
  open(QString(), 0, 255);
  QSignalSpy accepted(d().ui().Btn_Aceptar, &QPushButton::clicked);
  QSignalSpy cancelled(d().ui().Btn_Cancelar, &QPushButton::clicked);
  for (const char* name : {"IP1", "IP2", "IP3", "IP4", "Ed_Porto"}) {
    QLineEdit* target = box(name);
    for (const Key& k : keys) {
      setBoxes({"1", "2", "3", "4", "5"});
      focusAtEnd(target);
      QTest::sendKeyEvent(QTest::KeyAction::Click, target, k.key, k.text, k.modifiers);
      EXPECT_EQ(target->text(), QString::number(target == d().ui().Ed_Porto ? 5 : name[2] - '0'))
          << name << " " << k.what;
      EXPECT_EQ(focused(), target) << name << " " << k.what;
      EXPECT_TRUE(d().isVisible()) << name << " " << k.what;
    }
  }
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_EQ(cancelled.count(), 0);
  EXPECT_TRUE(scripted().shown.empty());
}

TEST_F(ConfiguracionTest, PastingIsCutToTheBoxsLimitAsTypingWould) {
  struct Case {
    const char* box;
    QString before;  // set by code
    int caret;       // -1: the whole text selected
    QString pasted;
    QString after;
  };
  const Case cases[] = {
      {"IP2", "", 0, "12345", "123"},
      {"IP2", "", 0, "12", "12"},
      {"IP2", "1", 1, "2345", "123"},
      {"IP2", "19", 0, "45", "419"},       // in front: the last pasted characters are dropped
      {"IP2", "254", -1, "98765", "987"},  // over a selection
      {"IP2", "123", 3, "4", "123"},       // a full box takes nothing
      {"IP2", "1234", 4, "5", "1234"},     // nor does one set beyond the limit by code
      {"IP4", "", 0, "1234", "123"},
      {"Ed_Porto", "", 0, "1234567", "12345"},
      {"Ed_Porto", "10", 2, "2345", "10234"},
  };
  open(QString(), 0, 255);
  for (const Case& c : cases) {
    const std::string what =
        std::string(c.box) + " \"" + c.before.toStdString() + "\" + " + c.pasted.toStdString();
    QLineEdit* target = focusOnly(c.box, c.before);
    if (c.caret < 0)
      target->selectAll();
    else
      target->setCursorPosition(c.caret);
    QApplication::clipboard()->setText(c.pasted);
    target->paste();
    EXPECT_EQ(target->text(), c.after) << what;
  }
  // A box set beyond its limit by code can still be shortened.
  setBoxes({"1234"});
  focusAtEnd(d().ui().IP1);
  QTest::keyClick(d().ui().IP1, Qt::Key_Backspace);
  EXPECT_EQ(d().ui().IP1->text(), QStringLiteral("123"));
}

TEST_F(ConfiguracionTest, PastingIntoAnOctetBoxFillsItAndMovesOn) {
  open(QString(), 0, 255);
  focusAtEnd(d().ui().IP1);
  QApplication::clipboard()->setText(QStringLiteral("12345"));
  d().ui().IP1->paste();
  EXPECT_EQ(d().ui().IP1->text(), QStringLiteral("123"));
  EXPECT_EQ(focused(), d().ui().IP2) << "a full octet box moves on, as after typing";
}

TEST_F(ConfiguracionTest, BackspaceDeletesThenGoesBackWithTheCaretAtTheEnd) {
  open(QString(), 0, 255);
  for (const bool ctrl : {false, true}) {
    // Ctrl+Backspace (character 127) behaves exactly as Backspace.
    const Qt::KeyboardModifiers mods = ctrl ? Qt::ControlModifier : Qt::NoModifier;
    const std::string label = ctrl ? "Ctrl+Backspace" : "Backspace";

    setBoxes({"12", "5", "", "7", ""});
    focusAtEnd(d().ui().IP2);
    QTest::keyClick(d().ui().IP2, Qt::Key_Backspace, mods);
    EXPECT_EQ(d().ui().IP2->text(), QString()) << label;
    EXPECT_EQ(focused(), d().ui().IP2) << label;
    QTest::keyClick(d().ui().IP2, Qt::Key_Backspace, mods);
    EXPECT_EQ(focused(), d().ui().IP1) << label;
    EXPECT_EQ(d().ui().IP1->text(), QStringLiteral("12")) << label;
    EXPECT_EQ(d().ui().IP1->cursorPosition(), 2) << label;
    EXPECT_FALSE(d().ui().IP1->hasSelectedText()) << label;
    // The next one deletes the last character there.
    QTest::keyClick(d().ui().IP1, Qt::Key_Backspace, mods);
    EXPECT_EQ(d().ui().IP1->text(), QStringLiteral("1")) << label;

    // An empty port box goes back to IP4.
    focusAtEnd(d().ui().Ed_Porto);
    QTest::keyClick(d().ui().Ed_Porto, Qt::Key_Backspace, mods);
    EXPECT_EQ(focused(), d().ui().IP4) << label;
    EXPECT_EQ(d().ui().IP4->text(), QStringLiteral("7")) << label;
    EXPECT_EQ(d().ui().IP4->cursorPosition(), 1) << label;
    EXPECT_FALSE(d().ui().IP4->hasSelectedText()) << label;

    // An empty IP1 goes back to the driver box.
    setBoxes({"", "5", "", "", ""});
    focusAtEnd(d().ui().IP1);
    QTest::keyClick(d().ui().IP1, Qt::Key_Backspace, mods);
    EXPECT_EQ(focused(), d().ui().RG_Fabricante) << label;
    EXPECT_EQ(d().ui().IP2->text(), QStringLiteral("5")) << label;

    // With text, one character goes (Qt's Ctrl+Backspace would take the word).
    setBoxes({"", "", "123", "", ""});
    focusAtEnd(d().ui().IP3);
    QTest::keyClick(d().ui().IP3, Qt::Key_Backspace, mods);
    EXPECT_EQ(d().ui().IP3->text(), QStringLiteral("12")) << label;
    EXPECT_EQ(focused(), d().ui().IP3) << label;
  }
}

TEST_F(ConfiguracionTest, ReceivingTheFocusSelectsTheTextSoTypingReplacesIt) {
  open(QStringLiteral("10.20.30.40"), 0, 255);
  focusAtEnd(d().ui().IP1);
  QTest::keyClick(d().ui().IP1, Qt::Key_Period);
  EXPECT_EQ(focused(), d().ui().IP2);
  EXPECT_EQ(d().ui().IP2->selectedText(), QStringLiteral("20"));
  QTest::keyClicks(d().ui().IP2, QStringLiteral("7"));
  EXPECT_EQ(d().ui().IP2->text(), QStringLiteral("7"));
}

TEST_F(ConfiguracionTest, EnterAndEscapePressNothingAndKeepTheDialogOpen) {
  open(QStringLiteral("1.2.3.4"), 0, 255);
  QSignalSpy accepted(d().ui().Btn_Aceptar, &QPushButton::clicked);
  QSignalSpy cancelled(d().ui().Btn_Cancelar, &QPushButton::clicked);
  QSignalSpy rejected(&d(), &QDialog::rejected);
  const QList<QWidget*> targets = {d().ui().IP1,           d().ui().Ed_Porto,
                                   d().ui().Btn_Aceptar,   d().ui().Btn_Cancelar,
                                   d().ui().RG_Fabricante, &d()};
  for (QWidget* target : targets) {
    if (target != &d()) target->setFocus();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
      QTest::keyClick(target, key);
      EXPECT_TRUE(d().isVisible()) << target->objectName().toStdString() << " " << key;
    }
  }
  EXPECT_EQ(accepted.count(), 0);
  EXPECT_EQ(cancelled.count(), 0);
  EXPECT_EQ(rejected.count(), 0);
  EXPECT_TRUE(scripted().shown.empty());
}

TEST_F(ConfiguracionTest, CancelClosesAndTheNextShowPutsTheStoredAddressBack) {
  f().DireccionIP = QStringLiteral("192.168.0.9");
  f().PortoPLC = 102;
  f().TipoPLC = 1;
  scripted().onModal = [&](QDialog&) {
    activate();
    setBoxes({"10", "0", "0", "1", "5"});
    QTest::mouseClick(d().ui().Btn_Cancelar, Qt::LeftButton);
    EXPECT_FALSE(d().isVisible());
  };
  f().Mnu_ComunicaClick();
  EXPECT_EQ(f().DireccionIP, QStringLiteral("192.168.0.9"));
  EXPECT_EQ(d().ui().IP1->text(), QStringLiteral("10")) << "the boxes keep what was typed";

  scripted().onModal = [&](QDialog&) {
    EXPECT_EQ((QStringList{d().ui().IP1->text(), d().ui().IP2->text(), d().ui().IP3->text(),
                           d().ui().IP4->text()}),
              (QStringList{"192", "168", "0", "9"}));
    EXPECT_EQ(d().ui().Ed_Porto->text(), QStringLiteral("102"));
  };
  f().Mnu_ComunicaClick();
}

// --- Address test and texts --------------------------------------------------------------

TEST(ValidaIP, OctetsUpTo254) {
  struct Case {
    QStringList octets;
    bool valid;
  };
  const Case cases[] = {
      {{"192", "168", "0", "1"}, true},
      {{"254", "254", "254", "254"}, true},
      {{"0", "000", "0", "0"}, true},
      {{"010", "000", "000", "001"}, true},
      {{"255", "1", "1", "1"}, false},
      {{"1", "1", "1", "255"}, false},
      {{"1", "300", "1", "1"}, false},
      {{"", "1", "1", "1"}, false},
      {{"1", "1", "1", ""}, false},
      // An empty octet is refused before anything is converted; the first refused octet
      // stops the conversion.
      {{"abc", "1", "1", ""}, false},
      {{"255", "abc", "1", "1"}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ValidaIP(c.octets[0], c.octets[1], c.octets[2], c.octets[3]), c.valid)
        << c.octets.join('.').toStdString();
  EXPECT_THROW(ValidaIP("1", "abc", "1", "1"), ConvertError);
}

TEST(EsNumero, DigitsOnly) {
  for (int c = 0; c < 256; ++c)
    EXPECT_EQ(EsNumero(static_cast<char>(c)), c >= '0' && c <= '9') << c;
}

// A translation for the user's language, answering one identifier.
class OneText : public QTranslator {
 public:
  QString translate(const char*, const char* source, const char*, int) const override {
    return qstrcmp(source, "u_configuracion.rsladireccinip") == 0 ? QStringLiteral("Bad address")
                                                                  : QString();
  }
  bool isEmpty() const override { return false; }
};

TEST_F(ConfiguracionTest, MessagesUseTheTranslationOrTheBuiltInDefaultText) {
  setBoxes({"255", "1", "1", "1", "102"});
  d().Btn_AceptarClick();
  setBoxes({"1", "1", "1", "1", ""});
  d().Btn_AceptarClick();
  OneText translation;
  QCoreApplication::installTranslator(&translation);
  setBoxes({"255", "1", "1", "1", "102"});
  d().Btn_AceptarClick();
  QCoreApplication::removeTranslator(&translation);
  EXPECT_EQ(scripted().messages(), (QStringList{"La Dirección IP no es válida",
                                                "No puedo establecer conexión...", "Bad address"}));
}

}  // namespace
