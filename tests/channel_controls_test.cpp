// The channel rows of the real main window: "Ca&mbiar todos", the data-block and read-length
// rules, trace switches and colour pickers.
#include "app/Startup.h"
#include "app/U_Principal.h"
#include "forms/ColorSwatch.h"
#include "forms/ItemList.h"
#include "forms/ValueBox.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/WindowsTest.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QLineSeries>
#include <QMenu>
#include <QSpinBox>
#include <QTest>

namespace {

// The user picks item `index` of a drop-down list (its select event).
void pick(ItemList* list, int index) {
  list->setCurrentIndex(index);
  emit list->activated(index);
}

class ChannelControlsTest : public WindowsTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WindowsTest::SetUp());
    for (int n = 1; n <= 8; ++n) f().paginaA().readLength(n) = 1;
  }

  // Ticks "Ca&mbiar todos" from the context menu of `list`, as the user does.
  void toggleCopyFrom(ItemList* list) {
    emit list->customContextMenuRequested(QPoint(5, 5));
    ASSERT_TRUE(f().Mnu_Todos->isVisible());
    f().Mnu_Todo->trigger();
    f().Mnu_Todos->hide();
  }
};

TEST_F(ChannelControlsTest, OneCopyMarkServesTheThreeChannelOneSelectors) {
  EXPECT_EQ(f().Mnu_Todos->actions(), QList<QAction*>{f().Mnu_Todo});
  EXPECT_EQ(f().Mnu_Todo->text(), "Ca&mbiar todos");
  EXPECT_TRUE(f().Mnu_Todo->isCheckable());
  EXPECT_FALSE(f().Mnu_Todo->isChecked());
  for (int n = 1; n <= 8; ++n) {
    const Qt::ContextMenuPolicy expected = n == 1 ? Qt::CustomContextMenu : Qt::DefaultContextMenu;
    EXPECT_EQ(f().paginaD().ui().Cmb_Area(n)->contextMenuPolicy(), expected) << n;
    EXPECT_EQ(f().paginaA().ui().Cmb_Tipo(n)->contextMenuPolicy(), expected) << n;
    EXPECT_EQ(f().paginaA().ui().Cmb_AreaA(n)->contextMenuPolicy(), expected) << n;
  }

  // Ticked from the digital selector, the two analog selectors copy too.
  toggleCopyFrom(f().paginaD().ui().Cmb_Area(1));
  EXPECT_TRUE(f().Mnu_Todo->isChecked());
  pick(f().paginaA().ui().Cmb_Tipo(1), 3);
  pick(f().paginaA().ui().Cmb_AreaA(1), 2);
  for (int n = 2; n <= 8; ++n) {
    EXPECT_EQ(f().paginaA().ui().Cmb_Tipo(n)->itemIndex(), 3) << n;
    EXPECT_EQ(f().paginaA().ui().Cmb_AreaA(n)->itemIndex(), 2) << n;
  }

  // A second choice, from any of the three, unticks it for all three.
  toggleCopyFrom(f().paginaA().ui().Cmb_AreaA(1));
  EXPECT_FALSE(f().Mnu_Todo->isChecked());
  pick(f().paginaD().ui().Cmb_Area(1), 2);
  pick(f().paginaA().ui().Cmb_Tipo(1), 6);
  for (int n = 2; n <= 8; ++n) {
    EXPECT_EQ(f().paginaD().ui().Cmb_Area(n)->itemIndex(), 0) << n;
    EXPECT_EQ(f().paginaA().ui().Cmb_Tipo(n)->itemIndex(), 3) << n;
  }
}

