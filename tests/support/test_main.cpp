#include "app/Startup.h"
#include "tests/support/ScriptedPrompts.h"
#include "ui/EventGuard.h"

#include <gtest/gtest.h>

void installScriptedPrompts(ScriptedPrompts* p);

namespace {

// A fresh set of scripted prompts for every test, every answer asked for by its end. Listeners
// hear a test's end in the reverse order of their appending, so this one, appended after the
// result printer, fails the test before its result is printed.
class PromptsPerTest : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    prompts_ = std::make_unique<ScriptedPrompts>();
    installScriptedPrompts(prompts_.get());
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    prompts_->checkAllAsked();
    installScriptedPrompts(nullptr);
    prompts_.reset();
  }
  std::unique_ptr<ScriptedPrompts> prompts_;
};

}  // namespace

int main(int argc, char** argv) {
  // The windows run in a process set up as the program's own.
  prepareProcess();
  // Widget tests run on Qt's offscreen platform unless the caller chose another.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  GuardedApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new PromptsPerTest);
  return RUN_ALL_TESTS();
}
