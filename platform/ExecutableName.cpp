#include "platform/Processes.h"

namespace {

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalWithoutAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

std::string_view bareName(std::string_view entry) {
  const std::size_t separator = entry.find_last_of("\\/:");
  return separator == std::string_view::npos ? entry : entry.substr(separator + 1);
}

}  // namespace

bool sameExecutableName(std::string_view entry, std::string_view name) {
  return equalWithoutAsciiCase(bareName(entry), name) || equalWithoutAsciiCase(entry, name);
}
