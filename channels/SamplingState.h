#pragma once

#include "core/DataFile.h"
#include "core/PerChannel.h"

#include <cstdint>

// Program-wide sampling state, one of each for the whole run; the pages keep their own.
extern PerChannel<uint8_t> Longitud;  // bytes read for analog channel n: 1, 2 or 4
extern int32_t ContadorLed;           // tick counter of both activity lights
extern DataFile Archivo;              // the one data file of both pages

// Puts all of the state above back to the values it has when the program loads (the data file
// closed). The run never does; tests start each case from there. New program-wide state gets
// its reset here too.
void resetSamplingState();
