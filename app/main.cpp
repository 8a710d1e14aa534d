/*
 * Starts the guarded application and returns its event loop's exit code.
 */
#include "app/EventGuard.h"

int main(int argc, char** argv) {
  GuardedApplication app(argc, argv);
  return GuardedApplication::exec();
}
