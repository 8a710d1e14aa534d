#pragma once

// The process's own descriptor table, as /proc shows it: to see that a socket was closed, by its
// name rather than by its number, which the system hands out again at once.
#include <filesystem>
#include <string>
#include <system_error>

// What the descriptor table shows for `fd` ("socket:[inode]"); empty when closed.
inline std::string descriptorTarget(int fd) {
  std::error_code error;
  const auto target = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
  return error ? std::string() : target.string();
}

// Whether any open descriptor of the process is `target`.
inline bool descriptorOpen(const std::string& target) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string() == target) return true;
  }
  return false;
}

// The file descriptors this process has open now.
inline int openFileDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    ++count;
  return count;
}

// How many sockets the process has open: the links' own descriptors, apart from those that Qt's
// threads open when they start.
inline int openSockets() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(entry.path(), error).string().starts_with("socket:")) ++count;
  }
  return count;
}
