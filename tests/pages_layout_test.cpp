// The two sampling pages as they are built: names, item lists, ranges, starting values, tab
// orders, charts, the activity light and the digital page's level marks; the analog value boxes
// on the main window at its design size.
#include "app/U_Principal.h"
#include "core/Colors.h"
#include "core/NumberText.h"
#include "forms/ActivityLed.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/OutlineShape.h"
#include "forms/Ui_TabAnaloxico.h"
#include "forms/Ui_TabDixital.h"
#include "forms/ValueBox.h"
#include "tests/support/WindowsTest.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLocale>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

// Collects every item text of the list in index order, so a whole list can be checked against a
// QStringList in one comparison; an empty list gives an empty QStringList.
QStringList itemsOf(const ItemList* list) {
  QStringList items;
  for (int i = 0; i < list->count(); ++i) items << list->itemText(i);
  return items;
}

// The widgets that Tab reaches from `first`, in order, until the chain comes back to it.
QList<QWidget*> tabChain(QWidget* root, QWidget* first) {
  // Holds each recorded widget once per run, in the order Tab reaches it; the loop stops on coming
  // back to `first` or after 200 entries, so a focus chain that never closes cannot keep the test
  // spinning.
  QList<QWidget*> chain;
  QWidget* w = first;
  do {
    // Only widgets that take focus by Tab, hand it to no proxy, are enabled and lie under `root`
    // are recorded; the rest of the chain, including widgets of other windows, is walked through
    // without being listed.
    const bool focusable = (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                           w->isEnabled() && root->isAncestorOf(w);
    QWidget* owner = w;
    // A spin box's text field stands for its spin box.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w->parentWidget())) owner = spin;
    // An owner is added only when it differs from the last one, so a spin box reached as itself
    // and then through its text field is listed once; a repeat further along the chain would still
    // be listed again.
    if (focusable && (chain.isEmpty() || chain.last() != owner)) chain << owner;
    // Steps along the application's focus chain, which runs across all windows, not just `root`.
    w = w->nextInFocusChain();
  } while (w != first && chain.size() < 200);
  return chain;
}

// Owns the page widget and builds the digital form on it, after setting the page's font to 16
// pixels so the form is built under that size.
struct DigitalPage : Ui_TabDixital {
  QWidget page;
  DigitalPage() {
    QFont f = page.font();
    f.setPixelSize(16);
    page.setFont(f);
    setupDigitalPage(&page);
  }
};

// Builds the analog form on its page with the page's default font.
struct AnalogPage : Ui_TabAnaloxico {
  QWidget page;
  AnalogPage() { setupAnalogPage(&page); }
};

TEST(PagesLayout, DigitalRowsHoldTheirNamesListsAndRanges) {
  DigitalPage d;
  for (int n = 1; n <= 8; ++n) {
    const QString num = QString::number(n);
    EXPECT_EQ(d.Chk_Canal(n)->objectName(), "Chk_Canal" + num);
    EXPECT_EQ(d.Color_(n)->objectName(), "Color_" + num);
    EXPECT_EQ(d.Cmb_Area(n)->objectName(), "Cmb_Area" + num);
    EXPECT_EQ(d.Sp_Byte(n)->objectName(), "Sp_Byte" + num);
    EXPECT_EQ(d.Sp_Bit(n)->objectName(), "Sp_Bit" + num);
    EXPECT_EQ(d.Serie_(n)->objectName(), "Serie_" + num);
    // The digital frames are numbered after the analog ones: channel 1 is "Shape9" and channel 8
    // "Shape16", while the analog page uses "Shape1" to "Shape8".
    EXPECT_EQ(d.ShapeD(n)->objectName(), QStringLiteral("Shape%1").arg(8 + n));
    EXPECT_EQ(d.LabelCanalD(n)->objectName(), "Label" + num);
    EXPECT_EQ(d.LabelCanalD(n)->text(), "Canal " + num);

    EXPECT_FALSE(d.Chk_Canal(n)->isChecked());
    EXPECT_TRUE(d.Chk_Canal(n)->text().isEmpty());
    EXPECT_EQ(d.Chk_Canal(n)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(d.Color_(n)->size(), QSize(52, 15));
    EXPECT_EQ(d.Color_(n)->brushColor(), clWhite);
    EXPECT_EQ(d.Color_(n)->cursor().shape(), Qt::PointingHandCursor);
    // Each row offers the three areas in this order, with the first one, "I", selected.
    EXPECT_EQ(itemsOf(d.Cmb_Area(n)), QStringList({"I", "Q", "M"}));
    EXPECT_EQ(d.Cmb_Area(n)->itemIndex(), 0);
    EXPECT_FALSE(d.Cmb_Area(n)->isEditable());
    // Both spin boxes of a row start at 0 and step by 1 from a minimum of 0; only their maximum
    // differs, 1024 for the byte and 7 for the bit.
    for (auto [spin, max] : {std::pair{d.Sp_Byte(n), 1024}, std::pair{d.Sp_Bit(n), 7}}) {
      EXPECT_EQ(spin->minimum(), 0);
      EXPECT_EQ(spin->maximum(), max);
      EXPECT_EQ(spin->value(), 0);
      EXPECT_EQ(spin->singleStep(), 1);
    }
  }
  // Read as UTF-8 because the heading holds a non-ASCII letter.
  EXPECT_EQ(d.Label9->text(), QString::fromUtf8("Área"));
  EXPECT_EQ(d.Label10->text(), "Byte");
  EXPECT_EQ(d.Label11->text(), "Bit");
  EXPECT_EQ(d.Shape18->objectName(), "Shape18");
  EXPECT_EQ(d.Btn_Iniciar->objectName(), "Btn_Iniciar");
  EXPECT_EQ(d.Btn_Iniciar->text(), "Start/Stop");
  EXPECT_EQ(d.Btn_Iniciar->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(d.Chk_GuardarD->objectName(), "Chk_GuardarD");
  EXPECT_EQ(d.Chk_GuardarD->text(), "Guardar datos");
  EXPECT_FALSE(d.Chk_GuardarD->isChecked());
  EXPECT_EQ(d.Led_D->objectName(), "Led_D");
  EXPECT_FALSE(d.Led_D->ledValue());
  EXPECT_EQ(d.Temporizador_D->objectName(), "Temporizador_D");
  // The sampling timer is set to 100 ms but is not running once the page has been built.
  EXPECT_EQ(d.Temporizador_D->interval(), 100);
  EXPECT_FALSE(d.Temporizador_D->isActive());
}

TEST(PagesLayout, AnalogRowsHoldTheirNamesListsAndRanges) {
  AnalogPage a;
  for (int n = 1; n <= 8; ++n) {
    const QString num = QString::number(n);
    EXPECT_EQ(a.Chk_CanalA(n)->objectName(), "Chk_Canal" + num + "A");
    EXPECT_EQ(a.Color_A(n)->objectName(), "Color_" + num + "A");
    EXPECT_EQ(a.Cmb_Tipo(n)->objectName(), "Cmb_Tipo" + num);
    EXPECT_EQ(a.Cmb_AreaA(n)->objectName(), "Cmb_AreaA" + num);
    EXPECT_EQ(a.Sp_NumA(n)->objectName(), "Sp_NumA" + num);
    EXPECT_EQ(a.Sp_DirA(n)->objectName(), "Sp_DirA" + num);
    EXPECT_EQ(a.Ed_Dato(n)->objectName(), "Ed_Dato" + num);
    EXPECT_EQ(a.Serie_A(n)->objectName(), "Serie_" + num + "A");
    EXPECT_EQ(a.ShapeA(n)->objectName(), "Shape" + num);
    // The channel labels skip the two heading labels: channel 1 is "Label12", channel 2 is 13 + 2
    // = "Label15" and channel 8 is "Label21", leaving Label13 and Label14 for "Tipo" and "Área".
    EXPECT_EQ(a.LabelCanalA(n)->objectName(), QStringLiteral("Label%1").arg(n == 1 ? 12 : 13 + n));
    EXPECT_EQ(a.LabelCanalA(n)->text(), "Canal " + num);

    EXPECT_FALSE(a.Chk_CanalA(n)->isChecked());
    EXPECT_EQ(a.Chk_CanalA(n)->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(a.Color_A(n)->size(), QSize(52, 15));
    // The eight data types, in alphabetical order, with "Byte" selected.
    EXPECT_EQ(itemsOf(a.Cmb_Tipo(n)),
              QStringList({"Byte", "DInt", "Int", "Real", "SInt", "UDInt", "UInt", "USInt"}));
    EXPECT_EQ(a.Cmb_Tipo(n)->itemIndex(), 0);
    // Unlike the digital rows, the analog area list starts with "DB", and that entry is the one
    // selected.
    EXPECT_EQ(itemsOf(a.Cmb_AreaA(n)), QStringList({"DB", "I", "Q", "M"}));
    EXPECT_EQ(a.Cmb_AreaA(n)->itemIndex(), 0);
    EXPECT_EQ(a.Sp_NumA(n)->maximum(), 100);
    EXPECT_TRUE(a.Sp_NumA(n)->isEnabled());
    EXPECT_EQ(a.Sp_DirA(n)->maximum(), 1024);
    EXPECT_EQ(a.Sp_NumA(n)->singleStep(), 1);
    EXPECT_TRUE(a.Ed_Dato(n)->text().isEmpty());
    EXPECT_FALSE(a.Ed_Dato(n)->isReadOnly());
    // Only the horizontal part of the alignment is compared, so any vertical flag in the alignment
    // does not matter.
    EXPECT_EQ(a.Ed_Dato(n)->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(a.Ed_Dato(n)->palette().color(QPalette::Base), QColor(Qt::black));
  }
  // Each heading and its text; the texts go through fromUtf8 because "Área" and "Nº" hold
  // non-ASCII characters.
  const std::pair<QLabel*, const char*> headings[] = {
      {a.Label13, "Tipo"},   {a.Label14, "Área"},   {a.Lb_Numero, "Nº"}, {a.Lb_Direc, "Direc."},
      {a.Lb_Valor, "Valor"}, {a.Label22, "Y Axis"}, {a.Label23, "L"},    {a.Label24, "H"}};
  for (const auto& [label, text] : headings) EXPECT_EQ(label->text(), QString::fromUtf8(text));
  // Both limits accept the full signed 32-bit range.
  for (QSpinBox* limit : {a.Sp_L, a.Sp_H}) {
    EXPECT_EQ(limit->minimum(), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(limit->maximum(), std::numeric_limits<int32_t>::max());
  }
  EXPECT_EQ(a.Sp_L->value(), 0);
  EXPECT_EQ(a.Sp_H->value(), 100);
  // Both ends of the range read as plain digits (and read back).
  for (const int value : {std::numeric_limits<int32_t>::min(), -1000, 1000000}) {
    // The text shown must be the locale's own form of the number with group separators removed,
    // e.g. 1000000 shows as "1000000", not with a point or a comma between thousands.
    a.Sp_L->setValue(value);
    EXPECT_EQ(a.Sp_L->text(),
              a.Sp_L->locale().toString(value).remove(a.Sp_L->locale().groupSeparator()));
    // Resetting to 0 and selecting all makes the typed digits replace the whole text rather than
    // add to it, so the value read back, even the 32-bit minimum, comes only from the keys typed.
    a.Sp_L->setValue(0);
    a.Sp_L->selectAll();
    QTest::keyClicks(a.Sp_L, QString::number(value));
    EXPECT_EQ(a.Sp_L->value(), value);
  }
  EXPECT_EQ(a.Btn_IniciarA->text(), "Start/Stop");
  EXPECT_EQ(a.Btn_IniciarA->cursor().shape(), Qt::PointingHandCursor);
  EXPECT_EQ(a.Chk_GuardarA->text(), "Guardar datos");
  EXPECT_EQ(a.Shape17->objectName(), "Shape17");
  EXPECT_EQ(a.Led_A->objectName(), "Led_A");
  EXPECT_EQ(a.Temporizador_A->interval(), 100);
  EXPECT_FALSE(a.Temporizador_A->isActive());
}

TEST(PagesLayout, TabOrders) {
  DigitalPage d;
  // The digital chain starts at Start/Stop, then runs through each row's area, byte and bit, takes
  // all eight channel boxes only after the rows, and ends with "Guardar datos".
  QList<QWidget*> digital{d.Btn_Iniciar};
  for (int n = 1; n <= 8; ++n) digital << d.Cmb_Area(n) << d.Sp_Byte(n) << d.Sp_Bit(n);
  for (int n = 1; n <= 8; ++n) digital << d.Chk_Canal(n);
  digital << d.Chk_GuardarD;
  EXPECT_EQ(tabChain(&d.page, d.Btn_Iniciar), digital);

  AnalogPage a;
  QList<QWidget*> analog;
  // The analog chain runs row by row through the tick box, type, area, number and address of each
  // channel, then Start/Stop, the eight value boxes, the L and H limits and "Guardar datos".
  for (int n = 1; n <= 8; ++n)
    analog << a.Chk_CanalA(n) << a.Cmb_Tipo(n) << a.Cmb_AreaA(n) << a.Sp_NumA(n) << a.Sp_DirA(n);
  analog << a.Btn_IniciarA;
  for (int n = 1; n <= 8; ++n) analog << a.Ed_Dato(n);
  analog << a.Sp_L << a.Sp_H << a.Chk_GuardarA;
  // The analog chain is read from the first tick box, where it starts.
  EXPECT_EQ(tabChain(&a.page, a.Chk_CanalA(1)), analog);
}

TEST(PagesLayout, ControlsOverAndInsideTheFramesTakeTheirClicks) {
  DigitalPage d;
  AnalogPage a;
  const QList<QAbstractButton*> digital = {d.Chk_Canal(1), d.Chk_Canal(8), d.Btn_Iniciar,
                                           d.Chk_GuardarD};
  const QList<QAbstractButton*> analog = {a.Chk_CanalA(1), a.Chk_CanalA(8), a.Btn_IniciarA,
                                          a.Chk_GuardarA};
  for (auto [page, buttons] : {std::pair{&d.page, digital}, std::pair{&a.page, analog}}) {
    // Shown at 1140 by 560 so that every control has a real place before it is clicked.
    page->resize(1140, 560);
    page->show();
    // Asserted, because a click sent to a window that is not yet exposed would not reach any
    // widget.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    for (QAbstractButton* b : buttons) {
      QSignalSpy clicked(b, &QAbstractButton::clicked);
      // Through the window, so the click finds its widget as the user's would.
      const QPoint at = b->mapTo(page, b->rect().center());
      QTest::mouseClick(page->windowHandle(), Qt::LeftButton, {}, at);
      // Exactly one click per button; the object name tells which button failed.
      EXPECT_EQ(clicked.count(), 1) << b->objectName().toStdString();
    }
  }
}

TEST(PagesLayout, ChartsAsSetUp) {
  DigitalPage d;
  AnalogPage a;
  // One case per page: the digital chart's vertical axis ends at 16 without labels, the analog one
  // ends at 100 with labels, and both share the remaining expectations.
  struct Case {
    QChart* chart;
    QValueAxis* x;
    QValueAxis* y;
    double yMax;
    bool yLabels;
    PerChannel<QLineSeries*> series;
  };
  for (const Case& c : {Case{d.Graph_D, d.Graph_DAxisX, d.Graph_DAxisY, 16, false, d.Serie_},
                        Case{a.Graph_A, a.Graph_AAxisX, a.Graph_AAxisY, 100, true, a.Serie_A}}) {
    SCOPED_TRACE(c.chart->objectName().toStdString());
    EXPECT_EQ(c.chart->plotAreaBackgroundBrush().color(), QColor(Qt::black));
    EXPECT_TRUE(c.chart->isPlotAreaBackgroundVisible());
    EXPECT_FALSE(c.chart->legend()->isVisible());
    EXPECT_TRUE(c.chart->title().isEmpty());
    EXPECT_EQ(c.x->min(), 0);
    EXPECT_EQ(c.x->max(), 200);
    EXPECT_FALSE(c.x->labelsVisible());
    EXPECT_EQ(c.y->min(), 0);
    EXPECT_EQ(c.y->max(), c.yMax);
    EXPECT_EQ(c.y->labelsVisible(), c.yLabels);
    // Each chart has exactly one axis per orientation, the ones built for it.
    EXPECT_EQ(c.chart->axes(Qt::Vertical), QList<QAbstractAxis*>{c.y});
    EXPECT_EQ(c.chart->axes(Qt::Horizontal), QList<QAbstractAxis*>{c.x});
    for (QValueAxis* axis : {c.x, c.y}) {
      // Both axes draw a visible solid grid in the same colour and have no minor ticks.
      EXPECT_EQ(axis->gridLinePen().color(), QColor(0x2A, 0x2A, 0x2A));
      EXPECT_EQ(axis->gridLinePen().style(), Qt::SolidLine);
      EXPECT_TRUE(axis->isGridLineVisible());
      EXPECT_EQ(axis->minorTickCount(), 0);
    }
    // Asserted, so that reading the eight series by index below stays within the list.
    ASSERT_EQ(c.chart->series().size(), 8);
    for (int n = 1; n <= 8; ++n) {
      QLineSeries* s = c.series(n);
      // The chart's series list must follow channel order, channel 1 first.
      EXPECT_EQ(c.chart->series().at(n - 1), s) << "series in channel order";
      EXPECT_EQ(s->pen().widthF(), 1);
      EXPECT_EQ(s->pen().style(), Qt::SolidLine);
      EXPECT_FALSE(s->pointsVisible());
      EXPECT_FALSE(s->pointLabelsVisible());
      EXPECT_TRUE(s->isVisible());
      // Each series starts empty, drawn as a visible 1-pixel solid line without points or point
      // labels, and is attached to both the horizontal and the vertical axis.
      EXPECT_EQ(s->count(), 0);
      EXPECT_EQ(s->attachedAxes().size(), 2);
    }
  }
}

TEST(PagesLayout, ChartsFillTheRightAndGrowWithThePage) {
  AnalogPage a;
  // processEvents lets the layout place the chart view before its geometry is read.
  a.page.resize(1138, 570);
  a.page.show();
  QApplication::processEvents();
  const QRect small = a.Graph_AView->geometry();
  EXPECT_GE(small.left(), 480);
  // The chart ends two pixels in from the page's right edge: with a width of 1138, its right
  // column is 1135.
  EXPECT_EQ(small.right(), a.page.width() - 1 - 2);
  EXPECT_GT(small.height(), 540);
  // The page grows by 400 by 300; the chart keeps its left edge and takes all of the extra width
  // and height, so the control column beside it stays the same.
  a.page.resize(1538, 870);
  QApplication::processEvents();
  const QRect big = a.Graph_AView->geometry();
  EXPECT_EQ(big.left(), small.left()) << "the column keeps its width";
  EXPECT_EQ(big.width(), small.width() + 400);
  EXPECT_EQ(big.height(), small.height() + 300);
}

// "1" above "0" for every channel, level with its two trace lines, channel 1 at the top.
TEST(PagesLayout, DigitalLevelMarksStandByTheirTraces) {
  DigitalPage d;
  d.page.resize(1138, 570);
  d.page.show();
  QApplication::processEvents();
  // Asserted, since mapping chart values to positions needs a chart that has been laid out.
  ASSERT_FALSE(d.Graph_D->plotArea().isEmpty());
  int previous = -1;
  for (int n = 1; n <= 8; ++n) {
    // Channel n's "1" mark stands at level 17 − 2n and its "0" mark at 16 − 2n: channel 1 uses 15
    // and 14, channel 8 uses 1 and 0, within the axis range of 0 to 16.
    for (const auto& [mark, text, level] : {std::tuple{d.MarcaUno(n), "1", 17 - 2 * n},
                                            std::tuple{d.MarcaCero(n), "0", 16 - 2 * n}}) {
      EXPECT_EQ(mark->text(), text);
      // The chart position of value `level` on series n's axes, converted into page coordinates
      // through the chart view.
      const QPointF atLevel = d.Graph_D->mapToPosition(QPointF(0, level), d.Serie_(n));
      const int levelOnPage = d.Graph_DView->mapTo(&d.page, atLevel.toPoint()).y();
      const int markOnPage = mark->mapTo(&d.page, mark->rect().center()).y();
      // The mark's centre must be within 2 pixels of its level's height.
      EXPECT_NEAR(markOnPage, levelOnPage, 2) << "channel " << n << " level " << level;
      // `previous` starts at −1, so each mark must lie below the one before it; this checks "1"
      // above "0" and channel 1 at the top in a single pass.
      EXPECT_GT(markOnPage, previous);
      previous = markOnPage;
      // The mark's right edge must not reach past the chart view's left edge: the marks stand
      // beside the chart, not over it.
      EXPECT_LT(mark->mapTo(&d.page, QPoint(mark->width(), 0)).x(),
                d.Graph_DView->geometry().left() + 1);
    }
  }
  // The sixteen marks run from Label25 for channel 1's "1" to Label40 for channel 8's "0".
  EXPECT_EQ(d.MarcaUno(1)->objectName(), "Label25");
  EXPECT_EQ(d.MarcaCero(8)->objectName(), "Label40");
}

TEST(PagesLayout, ActivityLightColours) {
  ActivityLed led;
  EXPECT_EQ(led.size(), QSize(11, 21));
  // Grabs the light anew on every call, so each pixel read shows the state that was set just
  // before it.
  auto pixel = [&led](int x, int y) { return led.grab().toImage().pixelColor(x, y); };
  struct Case {
    bool on, enabled;
    QColor fill, outline;
  };
  // The two enabled cases differ only by being on or off; the last case is on but disabled and has
  // colours of its own.
  const Case cases[] = {
      {false, true, QColor(0xC0, 0xC0, 0xC0), QColor(0x00, 0x40, 0x00)},
      {true, true, QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00)},
      {true, false, QColor(0xB3, 0x59, 0x00), QColor(0x68, 0x34, 0x00)},
  };
  for (const Case& c : cases) {
    led.setLedValue(c.on);
    led.setEnabled(c.enabled);
    // The light's middle pixel gives the fill, and the top pixel of the same column gives the
    // outline.
    EXPECT_EQ(pixel(5, 10), c.fill) << c.on << c.enabled;
    EXPECT_EQ(pixel(5, 0), c.outline) << c.on << c.enabled;
  }
}

// The analog page of the main window at its design size, every trace ticked.
class ValueBoxes : public WindowsTest {
 protected:
  // The main window must be at its design size, with the analog tab shown, before any channel is
  // ticked.
  void SetUp() override {
    WindowsTest::SetUp();
    start();
    ASSERT_EQ(f().size(), QSize(1146, 624));
    ASSERT_EQ(f().PageControl1->currentWidget(), f().Tab_Analoxico);
    // Every channel is ticked, because an unticked channel's value box is emptied whenever a value
    // is put into it.
    for (int n = 1; n <= kChannels; ++n) f().paginaA().ui().Chk_CanalA(n)->setChecked(true);
    // Lets the effects of the ticking settle before a test reads the boxes.
    QApplication::processEvents();
  }

  // Where a box draws its text: its contents less the text margins and the two pixels that
  // QLineEdit keeps on each side.
  static QRect textArea(const QLineEdit* box) {
    // The frame option is filled the way a line edit is drawn: from the widget's state, with the
    // style's default frame width.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth = box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box);
    // The style's contents rectangle for this box, before the text margins are removed.
    QRect r = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return r.marginsRemoved(box->textMargins()).adjusted(2, 0, -2, 0);
  }
  // The first and last columns of `area` where the box paints anything but its background.
  static std::pair<int, int> inkedColumns(QLineEdit* box, const QRect& area) {
    // The box is grabbed once, and every column is read from that single image.
    const QImage image = box->grab().toImage();
    const QColor background = box->palette().color(QPalette::Base);
    int first = -1;
    int last = -1;
    // Columns are scanned left to right; in each column the first pixel that differs from the Base
    // colour marks the column as inked and ends that column's scan. If nothing is inked, both ends
    // stay −1.
    for (int x = area.left(); x <= area.right(); ++x) {
      for (int y = area.top(); y <= area.bottom(); ++y) {
        if (image.pixelColor(x, y) == background) continue;
        if (first < 0) first = x;
        last = x;
        break;
      }
    }
    return {first, last};
  }
  // The box's rendering, compared whole to tell two displays apart.
  static QImage shown(QWidget* box) { return box->grab().toImage(); }
};

TEST_F(ValueBoxes, TheWidestIntegerTextsShowWholeAtTheDesignSize) {
  // The most negative and most positive texts of the signed and unsigned integer sizes, each with
  // all of its digits.
  const QString widest[] = {"-2147483648", "2147483647", "4294967295", "-32768", "65535", "-128"};
  for (int n = 1; n <= kChannels; ++n) {
    QLineEdit* box = f().paginaA().ui().Ed_Dato(n);
    EXPECT_EQ(box->font().pixelSize(), 16) << "the window's font";
    const QRect area = textArea(box);
    for (const QString& text : widest) {
      SCOPED_TRACE(QStringLiteral("channel %1, %2").arg(n).arg(text).toStdString());
      // PonDato puts the text in the box through the page; the box must keep all of it, show it
      // from its first character and repeat it as the hover text.
      f().paginaA().PonDato(n, text);
      EXPECT_EQ(box->text(), text);
      EXPECT_EQ(box->cursorPosition(), 0);
      EXPECT_EQ(box->toolTip(), text);
      // The text and the one-pixel cursor beside it fit, so the box draws it centred, whole,
      // with room on both sides.
      const int advance = box->fontMetrics().horizontalAdvance(text);
      EXPECT_LE(advance + 2, area.width());
      const auto [first, last] = inkedColumns(box, area);
      // Strictly inside the text area on both sides: there is at least one blank column at each
      // end of the text.
      EXPECT_GT(first, area.left());
      EXPECT_LT(last, area.right());
      // The inked span may fall short of the advance by up to one average character width, because
      // glyph ink need not fill the whole advance.
      EXPECT_GE(last - first + 1, advance - box->fontMetrics().averageCharWidth());
    }
  }
}

// How an operator reads a number text: its sign, its significant digits and the decimal
// exponent of the first of them; "…" marks digits left out.
struct Magnitude {
  // True when the text began with a minus sign.
  bool negative = false;
  // The significant digits, with leading and trailing zeros removed.
  QString digits;
  // The power of ten of the first significant digit.
  int exponent = 0;
};

// E.g. "-3,40282346638529E38" gives negative, digits "340282346638529" and exponent 38 + 1 − 1 − 0
// = 38; "0,0125" has one integer digit and two leading zeros, so it gives digits "125" and
// exponent 1 − 1 − 2 = −2.
Magnitude magnitudeOf(QString text) {
  Magnitude m;
  // The cut marker is removed first, so that a shortened text parses like the digits it keeps.
  text.remove(QChar(u'\u2026'));
  m.negative = text.startsWith(QLatin1Char('-'));
  if (m.negative) text.remove(0, 1);
  int written = 0;
  // The written exponent is read, then removed, so that only the mantissa is left to scan.
  if (const qsizetype e = text.indexOf(QLatin1Char('E')); e >= 0) {
    written = text.mid(e + 1).toInt();
    text.truncate(e);
  }
  qsizetype integerDigits = 0;
  while (integerDigits < text.size() && text.at(integerDigits).isDigit()) ++integerDigits;
  QString digits;
  for (const QChar c : text)
    if (c.isDigit()) digits += c;
  qsizetype zeros = 0;
  while (zeros < digits.size() && digits.at(zeros) == QLatin1Char('0')) ++zeros;
  m.digits = digits.mid(zeros);
  while (m.digits.endsWith(QLatin1Char('0'))) m.digits.chop(1);
  // "0" has no significant digit, so it gives empty digits and an exponent of 1 − 1 − 1 = −1.
  m.exponent = written + static_cast<int>(integerDigits - 1 - zeros);
  return m;
}

TEST_F(ValueBoxes, EveryValueTextShowsWholeOrShortenedWithItsMagnitude) {
  // The float whose four bytes are each 0x7F, taken as raw bits.
  const float allBytes7F = std::bit_cast<float>(uint32_t{0x7F7F7F7F});
  const double values[] = {
      allBytes7F,
      FLT_MAX,
      -FLT_MAX,
      FLT_MIN,
      -FLT_MIN,
      1.5e15,
      1234567890123456,
      -1.25e16,
      123456789012345.67,
      -99999999999.99,
      -12345678.91,
      99999999.99,
      12.5,
      -3.14,
      0,
  };
  // Decimal comma and decimal point.
  const QLocale locales[] = {QLocale(QLocale::Spanish, QLocale::Spain),
                             QLocale(QLocale::English, QLocale::UnitedStates)};
  // A single box serves for every value, locale and font size.
  QLineEdit* box = f().paginaA().ui().Ed_Dato(5);
  ASSERT_EQ(box->font().pixelSize(), 16) << "the window's font";
  // The default locale in force before the loop, restored once the loop has finished.
  const QLocale saved;
  for (const QLocale& locale : locales) {
    // QLocale::setDefault changes the locale that default-constructed QLocale objects take from
    // this point on.
    QLocale::setDefault(locale);
    for (const double value : values) {
      // The full text of the value in the current default locale, computed once and then checked
      // at both font sizes.
      const QString whole = generalNumberText(value);
      // The window's font, then a larger one: the text set before the box grows to it is
      // fitted again to the new width.
      for (const int pixels : {16, 24}) {
        SCOPED_TRACE((whole + QStringLiteral(" at %1 px").arg(pixels)).toStdString());
        QFont font = box->font();
        font.setPixelSize(pixels);
        // The font is changed before the text is set, so the check below also covers a box that
        // grows after it received its text.
        box->setFont(font);
        f().paginaA().PonDato(5, whole);
        // qWaitFor returns false if the box has not grown to its size hint within its default
        // wait.
        ASSERT_TRUE(QTest::qWaitFor([&] { return box->width() == box->sizeHint().width(); }));
        const QRect area = textArea(box);
        const QString text = box->text();
        EXPECT_EQ(box->toolTip(), whole);
        EXPECT_EQ(box->cursorPosition(), 0);
        // It fits, so the box draws it centred and whole.
        const int advance = box->fontMetrics().horizontalAdvance(text);
        EXPECT_LE(advance + 2, area.width()) << text.toStdString();
        const auto [first, last] = inkedColumns(box, area);
        EXPECT_GE(last - first + 1, advance - box->fontMetrics().averageCharWidth())
            << text.toStdString();
        // A full text that fits must be shown unchanged; only a text that does not fit is
        // shortened.
        if (box->fontMetrics().horizontalAdvance(whole) + 2 <= area.width()) {
          EXPECT_EQ(text, whole);
          continue;
        }
        const Magnitude shownAs = magnitudeOf(text);
        const Magnitude meant = magnitudeOf(whole);
        // A shortened text keeps its sign and the power of ten of its first digit, shows the start
        // of the true digits with at least three of them, and carries the cut marker.
        EXPECT_EQ(shownAs.negative, meant.negative) << text.toStdString();
        EXPECT_EQ(shownAs.exponent, meant.exponent) << text.toStdString();
        EXPECT_TRUE(meant.digits.startsWith(shownAs.digits)) << text.toStdString();
        EXPECT_GE(shownAs.digits.size(), 3) << text.toStdString() << ": as many digits as fit";
        EXPECT_TRUE(text.contains(QChar(u'\u2026'))) << text.toStdString() << ": marked as cut";
      }
    }
  }
  // Restores the default locale, so later tests are not run under the last locale of the loop.
  QLocale::setDefault(saved);
}

TEST_F(ValueBoxes, ATextTooLongForTheBoxShowsItsStartWithItsMagnitudeAndWholeOnHover) {
  QLineEdit* box = f().paginaA().ui().Ed_Dato(4);
  // With a decimal comma and an exponent, this text is wider than the box, as the assertion that
  // follows checks, so it has to be shortened.
  const QString real = QStringLiteral("-3,40282346638529E38");
  ASSERT_GT(box->fontMetrics().horizontalAdvance(real), textArea(box).width());
  f().paginaA().PonDato(4, real);
  EXPECT_EQ(box->cursorPosition(), 0);
  EXPECT_EQ(box->toolTip(), real);
  EXPECT_LE(box->fontMetrics().horizontalAdvance(box->text()) + 2, textArea(box).width())
      << "shortened to fit";
  // The shortened rendering that the following displays are compared against.
  const QImage start = shown(box);
  // Another magnitude with the same start, another sign or another first digit look different.
  f().paginaA().PonDato(4, QStringLiteral("-3,40282346638577777"));
  EXPECT_NE(shown(box), start);
  EXPECT_EQ(box->toolTip(), "-3,40282346638577777");
  f().paginaA().PonDato(4, QStringLiteral("3,40282346638529E38"));
  EXPECT_NE(shown(box), start);
  f().paginaA().PonDato(4, QStringLiteral("-4,40282346638529E38"));
  EXPECT_NE(shown(box), start);
  // The same text again, after the user moved the cursor to its end, shows the start too.
  f().paginaA().PonDato(4, real);
  // Moves the cursor to the end without selecting anything, the way a user might.
  box->end(false);
  f().paginaA().PonDato(4, real);
  EXPECT_EQ(box->cursorPosition(), 0);
  EXPECT_EQ(shown(box), start);
  // An unticked channel's box is emptied, and so is its hover text.
  f().paginaA().ui().Chk_CanalA(4)->setChecked(false);
  f().paginaA().PonDato(4, real);
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(box->toolTip(), "");
}

TEST_F(ValueBoxes, ATextSetThroughTheLineEditIsFittedAsWell) {
  // However the text is set, as QLineEdit's own or through the page, it is fitted alike.
  QLineEdit* box = f().paginaA().ui().Ed_Dato(4);
  // Box 5 gets the text through the page and is the reference for what a fitted text looks like;
  // the assertion that follows checks that it really was shortened.
  QLineEdit* twin = f().paginaA().ui().Ed_Dato(5);
  const QString real = QStringLiteral("-3,40282346638529E38");
  ASSERT_GT(box->fontMetrics().horizontalAdvance(real), textArea(box).width());
  f().paginaA().PonDato(5, real);
  ASSERT_NE(twin->text(), real);
  // QLineEdit's own setText on box 4 must produce the same fitted text as the page's path did.
  box->setText(real);
  EXPECT_EQ(box->text(), twin->text());
  EXPECT_EQ(box->toolTip(), real);
  EXPECT_EQ(box->cursorPosition(), 0);
  const QImage start = shown(box);
  // The same text again, after the user moved the cursor to its end, shows the start too.
  box->end(false);
  box->setText(real);
  EXPECT_EQ(box->text(), twin->text());
  EXPECT_EQ(box->cursorPosition(), 0);
  EXPECT_EQ(shown(box), start);
  // What the user types stays as typed until a text is set again.
  box->setFocus();
  // With nothing selected and the cursor at 0, the typed key is inserted before the text instead
  // of replacing a selection.
  box->deselect();
  box->setCursorPosition(0);
  QTest::keyClick(box, '7');
  // The typed text is kept as typed and not fitted again, and the hover text still holds the last
  // text that was set.
  EXPECT_EQ(box->text(), "7" + twin->text());
  EXPECT_EQ(box->toolTip(), real);
  // Setting the text again fits it anew and drops what was typed.
  box->setText(real);
  EXPECT_EQ(box->text(), twin->text());
  // Emptied, and so is its hover text; a short text shows whole.
  box->clear();
  EXPECT_EQ(box->text(), "");
  EXPECT_EQ(box->toolTip(), "");
  // A text short enough to fit is shown unchanged and repeated as the hover text.
  box->setText(QStringLiteral("12,5"));
  EXPECT_EQ(box->text(), "12,5");
  EXPECT_EQ(box->toolTip(), "12,5");
}

// Widened for the widest value, the boxes stay inside their rows and the column beside the chart.
TEST_F(ValueBoxes, TheRowsKeepTheirControlsApartAtTheDesignSize) {
  // All rectangles are compared in the analog tab's coordinates.
  QWidget* page = f().Tab_Analoxico;
  // The widget's rectangle mapped into the tab, whatever widget it sits in.
  auto on = [page](const QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
  const QRect chart = on(f().paginaA().ui().Graph_AView);
  for (int n = 1; n <= kChannels; ++n) {
    SCOPED_TRACE(n);
    const QRect frame = on(f().paginaA().ui().ShapeA(n));
    // The row's controls from left to right; for the channel name, the widget that holds the label
    // is checked rather than the label itself.
    const QList<QWidget*> row = {
        f().paginaA().ui().Chk_CanalA(n), f().paginaA().ui().LabelCanalA(n)->parentWidget(),
        f().paginaA().ui().Cmb_Tipo(n),   f().paginaA().ui().Cmb_AreaA(n),
        f().paginaA().ui().Sp_NumA(n),    f().paginaA().ui().Sp_DirA(n),
        f().paginaA().ui().Ed_Dato(n)};
    for (int i = 0; i < row.size(); ++i) {
      const QRect r = on(row[i]);
      const std::string name = row[i]->objectName().toStdString();
      // Every control lies inside its channel's frame.
      EXPECT_TRUE(frame.contains(r)) << name;
      if (i > 0) {
        // Each control begins to the right of where the previous one ends, so neighbours never
        // overlap.
        EXPECT_LT(on(row[i - 1]).right(), r.left()) << name;
      }
    }
    // Each frame ends before the chart begins.
    EXPECT_LT(frame.right(), chart.left());
    if (n > 1) {
      // Frames are stacked: a frame's bottom may touch the next frame's top row but not pass it.
      EXPECT_LT(on(f().paginaA().ui().ShapeA(n - 1)).bottom(), frame.top() + 1);
    }
  }
  const QRect valor = on(f().paginaA().ui().Lb_Valor);
  // The "Valor" heading sits above the first frame, with its centre within the first value box's
  // horizontal extent.
  EXPECT_LT(valor.bottom(), on(f().paginaA().ui().ShapeA(1)).top() + 1);
  EXPECT_GE(valor.center().x(), on(f().paginaA().ui().Ed_Dato(1)).left());
  EXPECT_LE(valor.center().x(), on(f().paginaA().ui().Ed_Dato(1)).right());
}

}  // namespace
