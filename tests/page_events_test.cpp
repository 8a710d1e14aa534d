// Page show and exit events, the two Y limits and the analog axis that follows them.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "forms/ItemList.h"
#include "forms/ValueBox.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <chrono>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

const QString kUpperRefused = QString::fromUtf8("El valor máximo debe ser mayor que el mínimo");
const QString kLowerRefused =
    QString::fromUtf8("El valor mínimo debe ser menor que el valor máximo");

class PageEventsTest : public WindowsTest {
 protected:
  PageEventsTest() : WindowsTest(Windows::Later) {}
};

struct Pair {
  int32_t lower, upper;
  friend bool operator==(const Pair&, const Pair&) = default;
};

std::ostream& operator<<(std::ostream& os, const Pair& p) {
  return os << "(" << p.lower << ", " << p.upper << ")";
}

Pair boxes(TFrm_Principal& w) {
  return {w.paginaA().ui().Sp_L->value(), w.paginaA().ui().Sp_H->value()};
}
Pair axis(TFrm_Principal& w) {
  return {static_cast<int32_t>(w.paginaA().ui().Graph_AAxisY->min()),
          static_cast<int32_t>(w.paginaA().ui().Graph_AAxisY->max())};
}

TEST_F(PageEventsTest, LimitChangesMoveTheirEndOfTheAxisOrAreRefused) {
  struct Case {
    const char* what;
    Pair start;
    bool upper;  // which box changes
    int32_t value;
    Pair expected;  // boxes and axis alike
    QString message;
  };
  const Case cases[] = {
      {"equal upper refused", {20, 100}, true, 20, {20, 100}, kUpperRefused},
      {"equal lower refused", {0, 20}, false, 20, {0, 20}, kLowerRefused},
      {"upper moves only the maximum", {0, 100}, true, 250, {0, 250}, {}},
      {"lower moves only the minimum", {0, 100}, false, -30, {-30, 100}, {}},
      {"negative lower", {0, 1}, false, -50, {-50, 1}, {}},
      {"negative upper in order", {-50, 1}, true, -10, {-50, -10}, {}},
      {"whole 32-bit range", {kMin, 0}, true, kMax, {kMin, kMax}, {}},
      {"upper below lower", {50, 100}, true, 10, {50, 100}, kUpperRefused},
      {"lower above upper", {0, 60}, false, 70, {0, 60}, kLowerRefused},
      // The fixed reset would leave the pair out of order: the pair goes back to 0 to 100.
      {"upper reset below lower", {150, 200}, true, 120, {0, 100}, kUpperRefused},
      {"upper refused at 100", {150, 200}, true, 100, {0, 100}, kUpperRefused},
      {"lower reset above upper", {-10, -5}, false, -5, {0, 100}, kLowerRefused},
      {"lowest upper", {0, 100}, true, kMin, {0, 100}, kUpperRefused},
      {"highest lower", {0, 100}, false, kMax, {0, 100}, kLowerRefused},
  };
  TFrm_Principal& w = create();
  for (const Case& c : cases) {
    w.paginaA().applyStoredYLimits(c.start.lower, c.start.upper);
    ASSERT_EQ(axis(w), c.start) << c.what;
    scripted().clear();
    (c.upper ? w.paginaA().ui().Sp_H : w.paginaA().ui().Sp_L)->setValue(c.value);
    EXPECT_EQ(boxes(w), c.expected) << c.what;
    EXPECT_EQ(axis(w), c.expected) << c.what;
    EXPECT_EQ(scripted().messages(), c.message.isEmpty() ? QStringList() : QStringList{c.message})
        << c.what;
  }
}

