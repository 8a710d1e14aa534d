// "&PLCSim" and "Ayuda &online": the bridge's running check against real processes under a
// name of the test's own, so that a bridge running on the machine does not count, and what
// would be started, seen through a launcher of the test's own.
#include "app/U_Principal.h"
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Descriptors.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/SettingsFolder.h"

#include <gtest/gtest.h>
#include <QAction>
#include <cctype>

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

// The bridge's stand-in: a name no other process has.
const std::string kStandIn = "QuorStandIn" + std::to_string(::getpid()) + ".exe";
std::vector<std::string> asked;

// The system's own walk, for the stand-in wherever the program asks for the bridge.
bool standInRuns(std::string_view name) {
  asked.emplace_back(name);
  return ExisteProceso(name == "QuorToPLCSimEs.exe" ? std::string_view(kStandIn) : name);
}

class BridgeMenus : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    ASSERT_TRUE(scratch_.isValid());
    setLauncher(&launcher_);
    asked.clear();
    setProcessCheck(standInRuns);
  }
  void TearDown() override {
    setProcessCheck(nullptr);
    setLauncher(nullptr);
  }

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
  EXPECT_EQ(asked, std::vector<std::string>({"QuorToPLCSimEs.exe"})) << "checked by its name";
  // Nothing carries over: the next click tries again.
  f.Mnu_PLCSim->trigger();
  EXPECT_EQ(launcher_.starts.size(), 2u);
  EXPECT_TRUE(launcher_.urls.empty());
}

TEST_F(BridgeMenus, PLCSimOnlySaysSoWhileTheBridgeRuns) {
  // A process under the stand-in's name in other letter case, as a Windows path.
  std::string name = kStandIn;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ChildProcess bridge(kWaitingProgram, {"C:\\PLCSim\\" + name, kWaitSeconds});
  ASSERT_TRUE(bridge.started());
  const int before = openFileDescriptors();
  for (int click = 0; click < 5; ++click) f.Mnu_PLCSim->trigger();
  EXPECT_EQ(scripted().messages(),
            QStringList(5, QStringLiteral("Ya se está ejecutando QuorToPLCSim")));
  EXPECT_TRUE(launcher_.starts.empty()) << "nothing is started";
  EXPECT_EQ(asked, std::vector<std::string>(5, "QuorToPLCSimEs.exe"));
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
