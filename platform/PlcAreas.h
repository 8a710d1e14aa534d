#pragma once

// Memory area codes as the controller's read request carries them. They live here, below both
// the S7 client and the core, since both need them and neither may include the other.
inline constexpr int kAreaInputs = 0x81;
inline constexpr int kAreaOutputs = 0x82;
inline constexpr int kAreaFlags = 0x83;
inline constexpr int kAreaDataBlocks = 0x84;