TEST_F(PageEventsTest, TypedDigitsAreCheckedOneByOne) {
  TFrm_Principal& w = start();
  w.paginaA().applyStoredYLimits(0, 100);
  w.paginaA().ui().Sp_H->setFocus();
  w.paginaA().ui().Sp_H->selectAll();
  QTest::keyClicks(w.paginaA().ui().Sp_H, QStringLiteral("250"));
  EXPECT_EQ(boxes(w), (Pair{0, 250}));
  EXPECT_EQ(axis(w), (Pair{0, 250}));
  EXPECT_TRUE(scripted().messages().isEmpty());

  // With L = 20 the first digit of "250" is already a refused upper limit.
  w.paginaA().applyStoredYLimits(20, 100);
  w.paginaA().ui().Sp_H->selectAll();
  QTest::keyClick(w.paginaA().ui().Sp_H, Qt::Key_2);
  EXPECT_EQ(scripted().messages(), QStringList{kUpperRefused});
  EXPECT_EQ(boxes(w), (Pair{20, 100}));
  EXPECT_EQ(axis(w), (Pair{20, 100}));
}

TEST_F(PageEventsTest, ReloadAppliesAStoredPairWhateverPairWasShown) {
  struct Case {
    Pair stored;
    Pair expected;
    bool refused;
  };
  const Case cases[] = {
      {{200, 300}, {200, 300}, false},
      {{-50, -10}, {-50, -10}, false},
      {{kMin, kMax}, {kMin, kMax}, false},
      {{5, 6}, {5, 6}, false},
      // Out of order: refused as an upper limit not above the lower one.
      {{50, 20}, {50, 100}, true},
      {{7, 7}, {7, 100}, true},
      {{150, 120}, {0, 100}, true},
  };
  const Pair shownPairs[] = {{0, 100}, {500, 1000}, {-1000, -500}, {301, 302}, {kMin, kMin + 1}};
  TFrm_Principal& w = create();
  for (const Case& c : cases) {
    writeIni("[Analogico]\r\nYAXISL=" + QByteArray::number(c.stored.lower) +
             "\r\nYAXISH=" + QByteArray::number(c.stored.upper) + "\r\n");
    for (const Pair& shown : shownPairs) {
      w.paginaA().applyStoredYLimits(shown.lower, shown.upper);
      scripted().clear();
      w.LeeINI();
      EXPECT_EQ(boxes(w), c.expected) << c.stored << " over " << shown;
      EXPECT_EQ(axis(w), c.expected) << c.stored << " over " << shown;
      EXPECT_EQ(scripted().messages(), c.refused ? QStringList{kUpperRefused} : QStringList())
          << c.stored << " over " << shown;
    }
  }
}

TEST_F(PageEventsTest, WidestAndNarrowestRangesKeepAReadableAxis) {
  TFrm_Principal& w = start();
  for (const Pair& p : {Pair{kMin, kMax}, Pair{0, 1}, Pair{0, 100}, Pair{-7, 3}}) {
    w.paginaA().applyStoredYLimits(p.lower, p.upper);
    QApplication::processEvents();
    const QValueAxis* y = w.paginaA().ui().Graph_AAxisY;
    EXPECT_EQ(y->tickType(), QValueAxis::TicksDynamic);
    const double labels = (y->max() - y->min()) / y->tickInterval();
    EXPECT_GE(labels, 1) << p;
    EXPECT_LE(labels, 30) << p;
    EXPECT_FALSE(w.paginaA().ui().Graph_AView->grab().isNull()) << "the chart draws: " << p;
  }
}

// The texts of the analog chart's value axis as drawn, bottom to top.
QStringList valueAxisLabels(TFrm_Principal& w) {
  QApplication::processEvents();
  const QRectF plot = w.paginaA().ui().Graph_A->plotArea();
  std::vector<std::pair<double, QString>> labels;
  for (QGraphicsItem* item : w.paginaA().ui().Graph_AView->scene()->items()) {
    auto* text = dynamic_cast<QGraphicsTextItem*>(item);
    if (text == nullptr || !text->isVisible() || text->toPlainText().isEmpty()) continue;
    const QRectF box = text->sceneBoundingRect();
    if (box.right() > plot.left() + 1 || box.left() < 0) continue;
    labels.emplace_back(-box.center().y(), text->toPlainText());
  }
  std::sort(labels.begin(), labels.end());
  QStringList out;
  for (const auto& label : labels) out << label.second;
  return out;
}

