#pragma once

#include <cstddef>
#include <string_view>

// Names that match without regard to the case of the letters A to Z only: every other byte must
// be equal, so neither a locale nor Unicode folding (which would let the Kelvin sign stand for
// "k") takes part. Process names, the settings file's section and key names and colour names
// all match by this rule.
constexpr bool equalWithoutAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto upper = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}
