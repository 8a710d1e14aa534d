/*
 * Counts the file events of one folder through an inotify descriptor that the constructor opens
 * and the destructor closes. Each public count first drains the kernel's queue into events_
 * without waiting, then tallies the stored events whose mask matches, and optionally only those
 * with a given name. Events pile up until clear(), which drains first so that events already
 * queued are dropped too. If the watch cannot be set up, fd_ stays -1 and every count finds
 * nothing.
 */
#include "tests/support/FolderWatch.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

FolderWatch::FolderWatch(const std::string& folder) {
  // Non-blocking, so that collect's read returns at once when the queue is empty instead of
  // waiting for the next event.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ < 0) return;
  // A watch that cannot be added closes the descriptor, so isValid() reports false.
  if (inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_MODIFY) < 0) {
    close(fd_);
    fd_ = -1;
  }
}

FolderWatch::~FolderWatch() {
  if (fd_ >= 0) close(fd_);
}

void FolderWatch::collect() {
  if (fd_ < 0) return;
  alignas(inotify_event) char buffer[16 * 1024];
  for (;;) {
    const ssize_t got = read(fd_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // EAGAIN: nothing more queued
    for (std::size_t at = 0; at + sizeof(inotify_event) <= static_cast<std::size_t>(got);) {
      inotify_event event{};
      std::memcpy(&event, buffer + at, sizeof event);
      const char* name = buffer + at + sizeof event;
      const std::size_t room = static_cast<std::size_t>(got) - at - sizeof event;
      // A record is a fixed header followed by len bytes of name padded with NULs; the length is
      // clamped to the bytes actually read, and strnlen drops the padding (len 16 for "a.txt"
      // gives 5 characters).
      const std::size_t length = event.len <= room ? event.len : room;
      events_.push_back(Event{event.mask, std::string(name, strnlen(name, length))});
      at += sizeof event + event.len;
    }
  }
}

int FolderWatch::count(uint32_t mask, const std::string* name) {
  collect();
  int n = 0;
  for (const Event& event : events_) {
    // An overflow anywhere in the stored events makes the whole count -1, whatever mask is asked
    // for.
    if ((event.mask & IN_Q_OVERFLOW) != 0) return -1;  // events were lost: no count
    if ((event.mask & mask) != 0 && (name == nullptr || event.name == *name)) ++n;
  }
  return n;
}

int FolderWatch::replaces(const std::string& name) {
  return count(IN_CREATE | IN_MOVED_TO, &name);
}

int FolderWatch::created() {
  return count(IN_CREATE, nullptr);
}

int FolderWatch::modified(const std::string& name) {
  return count(IN_MODIFY, &name);
}

void FolderWatch::clear() {
  collect();
  events_.clear();
}
