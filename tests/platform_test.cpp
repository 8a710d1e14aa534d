// The platform layer: how executable names compare, the process walk over real processes, and
// the start of a program or a web address through stand-ins found on the search path.
#include "platform/Launcher.h"
#include "platform/Processes.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Descriptors.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/inotify.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

const std::string kBridge = "QuorToPLCSimEs.exe";

TEST(ExecutableName, ComparesTheBareNameThenTheWholeText) {
  struct Case {
    const char* entry;
    bool same;
  };
  const Case cases[] = {
      {"QuorToPLCSimEs.exe", true},
      {"quortoplcsimes.exe", true},  // other letter case
      {"QUORTOPLCSIMES.EXE", true},
      {"C:\\Archivos de programa\\QuorToPLCSim\\QuorToPLCSimEs.exe", true},  // full path
      {"/opt/bridge/QuorToPLCSimEs.exe", true},
      {"C:QuorToPLCSimEs.exe", true},  // drive-relative
      {"Z:\\home\\user/QuorToPLCSimEs.exe", true},
      {"XQuorToPLCSimEs.exe", false},  // one character more before
      {"QuorToPLCSimEs.exeX", false},  // or after
      {"C:\\bin\\XQuorToPLCSimEs.exe", false},
      {"QuorToPLCSimEs.ex", false},
      {"QuorToPLCSimEs", false},
      {"QuorToPLCSimEs.exe\\", false},  // nothing after the last separator
      {"", false},
      {"QuorToPLCSimEs.ex\xC3\xA9", false},  // only a to z ignore case
  };
  for (const Case& c : cases) EXPECT_EQ(sameExecutableName(c.entry, kBridge), c.same) << c.entry;
}

TEST(ExecutableName, OnlyAsciiLettersIgnoreCase) {
  // "é" (C3 A9) and "É" (C3 89) differ; so do "[" and "{", which lie 32 apart like letters.
  EXPECT_FALSE(sameExecutableName("caf\xC3\xA9.exe", "CAF\xC3\x89.EXE"));
  EXPECT_TRUE(sameExecutableName("caf\xC3\xA9.exe", "CAF\xC3\xA9.EXE"));
  EXPECT_FALSE(sameExecutableName("a{b", "A[B"));
  // A name asked for with a folder is found only as the whole text.
  EXPECT_TRUE(sameExecutableName("C:\\x\\a.exe", "c:\\X\\A.EXE"));
  EXPECT_FALSE(sameExecutableName("C:\\y\\a.exe", "C:\\x\\a.exe"));
}

// Real processes started under chosen names; the walk must find them by the command line's
// first word or by the executable link. The name is the test's own, like the bridge's in form,
// so that a bridge running on the machine changes nothing.
const std::string kOwnName = "QuorWalkTest" + std::to_string(::getpid()) + ".exe";

class ProcessWalk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.isValid()); }

  // A copy of the waiting program under `name` in the scratch folder.
  std::string copyAs(const std::string& name) {
    const std::string path = scratch_.path(name);
    std::filesystem::copy_file(kWaitingProgram, path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path;
  }
  std::string linkAs(const std::string& name) {
    const std::string path = scratch_.path(name);
    std::filesystem::create_symlink(std::filesystem::canonical(kWaitingProgram), path);
    return path;
  }

  ScratchFolder scratch_;
};

TEST_F(ProcessWalk, FindsTheBridgeByCommandWordOrExecutableLink) {
  ASSERT_FALSE(ExisteProceso(kOwnName)) << "a process of the test's own name runs already";
  std::string lowerCase = kOwnName;
  for (char& c : lowerCase) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  struct Case {
    const char* how;
    std::string fileName;   // the file started
    std::string firstWord;  // argv[0]; empty: the file's path
    bool copy;              // a copy under the name, else a link to the waiting program
    bool found;
  };
  const Case cases[] = {
      {"copy, started by its path", kOwnName, "", true, true},
      {"copy, other first word (the link names it)", kOwnName, "bridge", true, true},
      {"link (the first word names it)", kOwnName, "", false, true},
      {"Windows path in the first word", "w", "C:\\PLCSim\\" + kOwnName, false, true},
      {"other letter case", lowerCase, "", true, true},
      {"one character more before", "X" + kOwnName, "", true, false},
      {"one character more after", kOwnName + "X", "", true, false},
      {"the name inside a longer first word", "v", kOwnName + ".bak", false, false},
  };
  int folder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each in a folder of its own, so that names differing only in case can stand side by side.
    const std::string sub = "case" + std::to_string(folder++);
    std::filesystem::create_directory(scratch_.path(sub));
    const std::string name = sub + "/" + c.fileName;
    const std::string file = c.copy ? copyAs(name) : linkAs(name);
    ChildProcess child(file, {c.firstWord.empty() ? file : c.firstWord, kWaitSeconds});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(ExisteProceso(kOwnName), c.found);
  }
  EXPECT_FALSE(ExisteProceso(kOwnName)) << "every child has been stopped";
}

