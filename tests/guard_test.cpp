// The event guard, the modal prompts and the Qt behaviours the windows rely on.
#include "core/Errors.h"
#include "forms/ItemList.h"
#include "tests/support/ScriptedPrompts.h"
#include "ui/EventGuard.h"
#include "ui/ScreenCursor.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <optional>

// The throw must end the lambda before `after` is set, and runGuarded must return normally with
// exactly one error text recorded by the scripted prompts: the error's own message.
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
  // Each click throws from the handler, yet the second click still runs it, so `runs` reaches 2
  // and the same error text is recorded twice, once per click.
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
    // Each case starts again from index 1, so an ignored index shows up as an unchanged 1. For
    // example, setting 3 on the three items (indexes 0 to 2) leaves 1.
    list.setItemIndex(1);
    list.setItemIndex(c.set);
    EXPECT_EQ(list.itemIndex(), c.expected) << "set " << c.set;
  }
  // The spy on `activated` must stay at zero across all twelve setItemIndex calls, the ignored
  // ones included.
  EXPECT_EQ(picked.count(), 0) << "code must raise no select event";
}

TEST(CheckBox, ToggledFiresOnCodeChangesOnlyWhenTheStateChanges) {
  QCheckBox box;
  QSignalSpy toggled(&box, &QCheckBox::toggled);
  // The second setChecked(true) changes nothing, so only false to true and true to false count,
  // giving 2.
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
    // The scripted modal hook records the cursor and whether an override cursor is active while
    // the dialog is shown. It then sets the hourglass as the window's own code would.
    scripted().onModal = [&](QDialog&) {
      during = screenCursor();
      overriddenDuring = QApplication::overrideCursor() != nullptr;
      setScreenCursor(ScreenCursor::HourGlass);
    };
    setScreenCursor(before);
    showModal(dialog);
    // The hook captures this iteration's locals by reference, so it is cleared before they go out
    // of scope and before any later modal call could reach them.
    scripted().onModal = nullptr;
    EXPECT_EQ(during, ScreenCursor::Default);
    EXPECT_FALSE(overriddenDuring);
    EXPECT_EQ(screenCursor(), before);
    // The test expects the hourglass, and only the hourglass, to be shown through QApplication's
    // override cursor.
    EXPECT_EQ(QApplication::overrideCursor() != nullptr, before == ScreenCursor::HourGlass);
    // Resetting here lets the next iteration and later tests start from the default cursor.
    setScreenCursor(ScreenCursor::Default);
  }
}

// The scripted prompts must not let a scenario pass that stops asking, or that asks more than
// it answers.
TEST(ScriptedPrompts, FailsForAPromptWithNoAnswerAndForAnAnswerLeftOver) {
  ScriptedPrompts p;
  // With every queue empty, each ask must add a nonfatal failure mentioning "no answer queued" and
  // still give a falsy result: false, no path, and false.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_FALSE(p.askYesNo(QStringLiteral("Atención"), QStringLiteral("?"), false)),
      "no answer queued");
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(p.askSaveFile({}).has_value()), "no answer queued");
  Prompts::ColorDialogState colour;
  EXPECT_NONFATAL_FAILURE(EXPECT_FALSE(p.askColor(colour)), "no answer queued");

  // Only one queue is filled at a time and cleared afterwards, so each checkAllAsked call reports
  // exactly one kind of leftover, with its count.
  p.yesNoAnswers = {true};
  EXPECT_NONFATAL_FAILURE(p.checkAllAsked(), "1 answer(s) to a question left over");
  p.yesNoAnswers.clear();
  p.saveAnswers = {QStringLiteral("/tmp/a.csv"), std::nullopt};
  EXPECT_NONFATAL_FAILURE(p.checkAllAsked(), "2 save dialog answer(s) left over");
  p.saveAnswers.clear();
  p.colorAnswers = {QColor(Qt::red)};
  EXPECT_NONFATAL_FAILURE(p.checkAllAsked(), "1 colour dialog answer(s) left over");
  p.colorAnswers.clear();
}

TEST(ScriptedPrompts, AnswersInOrderAndTheDefaultButtonWhenToldSo) {
  ScriptedPrompts p;
  // A std::nullopt answer stands for pressing the default button, whose value is the last argument
  // of askYesNo.
  p.yesNoAnswers = {true, std::nullopt, false, std::nullopt};
  EXPECT_TRUE(p.askYesNo(QString(), QString(), false));
  EXPECT_FALSE(p.askYesNo(QString(), QString(), false)) << "the default button: No";
  EXPECT_FALSE(p.askYesNo(QString(), QString(), true));
  EXPECT_TRUE(p.askYesNo(QString(), QString(), true)) << "the default button: Yes";
  p.saveAnswers = {std::nullopt, QStringLiteral("/tmp/b.csv")};
  EXPECT_FALSE(p.askSaveFile({}).has_value());
  EXPECT_EQ(p.askSaveFile({}), QStringLiteral("/tmp/b.csv"));
  // All four yes/no answers and both save answers have been used, so this call must report
  // nothing.
  p.checkAllAsked();
}
