/*
 * Matches a process entry to an executable name without regard to ASCII letter case, by its last
 * path component or whole.
 */
#include "platform/Processes.h"

#include "platform/AsciiCase.h"

namespace {

std::string_view bareName(std::string_view entry) {
  const std::size_t separator = entry.find_last_of("\\/:");
  return separator == std::string_view::npos ? entry : entry.substr(separator + 1);
}

}  // namespace

bool sameExecutableName(std::string_view entry, std::string_view name) {
  return equalWithoutAsciiCase(bareName(entry), name) || equalWithoutAsciiCase(entry, name);
}
