/*
 * Starts a watchdog thread at construction that waits on finished_ up to the bound. If the
 * destructor has not set done_ by then, it prints the test and the call and ends the process with
 * _Exit, which skips destructors and gtest's own report.
 */
#include "tests/support/MustFinish.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::string currentTest() {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test == nullptr) return "outside a test";
  return std::string(test->test_suite_name()) + "." + test->name();
}

}  // namespace

MustFinish::MustFinish(std::string call, std::chrono::milliseconds within) {
  watchdog_ = std::thread([this, call = std::move(call), test = currentTest(), within] {
    std::unique_lock lock(mutex_);
    // The predicate covers spurious wakeups and a notify that came before the wait began.
    if (finished_.wait_for(lock, within, [this] { return done_; })) return;
    std::fprintf(stderr, "[  FAILED  ] %s: %s did not finish within %lld ms\n", test.c_str(),
                 call.c_str(), static_cast<long long>(within.count()));
    std::fflush(stderr);
    std::_Exit(EXIT_FAILURE);
  });
}

MustFinish::~MustFinish() {
  {
    const std::lock_guard lock(mutex_);
    done_ = true;
  }
  finished_.notify_one();
  watchdog_.join();
}
