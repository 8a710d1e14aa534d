#pragma once

#include <cstdio>
#include <exception>

// The main of every benchmark: a benchmark that cannot do what it measures throws, and the run
// then says what went wrong and exits non-zero instead of aborting without a word (so the test
// run, which runs every benchmark, fails with the reason).
template <class Run>
int benchMain(const char* name, Run run) {
  try {
    return run();
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", name, e.what());
    return 1;
  }
}
