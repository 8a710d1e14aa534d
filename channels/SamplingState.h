#pragma once

#include "core/DataFile.h"

#include <cstdint>

// What both sampling pages share: the one data file and the tick counter of both activity
// lights. The main window owns it and hands it to both pages.
struct SamplingState {
  DataFile dataFile;
  int32_t lightCounter = 0;
};
