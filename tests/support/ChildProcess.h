#pragma once

// Test helpers around real processes: a child that runs until the test ends or that the test
// waits for, a scratch folder for programs under chosen names, and the count of the test's own
// open file descriptors.
// Plain C++, so that tests of the Qt-free layers can use them too.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// How a child starts, where it differs from the test's own process.
struct ChildOptions {
  // Its whole environment, "NAME=value" each; empty: the test's.
  std::vector<std::string> environment;
  // A file that takes its standard output and error; empty: the test's.
  std::string output;
  // Signals at their default in the child, whatever the test has set for them.
  std::vector<int> defaultSignals;
};

// A program run with the given first word (argv[0]) and arguments; stopped and reaped when the
// object goes. posix_spawn returns once the program image is in place, so the process shows
// under its name at once.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args,
               const ChildOptions& options = {}) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (const std::string& entry : options.environment)
      envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    if (!options.output.empty()) {
      posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, options.output.c_str(),
                                       O_WRONLY | O_CREAT | O_TRUNC, 0644);
      posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : options.defaultSignals) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    if (::posix_spawn(&pid_, program.c_str(), &files, &attributes, argv.data(),
                      options.environment.empty() ? environ : envp.data()) != 0)
      pid_ = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&files);
  }
  ~ChildProcess() {
    if (pid_ <= 0 || status_) return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Started, and its command line in place: the parent of a spawn resumes before the kernel
  // has set the new program's arguments up, so a walk right after could see none yet.
  bool started() const {
    if (pid_ <= 0) return false;
    const std::string cmdline = "/proc/" + std::to_string(pid_) + "/cmdline";
    for (int i = 0; i < 500; ++i) {
      std::ifstream in(cmdline);
      if (in.get() != std::ifstream::traits_type::eof()) return true;
      ::usleep(10'000);
    }
    return false;
  }
  pid_t pid() const { return pid_; }

  // Its wait status once it has ended by itself, waiting at most `within`; nothing when it
  // did not start or still runs then (it is stopped when the object goes).
  std::optional<int> endStatus(std::chrono::milliseconds within) {
    if (pid_ <= 0) return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + within;
    while (!status_) {
      int status = 0;
      const pid_t ended = ::waitpid(pid_, &status, WNOHANG);
      if (ended == pid_) {
        status_ = status;
      } else if (ended < 0 || std::chrono::steady_clock::now() > until) {
        return std::nullopt;
      } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Everything in the file at `path`; empty when there is none.
inline std::string fileContent(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quenteliston-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool isValid() const { return !path_.empty(); }
  std::string path(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& folder() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A small program that waits as long as it is told ("sleep SECONDS"), long enough for a test.
inline const char* const kWaitingProgram = "/bin/sleep";
inline const char* const kWaitSeconds = "60";
