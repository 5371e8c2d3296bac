// Control characters in a text: what neither a part program line nor a
// line of the files written may carry as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zem {

// True when s[0..n) holds a control character (below 0x20, or 0x7f), a
// tab among them; eight characters at a time, since there seldom is one.
// The last eight of a text of eight or more are looked at once more in
// one piece, instead of its last few one by one.
inline bool anyControl(const char* s, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  // The high bit of each byte of x that is below 0x20 or is 0x7f (and,
  // past such a byte, perhaps of the next ones: enough to say there is one).
  auto marks = [](std::uint64_t x) {
    const std::uint64_t del = x ^ (kOnes * 0x7f);
    return ((x - kOnes * 0x20) & ~x) | ((del - kOnes) & ~del);
  };
  if (n < 8) {
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(s[i]) < 0x20 || s[i] == 0x7f;
    return any;
  }
  std::uint64_t any = 0, x;
  for (std::size_t i = 0; i + 8 <= n; i += 8) {
    std::memcpy(&x, s + i, 8);
    any |= marks(x);
  }
  std::memcpy(&x, s + n - 8, 8);
  any |= marks(x);
  return (any & kHigh) != 0;
}

}  // namespace zem
