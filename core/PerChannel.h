#pragma once

#include <array>
#include <cassert>
#include <cstddef>

// The channels of a page, numbered 1 to kChannels.
inline constexpr int kChannels = 8;

// Eight of something, one per channel, reached by the channel number 1 to 8 as the windows
// name them: Chk_Canal(3) is the check box the window calls Chk_Canal3.
template <class T>
class PerChannel {
 public:
  T& operator()(int n) {
    assert(n >= 1 && n <= kChannels);
    return items_[static_cast<std::size_t>(n - 1)];
  }
  const T& operator()(int n) const {
    assert(n >= 1 && n <= kChannels);
    return items_[static_cast<std::size_t>(n - 1)];
  }

  bool operator==(const PerChannel&) const = default;

  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 private:
  std::array<T, kChannels> items_{};
};