TEST_F(ChannelControlsTest, DigitalAreaCopiesOnlyWhenTicked) {
  for (const bool ticked : {false, true}) {
    for (int n = 1; n <= 8; ++n) {
      f().paginaD().ui().Cmb_Area(n)->setItemIndex(0);
      f().paginaD().ui().Sp_Byte(n)->setValue(10 + n);
      f().paginaD().ui().Sp_Bit(n)->setValue(n - 1);
    }
    f().Mnu_Todo->setChecked(ticked);
    pick(f().paginaD().ui().Cmb_Area(1), 2);  // "M"
    EXPECT_EQ(f().paginaD().ui().Cmb_Area(1)->itemIndex(), 2);
    for (int n = 2; n <= 8; ++n) {
      EXPECT_EQ(f().paginaD().ui().Cmb_Area(n)->itemIndex(), ticked ? 2 : 0)
          << n << " ticked " << ticked;
      EXPECT_EQ(f().paginaD().ui().Sp_Byte(n)->value(), 10 + n) << "byte addresses are not copied";
      EXPECT_EQ(f().paginaD().ui().Sp_Bit(n)->value(), n - 1) << "bit numbers are not copied";
    }
  }
  // Other digital selectors have no handler: a pick on channel 2 changes only channel 2.
  f().Mnu_Todo->setChecked(true);
  pick(f().paginaD().ui().Cmb_Area(2), 1);
  EXPECT_EQ(f().paginaD().ui().Cmb_Area(3)->itemIndex(), 2);
}

TEST_F(ChannelControlsTest, DataBlockRule) {
  // Every row starts from numbers 11..18 with area "DB", except channel 5 on "M" (set in code,
  // so its box is still enabled and holds its number).
  auto reset = [this] {
    for (int n = 1; n <= 8; ++n) {
      f().paginaA().ui().Cmb_AreaA(n)->setItemIndex(0);
      f().paginaA().ui().Sp_NumA(n)->setEnabled(true);
      f().paginaA().ui().Sp_NumA(n)->setValue(10 + n);
    }
    f().paginaA().ui().Cmb_AreaA(5)->setItemIndex(3);
  };
  // Each box's number; -1 for a box disabled at 0 (-100 would be disabled with a number).
  auto numbers = [this] {
    std::array<int, 8> out{};
    for (int n = 1; n <= 8; ++n)
      out[static_cast<size_t>(n - 1)] = f().paginaA().ui().Sp_NumA(n)->isEnabled()
                                            ? f().paginaA().ui().Sp_NumA(n)->value()
                                        : f().paginaA().ui().Sp_NumA(n)->value() == 0 ? -1
                                                                                      : -100;
    return out;
  };
  using A = std::array<int, 8>;

  // "I" on channel 3 disables its box at 0; "DB" again enables it, still 0.
  reset();
  pick(f().paginaA().ui().Cmb_AreaA(3), 1);
  EXPECT_EQ(numbers(), (A{11, 12, -1, 14, 15, 16, 17, 18}));
  pick(f().paginaA().ui().Cmb_AreaA(3), 0);
  EXPECT_EQ(numbers(), (A{11, 12, 0, 14, 15, 16, 17, 18}));

  // Unticked, a pick on channel 1 re-applies the rule to channels 2 to 8 from their own areas.
  reset();
  pick(f().paginaA().ui().Cmb_AreaA(1), 0);
  EXPECT_EQ(numbers(), (A{11, 12, 13, 14, -1, 16, 17, 18}));
  EXPECT_EQ(f().paginaA().ui().Cmb_AreaA(5)->itemIndex(), 3);

  // Ticked: "Q" copies to all and disables all at 0, then "DB" enables all at 0.
  reset();
  f().Mnu_Todo->setChecked(true);
  pick(f().paginaA().ui().Cmb_AreaA(1), 2);
  EXPECT_EQ(numbers(), (A{-1, -1, -1, -1, -1, -1, -1, -1}));
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(f().paginaA().ui().Cmb_AreaA(n)->itemIndex(), 2);
  pick(f().paginaA().ui().Cmb_AreaA(1), 0);
  EXPECT_EQ(numbers(), (A{0, 0, 0, 0, 0, 0, 0, 0}));

  // Ticked "DB" keeps every box's own number.
  reset();
  f().paginaA().ui().Cmb_AreaA(5)->setItemIndex(0);
  pick(f().paginaA().ui().Cmb_AreaA(1), 0);
  EXPECT_EQ(numbers(), (A{11, 12, 13, 14, 15, 16, 17, 18}));

  // An area set in code runs no rule.
  reset();
  f().paginaA().ui().Cmb_AreaA(4)->setItemIndex(1);
  EXPECT_EQ(numbers(), (A{11, 12, 13, 14, 15, 16, 17, 18}));
}