TEST_F(PageEventsTest, ValueAxisLabelsAreDistinctAndInOrderForEveryRange) {
  TFrm_Principal& w = start();
  const Pair pairs[] = {
      {kMax - 1, kMax},
      {kMin, kMin + 1},
      {kMax - 3, kMax},
      {1000000000, 1000000001},
      {0, 1},
      {-1, 1},
      {-7, 3},
      {0, 100},
      {kMin, kMax},
      {-100, 1},
      {kMax - 100, kMax},
  };
  for (const Pair& p : pairs) {
    w.paginaA().applyStoredYLimits(p.lower, p.upper);
    const QStringList labels = valueAxisLabels(w);
    EXPECT_GE(labels.size(), 2) << p << ": " << labels.join(' ').toStdString();
    bool ok = true;
    for (qsizetype i = 1; i < labels.size(); ++i) {
      bool a = false;
      bool b = false;
      const double below = QLocale::c().toDouble(labels[i - 1], &a);
      const double above = QLocale::c().toDouble(labels[i], &b);
      ok = ok && a && b && below < above;
    }
    EXPECT_TRUE(ok) << p << ": " << labels.join(' ').toStdString();
  }
}

// The settings are loaded at start-up exactly twice (the analog page's show while the window
// is built, and the window's own show), then once for every change of page. A stored pair of
// limits out of order makes each load show one message, which counts them.
TEST_F(PageEventsTest, PagesLoadTheSettingsWhenTheyBecomeThePageShown) {
  writeIni("[Analogico]\r\nYAXISL=5\r\nYAXISH=3\r\n");
  TFrm_Principal& w = create();
  EXPECT_EQ(scripted().messages().size(), 1);
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(scripted().messages().size(), 2) << "showing the window is not a page show";
  w.PageControl1->setCurrentWidget(w.Tab_Dixital);
  EXPECT_EQ(scripted().messages().size(), 3);
  w.PageControl1->setCurrentWidget(w.Tab_Analoxico);
  EXPECT_EQ(scripted().messages().size(), 4);
  w.hide();
  w.show();
  QApplication::processEvents();
  EXPECT_EQ(scripted().messages().size(), 4);
}

TEST_F(PageEventsTest, OnlyTheAnalogShowAppliesTheDataBlockRule) {
  writeIni("[Analogico]\r\nA3=1\r\nN3=7\r\nN4=9\r\nA6=-1\r\nN6=4\r\n");
  TFrm_Principal& w = create();
  auto state = [&w](int n) {
    return std::pair{w.paginaA().ui().Sp_NumA(n)->isEnabled(),
                     w.paginaA().ui().Sp_NumA(n)->value()};
  };
  EXPECT_EQ(state(3), std::pair(false, 0));
  EXPECT_EQ(state(4), std::pair(true, 9));
  EXPECT_EQ(state(6), std::pair(false, 0)) << "no area counts as not a data block";

  w.paginaD().ui().Temporizador_D->start(std::chrono::hours(1));  // running, not ticking
  w.paginaA().ui().Temporizador_A->start(std::chrono::hours(1));
  w.PageControl1->setCurrentWidget(w.Tab_Dixital);
  EXPECT_EQ(state(3), std::pair(false, 7)) << "loaded, no rule";
  w.PageControl1->setCurrentWidget(w.Tab_Analoxico);
  EXPECT_EQ(state(3), std::pair(false, 0));
  EXPECT_EQ(state(4), std::pair(true, 9));
  EXPECT_TRUE(w.paginaD().ui().Temporizador_D->isActive())
      << "a page show leaves the timers as they are";
  EXPECT_TRUE(w.paginaA().ui().Temporizador_A->isActive());
}

