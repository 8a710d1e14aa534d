#include "platform/ProcessSetup.h"

// Windows sends no signal for a file-size limit: the write itself fails.
void ignoreFileSizeSignal() {}