TEST_F(ChannelControlsTest, ReadLengthFollowsThePickedType) {
  const int bytes[] = {1, 4, 2, 4, 1, 4, 2, 1};
  for (int type = 0; type < 8; ++type) {
    pick(f().paginaA().ui().Cmb_Tipo(5), type);
    EXPECT_EQ(f().paginaA().readLength(5), bytes[type])
        << f().paginaA().ui().Cmb_Tipo(5)->itemText(type).toStdString();
    for (int n = 1; n <= 8; ++n) {
      if (n == 5) continue;
      EXPECT_EQ(f().paginaA().readLength(n), 1) << "only channel 5 changes";
    }
  }

  // "Int" on channel 5 changes nothing else.
  for (int n = 1; n <= 8; ++n) f().paginaA().ui().Cmb_Tipo(n)->setItemIndex(0);
  pick(f().paginaA().ui().Cmb_Tipo(5), 2);
  EXPECT_EQ(f().paginaA().readLength(5), 2);
  for (int n = 1; n <= 8; ++n) {
    if (n == 5) continue;
    EXPECT_EQ(f().paginaA().ui().Cmb_Tipo(n)->itemIndex(), 0);
  }

  // A type set in code (a settings reload) sets the length too; a cleared choice, or an index
  // the list ignores, leaves it as it was.
  f().paginaA().ui().Cmb_Tipo(5)->setItemIndex(1);
  EXPECT_EQ(f().paginaA().readLength(5), 4);
  f().paginaA().ui().Cmb_Tipo(5)->setItemIndex(2);
  EXPECT_EQ(f().paginaA().readLength(5), 2);
  f().paginaA().ui().Cmb_Tipo(5)->setItemIndex(-1);
  EXPECT_EQ(f().paginaA().readLength(5), 2);
  f().paginaA().ui().Cmb_Tipo(5)->setItemIndex(8);
  EXPECT_EQ(f().paginaA().readLength(5), 2);

  // Unticked, "Real" on channel 1 changes channel 1 only; ticked, every channel.
  pick(f().paginaA().ui().Cmb_Tipo(1), 3);
  EXPECT_EQ(f().paginaA().readLength(1), 4);
  EXPECT_EQ(f().paginaA().readLength(2), 1);
  EXPECT_EQ(f().paginaA().ui().Cmb_Tipo(2)->itemIndex(), 0);
  f().Mnu_Todo->setChecked(true);
  pick(f().paginaA().ui().Cmb_Tipo(1), 3);
  for (int n = 1; n <= 8; ++n) {
    EXPECT_EQ(f().paginaA().ui().Cmb_Tipo(n)->currentText(), "Real") << n;
    EXPECT_EQ(f().paginaA().readLength(n), 4) << n;
  }
}

TEST_F(ChannelControlsTest, TraceSwitchShowsAndHidesKeepingThePoints) {
  struct Page {
    QCheckBox* box;
    QLineSeries* serie;
    TraceWindow& points;
  };
  const auto tick = [](TraceWindow& points, double x) {
    std::array<double, kChannels> y{};
    y.fill(x + 1);
    points.append(x, y);
  };
  for (const Page& p :
       {Page{f().paginaD().ui().Chk_Canal(3), f().paginaD().ui().Serie_(3), f().paginaD().window()},
        Page{f().paginaA().ui().Chk_CanalA(6), f().paginaA().ui().Serie_A(6),
             f().paginaA().window()}}) {
    p.serie->setVisible(false);
    tick(p.points, 0);
    tick(p.points, 1);
    p.box->setChecked(true);
    EXPECT_TRUE(p.serie->isVisible());
    p.box->setChecked(false);
    EXPECT_FALSE(p.serie->isVisible());
    tick(p.points, 2);  // a tick while hidden
    p.box->setChecked(true);
    EXPECT_TRUE(p.serie->isVisible());
    ASSERT_EQ(p.serie->count(), 3);
    EXPECT_EQ(p.serie->at(2), QPointF(2, 3));
    // A click by the user works the same as a change in code.
    QTest::mouseClick(p.box, Qt::LeftButton, {}, p.box->rect().center());
    EXPECT_EQ(p.serie->isVisible(), p.box->isChecked());
  }
}

