#pragma once

#include <cstdint>

// Ticks between two changes of an activity light, counted over both pages together.
inline constexpr int32_t kLightTicks = 10;

// One tick of the shared light counter: raises it by 1; when that makes it 10, sets it back to 0
// and returns true (the page whose tick this is toggles its light). A counter that is out of
// its 0 to 9 range (never by this program's own steps) still keeps to it: 10 or more toggles
// at once, a negative one counts from 0.
bool countLightTick(int32_t& contadorLed);
