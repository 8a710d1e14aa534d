// The event guard, the modal prompts and the Qt behaviours the windows rely on.
#include "core/Errors.h"
#include "forms/ItemList.h"
#include "tests/support/ScriptedPrompts.h"
#include "ui/EventGuard.h"
#include "ui/ScreenCursor.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <optional>

TEST(EventGuard, ErrorEndsTheHandlerAndShowsItsText) {
  bool after = false;
  runGuarded([&] {
    throw ConvertError::invalidInteger(QStringLiteral("abc"));
    after = true;  // NOLINT: unreachable on purpose
  });
  EXPECT_FALSE(after);
  ASSERT_EQ(scripted().errors().size(), 1);
  EXPECT_EQ(scripted().errors()[0], QStringLiteral("\"abc\" is an invalid integer"));
}

TEST(EventGuard, SignalHandlersRunThroughTheGuard) {
  QPushButton button;
  int runs = 0;
  onEvent(&button, &QPushButton::clicked, &button, [&] {
    ++runs;
    throw FileCreateError(QStringLiteral("/x/quenteliston.ini"));
  });
  button.click();
  button.click();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(scripted().errors(),
            QStringList({QStringLiteral("Unable to create file \"/x/quenteliston.ini\""),
                         QStringLiteral("Unable to create file \"/x/quenteliston.ini\"")}));
}

TEST(ItemList, KeepsItsChoiceForAnIndexOutsideTheList) {
  ItemList list;
  list.addItems({QStringLiteral("I"), QStringLiteral("Q"), QStringLiteral("M")});
  QSignalSpy picked(&list, &QComboBox::activated);
  struct Case {
    int set;
    int expected;
  };
  // From index 1: out-of-range indexes are ignored, -1 clears, a valid one selects.
  for (const Case c :
       {Case{3, 1}, Case{-2, 1}, Case{100, 1}, Case{2, 2}, Case{-1, -1}, Case{0, 0}}) {
    list.setItemIndex(1);
    list.setItemIndex(c.set);
    EXPECT_EQ(list.itemIndex(), c.expected) << "set " << c.set;
  }
  EXPECT_EQ(picked.count(), 0) << "code must raise no select event";
}

TEST(CheckBox, ToggledFiresOnCodeChangesOnlyWhenTheStateChanges) {
  QCheckBox box;
  QSignalSpy toggled(&box, &QCheckBox::toggled);
  box.setChecked(true);
  box.setChecked(true);
  box.setChecked(false);
  EXPECT_EQ(toggled.count(), 2);
}

TEST(ScreenCursor, ModalShowRunsWithDefaultCursorAndRestoresTheFormerOne) {
  // From the hourglass too: a show that always ends on the default cursor fails there. The
  // window's own code sets the hourglass, as a connect attempt does, so the default start
  // needs the former cursor put back as well.
  for (const ScreenCursor before : {ScreenCursor::HourGlass, ScreenCursor::Default}) {
    SCOPED_TRACE(before == ScreenCursor::HourGlass ? "from the hourglass" : "from the default");
    QDialog dialog;
    std::optional<ScreenCursor> during;
    bool overriddenDuring = true;
    scripted().onModal = [&](QDialog&) {
      during = screenCursor();
      overriddenDuring = QApplication::overrideCursor() != nullptr;
      setScreenCursor(ScreenCursor::HourGlass);
    };
    setScreenCursor(before);
    showModal(dialog);
    scripted().onModal = nullptr;
    EXPECT_EQ(during, ScreenCursor::Default);
    EXPECT_FALSE(overriddenDuring);
    EXPECT_EQ(screenCursor(), before);
    EXPECT_EQ(QApplication::overrideCursor() != nullptr, before == ScreenCursor::HourGlass);
    setScreenCursor(ScreenCursor::Default);
  }
}
