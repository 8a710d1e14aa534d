#pragma once

// The address rule of openSocket, apart so it can be checked without connecting.
#include <cstdint>

namespace s7 {

// Four decimal octets of one to three digits joined by dots, each at most 255; leading zeros
// are decimal ("010" is ten). The address in host order, or false.
bool parseDottedQuad(const char* text, uint32_t* address);

}  // namespace s7
