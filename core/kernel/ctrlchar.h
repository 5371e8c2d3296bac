// Control characters in a text: what neither a part program line nor a
// line of the files written may carry as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zem {

// True when s[0..n) holds a control character (below 0x20, or 0x7f), a
// tab among them; eight characters at a time, since there seldom is one.
inline bool anyControl(const char* s, std::size_t n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  std::uint64_t any = 0;
  std::size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, s + i, 8);
    const std::uint64_t del = x ^ (kOnes * 0x7f);
    any |= ((x - kOnes * 0x20) & ~x) | ((del - kOnes) & ~del);
  }
  any &= kHigh;
  for (; i < n; ++i) any |= static_cast<unsigned char>(s[i]) < 0x20 || s[i] == 0x7f;
  return any != 0;
}

}  // namespace zem
