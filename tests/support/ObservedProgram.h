#pragma once

// The program itself as a child, with its observer (tests/observed_program.cpp), which reports
// what the run shows one "name=value" a line. The including test program names the observed
// program's path in QUENTELISTON_OBSERVED.
#include "tests/support/ChildProcess.h"

#include <sys/wait.h>

#include <chrono>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

struct ObservedRun {
  std::optional<int> status;  // its wait status; nothing when it did not end in time
  std::string output;         // its standard output and error
  std::vector<std::pair<std::string, std::string>> report;

  bool endedWithZero() const { return status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0; }
  // The values reported under `name`, in their order.
  std::vector<std::string> values(const std::string& name) const {
    std::vector<std::string> found;
    for (const auto& [key, value] : report)
      if (key == name) found.push_back(value);
    return found;
  }
};

// Runs the program until it ends by itself (at most `within`). `environment` is the child's
// whole environment beside the offscreen platform and `folder`, which holds its settings file
// and its output.
inline ObservedRun runObservedProgram(const ScratchFolder& folder,
                                      const std::vector<std::string>& environment,
                                      const ChildOptions& extra = {},
                                      std::chrono::milliseconds within = std::chrono::seconds(20)) {
  ChildOptions options = extra;
  options.environment = environment;
  options.environment.push_back("QT_QPA_PLATFORM=offscreen");
  options.environment.push_back("QUENTELISTON_TEST_FOLDER=" + folder.folder().string());
  options.output = folder.path("report.txt");
  ObservedRun run;
  {
    ChildProcess program(QUENTELISTON_OBSERVED, {QUENTELISTON_OBSERVED}, options);
    run.status = program.endStatus(within);
  }
  run.output = fileContent(options.output);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals != std::string::npos && equals > 0)
      run.report.emplace_back(line.substr(0, equals), line.substr(equals + 1));
  }
  return run;
}
