// "&PLCSim" and "Ayuda &online": the bridge's running check against real processes, and what
// would be started, seen through a launcher of the test's own.
#include "app/U_Principal.h"
#include "platform/Launcher.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsFolder.h"

#include <gtest/gtest.h>
#include <QAction>

namespace {

struct RecordingLauncher final : Launcher {
  struct Start {
    std::string file;
    std::uintptr_t owner;
  };
  void startElevated(const std::string& file, std::uintptr_t owner) override {
    starts.push_back({file, owner});
  }
  void openUrl(const std::string& url) override { urls.push_back(url); }

  std::vector<Start> starts;
  std::vector<std::string> urls;
};

class BridgeMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(scratch_.isValid());
    setLauncher(&launcher_);
  }
  void TearDown() override { setLauncher(nullptr); }

  SettingsFolder folder_;
  ScratchFolder scratch_;
  RecordingLauncher launcher_;
  TFrm_Principal f;
};

TEST_F(BridgeMenus, PLCSimStartsTheBridgeElevatedWhenItDoesNotRun) {
  f.Mnu_PLCSim->trigger();
  ASSERT_EQ(launcher_.starts.size(), 1u);
  EXPECT_EQ(launcher_.starts[0].file, "QuorToPLCSimEs.exe") << "the bare file name";
  EXPECT_EQ(launcher_.starts[0].owner, static_cast<std::uintptr_t>(f.winId()))
      << "the main window owns the elevation prompt";
  EXPECT_TRUE(scripted().messages().isEmpty()) << "nothing is reported";
  // Nothing carries over: the next click tries again.
  f.Mnu_PLCSim->trigger();
  EXPECT_EQ(launcher_.starts.size(), 2u);
  EXPECT_TRUE(launcher_.urls.empty());
}

TEST_F(BridgeMenus, PLCSimOnlySaysSoWhileTheBridgeRuns) {
  // A process under the bridge's name in other letter case, as a Windows path.
  ChildProcess bridge(kWaitingProgram, {"C:\\PLCSim\\quortoplcsimes.EXE", kWaitSeconds});
  ASSERT_TRUE(bridge.started());
  const int before = openFileDescriptors();
  for (int click = 0; click < 5; ++click) f.Mnu_PLCSim->trigger();
  EXPECT_EQ(scripted().messages(),
            QStringList(5, QStringLiteral("Ya se está ejecutando QuorToPLCSim")));
  EXPECT_TRUE(launcher_.starts.empty()) << "nothing is started";
  EXPECT_EQ(openFileDescriptors(), before) << "the checks leave nothing open";
}

TEST_F(BridgeMenus, OnlineHelpOpensTheProjectsAddress) {
  f.Mnu_Online->trigger();
  EXPECT_EQ(launcher_.urls, std::vector<std::string>({"https://quenteliston.example.org/ayuda"}));
  EXPECT_TRUE(launcher_.starts.empty());
  EXPECT_TRUE(scripted().messages().isEmpty());
  EXPECT_TRUE(scripted().errors().isEmpty());
}

}  // namespace
