#pragma once

// Test helpers around real processes: a child that runs until the test ends, a scratch folder
// for programs under chosen names, and the count of the test's own open file descriptors.
// Plain C++, so that tests of the Qt-free layers can use them too.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

// A program run with the given first word (argv[0]) and arguments; stopped and reaped when the
// object goes. posix_spawn returns once the program image is in place, so the process shows
// under its name at once.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    if (::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
      pid_ = -1;
  }
  ~ChildProcess() {
    if (pid_ <= 0) return;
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

 private:
  pid_t pid_ = -1;
};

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

// The file descriptors this process has open now.
inline int openFileDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// A small program that waits as long as it is told ("sleep SECONDS"), long enough for a test.
inline const char* const kWaitingProgram = "/bin/sleep";
inline const char* const kWaitSeconds = "60";
