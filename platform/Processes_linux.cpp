// The running processes, from /proc. The kernel's short process name (comm) is cut at 15
// characters and the bridge's name has 18, so each process is known by two longer names: the
// first word of its command line (a program run under a Windows compatibility layer shows its
// Windows path there) and the target of its executable link.
#include "platform/FileDescriptor_linux.h"
#include "platform/Processes.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <optional>
#include <string>

namespace {

// A command-line word longer than a path can be is not an executable's name.
constexpr std::size_t kMaxName = PATH_MAX;

class Directory {
 public:
  explicit Directory(const char* path) : dir_(::opendir(path)) {}
  ~Directory() {
    if (dir_) ::closedir(dir_);
  }
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

bool isProcessId(const char* name) {
  if (*name == '\0') return false;
  for (; *name != '\0'; ++name) {
    if (*name < '0' || *name > '9') return false;
  }
  return true;
}

// The first NUL-terminated word of the process's command line; nothing when the process has
// gone, its command line cannot be read or is empty (kernel threads), or the word is too long.
std::optional<std::string> commandWord(const std::string& folder) {
  const FileDescriptor fd(::open((folder + "/cmdline").c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return std::nullopt;
  std::string word;
  std::array<char, 512> chunk{};
  while (word.size() <= kMaxName) {
    const ssize_t got = ::read(fd.get(), chunk.data(), chunk.size());
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    const std::string_view part(chunk.data(), static_cast<std::size_t>(got));
    const std::size_t end = part.find('\0');
    word.append(part.substr(0, end));
    if (end != std::string_view::npos) break;
  }
  if (word.empty() || word.size() > kMaxName) return std::nullopt;
  return word;
}

// The target of the process's executable link; nothing when it cannot be read (the process
// has gone, belongs to someone else or is a kernel thread).
std::optional<std::string> executableLink(const std::string& folder) {
  std::array<char, kMaxName> target{};
  const ssize_t got = ::readlink((folder + "/exe").c_str(), target.data(), target.size());
  if (got <= 0 || static_cast<std::size_t>(got) >= target.size()) return std::nullopt;
  return std::string(target.data(), static_cast<std::size_t>(got));
}

}  // namespace

bool ExisteProceso(std::string_view name) {
  const Directory proc("/proc");
  if (!proc.get()) return false;
  while (const dirent* entry = ::readdir(proc.get())) {
    if (!isProcessId(entry->d_name)) continue;
    const std::string folder = std::string("/proc/") + entry->d_name;
    const std::optional<std::string> word = commandWord(folder);
    if (word && sameExecutableName(*word, name)) return true;
    const std::optional<std::string> link = executableLink(folder);
    if (link && sameExecutableName(*link, name)) return true;
  }
  return false;
}
