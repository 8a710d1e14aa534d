// Starting things on Linux without a shell: the program is looked up on the search path and
// run through the system's elevation prompt (pkexec) where there is one; web addresses go to
// xdg-open, the desktop's own opener. Each start is detached so that nothing waits for it and
// no zombie is left behind.
#include "platform/Launcher.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The first executable regular file called `name` in the folders of the search path; empty
// when there is none. Only absolute folders count: an empty or relative entry would make what
// is started, with administrator rights, depend on the working directory.
std::string findOnPath(std::string_view name) {
  const char* searchPath = std::getenv("PATH");
  if (searchPath == nullptr) return {};
  std::string_view rest(searchPath);
  for (;;) {
    const std::size_t colon = rest.find(':');
    const std::string_view folder = rest.substr(0, colon);
    if (!folder.empty() && folder.front() == '/') {
      std::string candidate(folder);
      if (candidate.back() != '/') candidate += '/';
      candidate += name;
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0) {
        return candidate;
      }
    }
    if (colon == std::string_view::npos) return {};
    rest.remove_prefix(colon + 1);
  }
}

// Runs args[0] with the other arguments, detached: a first child starts the program in a
// second one and ends at once; the program is then adopted by the system, which reaps it. Only
// that short-lived first child is waited for.
void startDetached(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child < 0) return;
  if (child == 0) {
    // Only async-signal-safe calls from here on: the program has other threads.
    const pid_t program = ::fork();
    if (program == 0) {
      ::setsid();
      sigset_t none;
      sigemptyset(&none);
      sigprocmask(SIG_SETMASK, &none, nullptr);
      ::signal(SIGPIPE, SIG_DFL);
      // Nothing of ours beyond the standard streams: not the PLC link, not the display's.
      if (::close_range(3, ~0U, 0) != 0) {
        for (int fd = 3; fd < 65536; ++fd) ::close(fd);
      }
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    ::_exit(program < 0 ? 1 : 0);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

class LinuxLauncher final : public Launcher {
 public:
  void startElevated(const std::string& file, std::uintptr_t) override {
    const std::string program = findOnPath(file);
    if (program.empty()) return;
    const std::string elevation = findOnPath("pkexec");
    if (elevation.empty()) {
      startDetached({program});
    } else {
      startDetached({elevation, program});
    }
  }

  void openUrl(const std::string& url) override {
    const std::string opener = findOnPath("xdg-open");
    if (!opener.empty()) startDetached({opener, url});
  }
};

}  // namespace

Launcher& systemLauncher() {
  static LinuxLauncher instance;
  return instance;
}
