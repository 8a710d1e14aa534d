/*
 * Routes process checks to a test's function when one is installed, else to ExisteProceso.
 */
#include "platform/Processes.h"

namespace {

ProcessCheck current = nullptr;

}  // namespace

bool processRuns(std::string_view name) {
  return current ? current(name) : ExisteProceso(name);
}

void setProcessCheck(ProcessCheck check) {
  current = check;
}