// Either page's show puts the stored types back into their boxes, raising no select event; the
// read lengths follow them. A stored -1 clears the box and an index past the list is ignored:
// both leave the length the user's pick gave it.
TEST_F(PageEventsTest, AReloadOfTheTypesBringsTheirReadLengthsBack) {
  writeIni("[Analogico]\r\nT1=3\r\nT2=1\r\nT3=-1\r\nT4=8\r\nT5=6\r\n");
  struct Channel {
    int n, picked;
    int reloaded;  // the box's index after the reload
    int length;
  };
  const Channel channels[] = {
      {1, 2, 3, 4}, {2, 0, 1, 4}, {3, 2, -1, 2}, {4, 6, 6, 2}, {5, 7, 6, 2}};
  TFrm_Principal& w = start();
  for (QWidget* page : {w.Tab_Dixital, w.Tab_Analoxico}) {
    SCOPED_TRACE(page->objectName().toStdString());
    w.PageControl1->setCurrentWidget(page == w.Tab_Dixital ? w.Tab_Analoxico : w.Tab_Dixital);
    for (const Channel& c : channels) {
      w.paginaA().ui().Cmb_Tipo(c.n)->setItemIndex(c.picked);
      w.paginaA().Cmb_TipoSelect(c.n);
    }
    w.PageControl1->setCurrentWidget(page);
    for (const Channel& c : channels) {
      EXPECT_EQ(w.paginaA().ui().Cmb_Tipo(c.n)->itemIndex(), c.reloaded) << c.n;
      EXPECT_EQ(w.paginaA().readLength(c.n), c.length) << c.n;
    }
  }
}

TEST_F(PageEventsTest, LeavingAPageWithTheFocusStopsOnlyItsTimer) {
  TFrm_Principal& w = start();
  QWidget* tabBar = w.PageControl1->tabBar();
  tabBar->setFocusPolicy(Qt::StrongFocus);
  auto focus = [](QWidget* target) {
    target->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(target->hasFocus()) << target->objectName().toStdString();
  };
  // Running, but not ticking within the test: a tick without a connection would stop its
  // timer itself.
  auto bothRunning = [&w] {
    w.paginaD().ui().Temporizador_D->start(std::chrono::hours(1));
    w.paginaA().ui().Temporizador_A->start(std::chrono::hours(1));
  };

  // Within the page: no exit.
  focus(w.paginaA().ui().Sp_L);
  bothRunning();
  focus(w.paginaA().ui().Ed_Dato(3));
  EXPECT_TRUE(w.paginaA().ui().Temporizador_A->isActive());

  // Another window, such as a message box, takes the focus and gives it back: no exit.
  QWidget other;
  auto* otherEdit = new QLineEdit(&other);
  other.show();
  QApplication::setActiveWindow(&other);
  otherEdit->setFocus();
  QApplication::processEvents();
  other.hide();
  QApplication::setActiveWindow(&w);
  QApplication::processEvents();
  EXPECT_TRUE(w.paginaA().ui().Temporizador_A->isActive());
  EXPECT_TRUE(w.paginaD().ui().Temporizador_D->isActive());

  // From the analog page to a control outside it: the analog timer stops, only it.
  focus(w.paginaA().ui().Ed_Dato(3));
  focus(tabBar);
  EXPECT_FALSE(w.paginaA().ui().Temporizador_A->isActive());
  EXPECT_TRUE(w.paginaD().ui().Temporizador_D->isActive());

  // Changing page with the focus on a digital control moves it off the page.
  w.PageControl1->setCurrentWidget(w.Tab_Dixital);
  focus(w.paginaD().ui().Sp_Byte(4));
  bothRunning();
  w.PageControl1->setCurrentWidget(w.Tab_Analoxico);
  QApplication::processEvents();
  ASSERT_TRUE(w.Tab_Analoxico->isAncestorOf(QApplication::focusWidget()));
  EXPECT_FALSE(w.paginaD().ui().Temporizador_D->isActive());
  EXPECT_TRUE(w.paginaA().ui().Temporizador_A->isActive());
  focus(w.paginaA().ui().Sp_DirA(2));
  bothRunning();
  focus(tabBar);
  EXPECT_TRUE(w.paginaD().ui().Temporizador_D->isActive());
  EXPECT_FALSE(w.paginaA().ui().Temporizador_A->isActive());
}

}  // namespace