TEST_F(ProcessWalk, RepeatedChecksLeaveNoFileDescriptorOpen) {
  const int before = openFileDescriptors();
  for (int i = 0; i < 50; ++i) ASSERT_FALSE(ExisteProceso(kOwnName));
  EXPECT_EQ(openFileDescriptors(), before);
  const std::string file = copyAs(kOwnName);
  ChildProcess child(file, {file, kWaitSeconds});
  ASSERT_TRUE(child.started());
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(ExisteProceso(kOwnName));
  EXPECT_EQ(openFileDescriptors(), before);
}

TEST_F(ProcessWalk, ProcessesThatEndDuringTheWalkAreSkipped) {
  // The program first: a copy made while other processes are being spawned can be held open by
  // one of them for an instant, and then cannot be started ("text file busy").
  const std::string file = copyAs(kOwnName);
  ChildProcess child(file, {file, kWaitSeconds});
  ASSERT_TRUE(child.started());
  // Short-lived processes come and go while the walk reads /proc.
  std::atomic<bool> stop = false;
  std::thread churn([&stop] {
    char name[] = "true";
    char* argv[] = {name, nullptr};
    while (!stop) {
      pid_t quick = 0;
      int status = 0;
      if (::posix_spawn(&quick, "/bin/true", nullptr, nullptr, argv, environ) == 0)
        ::waitpid(quick, &status, 0);
    }
  });
  bool alwaysFound = true;
  for (int i = 0; i < 200 && alwaysFound; ++i) alwaysFound = ExisteProceso(kOwnName);
  stop = true;
  churn.join();
  EXPECT_TRUE(alwaysFound);
}

// How long a stand-in may take to record its start on a loaded machine.
constexpr auto kStandInWithin = std::chrono::seconds(20);

// Stand-ins for the bridge, pkexec and xdg-open on a search path of the test's own. Each writes
// how it was called to a file (and its process id beside it); the bridge then waits until the
// test ends it.
class SystemStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.isValid());
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    bin_ = scratch_.path("bin");
    std::filesystem::create_directory(bin_);
    setSearchPath(bin_);
  }
  void TearDown() override {
    for (const std::string& record : waiting_) endStandIn(record);
    ::setenv("PATH", savedPath_.c_str(), 1);
  }

  void setSearchPath(const std::string& path) { ::setenv("PATH", path.c_str(), 1); }

  // A script `folder`/`name` that writes its own path and arguments, one a line, to `record`.
  void writeStandIn(const std::string& folder, const std::string& name, const std::string& record,
                    bool waits) {
    const std::string path = folder + "/" + name;
    std::ofstream script(path);
    script << "#!/bin/sh\n"
           << "echo $$ > '" << record << ".pid'\n"
           << "{ echo \"$0\"; for a in \"$@\"; do echo \"$a\"; done; } > '" << record << ".tmp'\n"
           << "/bin/mv '" << record << ".tmp' '" << record << "'\n";
    if (waits) {
      // Without the test's output streams, which the test run would wait on.
      script << "exec " << kWaitingProgram << " " << kWaitSeconds
             << " </dev/null >/dev/null 2>&1\n";
      waiting_.push_back(record);
    }
    script.close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  // Ends a waiting stand-in that recorded its start.
  static void endStandIn(const std::string& record) {
    std::ifstream pidFile(record + ".pid");
    pid_t pid = 0;
    if (pidFile >> pid && pid > 0) ::kill(pid, SIGKILL);
  }

  // The lines `record` holds once a stand-in has renamed it into place, as the kernel reports
  // it; empty if it did not come within kStandInWithin.
  static std::vector<std::string> lines(const std::string& record) {
    const std::filesystem::path path(record);
    const int watch = ::inotify_init1(IN_CLOEXEC);
    if (watch < 0 || ::inotify_add_watch(watch, path.parent_path().c_str(), IN_MOVED_TO) < 0) {
      ADD_FAILURE() << "no watch on " << path.parent_path();
    } else {
      // Watched before the first look, so that no rename goes unseen.
      const auto until = std::chrono::steady_clock::now() + kStandInWithin;
      while (!std::filesystem::exists(path)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        pollfd p{watch, POLLIN, 0};
        if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
        alignas(inotify_event) char events[4096];
        if (::read(watch, events, sizeof events) <= 0) break;
      }
    }
    if (watch >= 0) ::close(watch);
    std::vector<std::string> out;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
  }

  // True when this process has no child left, finished or not.
  static bool noChildLeft() {
    int status = 0;
    return ::waitpid(-1, &status, WNOHANG) < 0 && errno == ECHILD;
  }

  ScratchFolder scratch_;
  std::string savedPath_;
  std::string bin_;
  std::vector<std::string> waiting_;  // the records of stand-ins that wait
};

TEST_F(SystemStart, BridgeStartsFromTheSearchPathWithoutWaitingOrZombie) {
  const std::string record = scratch_.path("bridge.txt");
  writeStandIn(bin_, kBridge, record, true);
  systemLauncher().startElevated(kBridge, 0);
  // The call has returned while the bridge still waits.
  EXPECT_EQ(lines(record), std::vector<std::string>({bin_ + "/" + kBridge}))
      << "started by its full path, with no argument";
  std::ifstream pidFile(record + ".pid");
  pid_t pid = 0;
  pidFile >> pid;
  ASSERT_GT(pid, 0);
  EXPECT_EQ(::kill(pid, 0), 0) << "still running after the start returned";
  EXPECT_TRUE(noChildLeft()) << "the bridge is not our child, so it never becomes our zombie";
}

