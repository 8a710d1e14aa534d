/*
 * Looks up the shared type and area tables by selector index, giving 0 or nullopt for indexes
 * outside them, and lists their names for the selectors.
 */
#include "core/DataTypes.h"

#include <cstddef>

namespace {

template <std::size_t N>
std::optional<int> areaCode(const std::array<MemoryArea, N>& areas, int index) {
  // The index is checked as an int before the size_t cast, so -1 (nothing selected) gives nullopt
  // instead of wrapping to a huge index.
  if (index < 0 || index >= static_cast<int>(N)) return std::nullopt;
  return areas[static_cast<std::size_t>(index)].code;
}

template <typename Table>
QStringList namesOf(const Table& table) {
  QStringList names;
  names.reserve(static_cast<qsizetype>(table.size()));
  for (const auto& row : table) names.append(QString::fromLatin1(row.name));
  return names;
}

}  // namespace

int ReadLengthOfType(int typeIndex) {
  if (typeIndex < 0 || typeIndex >= static_cast<int>(kDataTypes.size())) return 0;
  return kDataTypes[static_cast<std::size_t>(typeIndex)].bytes;
}

std::optional<int> digitalAreaCode(int index) {
  return areaCode(kDigitalAreas, index);
}

std::optional<int> analogAreaCode(int index) {
  return areaCode(kAnalogAreas, index);
}

int analogReadDataBlock(int areaIndex, int dataBlockBox) {
  return areaIndex == kAnalogAreaDB ? dataBlockBox : 0;
}

QStringList dataTypeNames() {
  return namesOf(kDataTypes);
}
QStringList digitalAreaNames() {
  return namesOf(kDigitalAreas);
}
QStringList analogAreaNames() {
  return namesOf(kAnalogAreas);
}
