#pragma once

// Bounds for the calls a test needs to finish. A call still running when its bound is up ends
// the test program at once, naming the test and the call, so a hang fails in seconds instead of
// stalling the run until ctest's own time-out. (A future cannot do it: std::async's future joins
// in its destructor, and a detached call would go on using the test's objects.)
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

// Well under ctest's time-out of a test program, well over any call that keeps its own bound
// (the longest, a connect to an unreachable host, gives up after 5 s).
inline constexpr std::chrono::milliseconds kMustFinishWithin{20'000};

// Watches the scope it lives in, from a thread of its own.
class MustFinish {
 public:
  explicit MustFinish(std::string call, std::chrono::milliseconds within = kMustFinishWithin);
  ~MustFinish();
  MustFinish(const MustFinish&) = delete;
  MustFinish& operator=(const MustFinish&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread watchdog_;
};

// Runs fn on this thread under a MustFinish named `call`, and returns its result.
template <typename F>
auto mustFinish(const char* call, F&& fn) {
  const MustFinish bound(call);
  return fn();
}
