#pragma once

// The file events of one folder, as the kernel reports them (inotify): how often a file was
// replaced, created or written, seen from outside the code that did it. Plain C++, so that
// tests of the Qt-free layers can use it too.
#include <cstdint>
#include <string>
#include <vector>

class FolderWatch {
 public:
  explicit FolderWatch(const std::string& folder);
  ~FolderWatch();
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  bool isValid() const { return fd_ >= 0; }

  // Counts since the watch began or the last clear(); -1 when the kernel dropped events.
  // A new file took `name`, made under it or renamed onto it: one atomic replace (or the first
  // file of that name).
  int replaces(const std::string& name);
  // New entries in the folder, temporary files included.
  int created();
  // Changes of `name`'s content in place (each write or cut of an open file).
  int modified(const std::string& name);
  void clear();

 private:
  // Takes the events the kernel holds; never waits.
  void collect();
  int count(uint32_t mask, const std::string* name);

  struct Event {
    uint32_t mask;
    std::string name;
  };
  int fd_ = -1;
  std::vector<Event> events_;
};
