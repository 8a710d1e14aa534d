#include "platform/ProcessSetup.h"

#include <csignal>

// Ignoring SIGXFSZ makes an oversized write fail with EFBIG instead of ending the process.
void ignoreFileSizeSignal() {
  std::signal(SIGXFSZ, SIG_IGN);
}
