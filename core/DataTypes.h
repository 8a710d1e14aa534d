#pragma once

#include <QStringList>
#include <array>
#include <optional>

// The one table of the analog data types and the memory areas of both pages, shared by the
// page selectors, the read-length rule, the reads and the decoder.

struct DataType {
  const char* name;
  int bytes;  // bytes read from the controller, most significant first
};

// In list order: the index is what the type selectors and the settings file hold.
inline constexpr std::array<DataType, 8> kDataTypes = {{
    {"Byte", 1},
    {"DInt", 4},
    {"Int", 2},
    {"Real", 4},
    {"SInt", 1},
    {"UDInt", 4},
    {"UInt", 2},
    {"USInt", 1},
}};

inline constexpr int kTypeByte = 0;
inline constexpr int kTypeDInt = 1;
inline constexpr int kTypeInt = 2;
inline constexpr int kTypeReal = 3;
inline constexpr int kTypeSInt = 4;
inline constexpr int kTypeUDInt = 5;
inline constexpr int kTypeUInt = 6;
inline constexpr int kTypeUSInt = 7;

// The largest read length of any type: the size of a channel's read group.
inline constexpr int kMaxReadLength = 4;

// Bytes read for a data-type index; 0 for an index outside the list.
int ReadLengthOfType(int typeIndex);

// Memory area codes as the controller's read request carries them.
inline constexpr int kAreaInputs = 0x81;
inline constexpr int kAreaOutputs = 0x82;
inline constexpr int kAreaFlags = 0x83;
inline constexpr int kAreaDataBlocks = 0x84;

struct MemoryArea {
  const char* name;
  int code;
};

// The area selector of the digital page, in list order.
inline constexpr std::array<MemoryArea, 3> kDigitalAreas = {{
    {"I", kAreaInputs},
    {"Q", kAreaOutputs},
    {"M", kAreaFlags},
}};

// The area selector of the analog page, in list order.
inline constexpr std::array<MemoryArea, 4> kAnalogAreas = {{
    {"DB", kAreaDataBlocks},
    {"I", kAreaInputs},
    {"Q", kAreaOutputs},
    {"M", kAreaFlags},
}};

inline constexpr int kAnalogAreaDB = 0;

// Area code for a selector index; nullopt (no read this tick) for any index outside the list,
// such as -1 when nothing is selected.
std::optional<int> digitalAreaCode(int index);
std::optional<int> analogAreaCode(int index);

// Data-block number an analog read passes: the data-block box's value for "DB", 0 for the
// other areas whatever the box holds.
int analogReadDataBlock(int areaIndex, int dataBlockBox);

// The selectors' item texts, in list order.
QStringList dataTypeNames();
QStringList digitalAreaNames();
QStringList analogAreaNames();
