/*
 * Holds a test's launcher, if any; otherwise launcher() answers with the system's.
 */
#include "platform/Launcher.h"

namespace {

Launcher* current = nullptr;

}  // namespace

Launcher& launcher() {
  return current ? *current : systemLauncher();
}

void setLauncher(Launcher* l) {
  current = l;
}