TEST_F(ChannelControlsTest, ColourPicker) {
  const QColor standard[] = {Qt::black,
                             QColor(128, 0, 0),
                             QColor(0, 128, 0),
                             QColor(128, 128, 0),
                             QColor(0, 0, 128),
                             QColor(128, 0, 128),
                             QColor(0, 128, 128),
                             QColor(128, 128, 128),
                             QColor(192, 192, 192),
                             QColor(255, 0, 0),
                             QColor(0, 255, 0),
                             QColor(255, 255, 0),
                             QColor(0, 0, 255),
                             QColor(255, 0, 255),
                             QColor(0, 255, 255),
                             QColor(255, 255, 255)};
  for (size_t i = 0; i < 16; ++i) EXPECT_EQ(f().Dlg_Color.customColors[i], standard[i]) << i;

  auto opensOn = [] { return scripted().shown.back().text; };
  const TColor before = f().paginaA().ui().Color_A(2)->brushColor();

  // First open: black; cancel changes nothing, not even the dialog's colour.
  scripted().colorAnswers.push_back(std::nullopt);
  QTest::mousePress(f().paginaA().ui().Color_A(2), Qt::LeftButton);
  EXPECT_EQ(opensOn(), "#000000");
  EXPECT_EQ(f().paginaA().ui().Color_A(2)->brushColor(), before);
  EXPECT_EQ(f().Dlg_Color.color, QColor(Qt::black));

  // OK on Color_2A: swatch, trace and value text; the value box stays black.
  scripted().colorAnswers.push_back(QColor(0, 128, 255));
  QTest::mousePress(f().paginaA().ui().Color_A(2), Qt::LeftButton);
  EXPECT_EQ(opensOn(), "#000000");
  EXPECT_EQ(f().paginaA().ui().Color_A(2)->brushColor(), fromQColor(QColor(0, 128, 255)));
  EXPECT_EQ(f().paginaA().ui().Serie_A(2)->color(), QColor(0, 128, 255));
  EXPECT_EQ(f().paginaA().ui().Ed_Dato(2)->palette().color(QPalette::Text), QColor(0, 128, 255));
  EXPECT_EQ(f().paginaA().ui().Ed_Dato(2)->palette().color(QPalette::Base), QColor(Qt::black));
  EXPECT_NE(f().paginaA().ui().Serie_A(3)->color(), QColor(0, 128, 255));

  // The right button opens it as well, on the colour last confirmed on any swatch; OK on a
  // digital swatch colours its swatch and trace.
  scripted().colorAnswers.push_back(QColor(255, 255, 0));
  QTest::mousePress(f().paginaD().ui().Color_(7), Qt::RightButton);
  EXPECT_EQ(opensOn(), "#0080ff");
  EXPECT_EQ(f().paginaD().ui().Color_(7)->brushColor(), fromQColor(QColor(255, 255, 0)));
  EXPECT_EQ(f().paginaD().ui().Serie_(7)->color(), QColor(255, 255, 0));
  EXPECT_EQ(f().paginaD().ui().Serie_(7)->pen().widthF(), 1) << "the pen keeps its width";

  // Cancel after that: the dialog keeps the last confirmed colour.
  const TColor swatch5 = f().paginaA().ui().Color_A(5)->brushColor();
  scripted().colorAnswers = {std::nullopt, std::nullopt};
  QTest::mousePress(f().paginaA().ui().Color_A(5), Qt::MiddleButton);
  EXPECT_EQ(opensOn(), "#ffff00");
  EXPECT_EQ(f().paginaA().ui().Color_A(5)->brushColor(), swatch5);
  QTest::mousePress(f().paginaD().ui().Color_(1), Qt::LeftButton);
  EXPECT_EQ(opensOn(), "#ffff00");
}

}  // namespace
