/*
 * Shared sampling globals; resetSamplingState clears every channel's Longitud, zeroes the light
 * counter and closes the data file.
 */
#include "channels/SamplingState.h"

PerChannel<uint8_t> Longitud;
int32_t ContadorLed = 0;
DataFile Archivo;

void resetSamplingState() {
  Longitud = {};
  ContadorLed = 0;
  Archivo.close();
}
