#include "core/ActivityLight.h"

bool countLightTick(int32_t& contadorLed) {
  if (contadorLed < 0) contadorLed = 0;
  if (contadorLed >= kLightTicks - 1) {  // raising it would reach 10 (or pass it)
    contadorLed = 0;
    return true;
  }
  ++contadorLed;
  return false;
}