TEST_F(SystemStart, BridgeStartsThroughPkexecWhereThereIsOne) {
  const std::string record = scratch_.path("pkexec.txt");
  writeStandIn(bin_, "pkexec", record, false);
  writeStandIn(bin_, kBridge, scratch_.path("bridge.txt"), true);
  systemLauncher().startElevated(kBridge, 0);
  EXPECT_EQ(lines(record), std::vector<std::string>({bin_ + "/pkexec", bin_ + "/" + kBridge}));
  EXPECT_FALSE(std::filesystem::exists(scratch_.path("bridge.txt")))
      << "the elevation prompt starts it, not we";
  EXPECT_TRUE(noChildLeft());
}

TEST_F(SystemStart, WhatIsNoProgramOnTheSearchPathIsNotStarted) {
  // Stand-ins that would record a start: one in "dir" (reached only by relative entries), one
  // without the right to run in "plain"; "folder" holds a folder of the bridge's name.
  const std::string record = scratch_.path("started.txt");
  for (const char* sub : {"dir", "plain", "folder"})
    std::filesystem::create_directory(scratch_.path(sub));
  writeStandIn(scratch_.path("dir"), kBridge, record, false);
  writeStandIn(scratch_.path("plain"), kBridge, record, false);
  std::filesystem::permissions(
      scratch_.path("plain") + "/" + kBridge,
      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  std::filesystem::create_directory(scratch_.path("folder") + "/" + kBridge);

  struct Case {
    const char* how;
    std::string searchPath;
    const char* workingFolder;
  };
  const Case cases[] = {
      {"not on the search path", bin_, "dir"},
      {"a file without the right to run", scratch_.path("plain"), "dir"},
      {"a folder of that name", scratch_.path("folder"), "dir"},
      {"only in a relative folder", "dir", ""},
      {"only in an empty entry (the working folder)", ":" + bin_, "dir"},
  };
  const auto cwd = std::filesystem::current_path();
  // A started program, once its short-lived parent has ended inside the call, is adopted by us
  // rather than by the system: any start shows as a child when the call returns.
  ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::current_path(scratch_.path(c.workingFolder));
    setSearchPath(c.searchPath);
    systemLauncher().startElevated(kBridge, 0);
    EXPECT_TRUE(noChildLeft());
  }
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
  std::filesystem::current_path(cwd);
  EXPECT_FALSE(std::filesystem::exists(record));
}

TEST_F(SystemStart, OnlineHelpGoesToTheDesktopsOpener) {
  const std::string record = scratch_.path("open.txt");
  writeStandIn(bin_, "xdg-open", record, false);
  systemLauncher().openUrl("https://quenteliston.example.org/ayuda");
  EXPECT_EQ(lines(record), std::vector<std::string>(
                               {bin_ + "/xdg-open", "https://quenteliston.example.org/ayuda"}));
  EXPECT_TRUE(noChildLeft());
  // Without an opener nothing happens and nothing is reported.
  setSearchPath(scratch_.path("nowhere"));
  systemLauncher().openUrl("https://quenteliston.example.org/ayuda");
  EXPECT_TRUE(noChildLeft());
}

// Tests replace the launcher to see what would be started.
TEST(LauncherSeam, InstalledLauncherTakesOverAndTheSystemsComesBack) {
  struct Recording final : Launcher {
    void startElevated(const std::string& file, std::uintptr_t) override { started = file; }
    void openUrl(const std::string& url) override { opened = url; }
    std::string started, opened;
  } recording;
  EXPECT_EQ(&launcher(), &systemLauncher());
  setLauncher(&recording);
  launcher().startElevated(kBridge, 0);
  launcher().openUrl("u");
  EXPECT_EQ(recording.started, kBridge);
  EXPECT_EQ(recording.opened, "u");
  setLauncher(nullptr);
  EXPECT_EQ(&launcher(), &systemLauncher());
}

// Tests replace the running check the same way; without one it is the system's walk.
TEST(ProcessCheckSeam, InstalledCheckTakesOverAndTheWalkComesBack) {
  static std::string askedFor;
  setProcessCheck([](std::string_view name) {
    askedFor = name;
    return true;
  });
  EXPECT_TRUE(processRuns(kOwnName));
  EXPECT_EQ(askedFor, kOwnName);
  setProcessCheck(nullptr);
  EXPECT_FALSE(processRuns(kOwnName));
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.isValid());
  const std::string file = scratch.path(kOwnName);
  std::filesystem::copy_file(kWaitingProgram, file);
  std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  ChildProcess child(file, {file, kWaitSeconds});
  ASSERT_TRUE(child.started());
  EXPECT_TRUE(processRuns(kOwnName));
}

}  // namespace
