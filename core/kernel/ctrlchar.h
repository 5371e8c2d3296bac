// Control characters in a text: what neither a part program line nor a
// line of the files written may carry as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zem {

// True when s[0..n) holds a control character (below 0x20, or 0x7f), a
// tab among them; sixteen characters at a time, since there seldom is one.
// The last sixteen of a text of sixteen or more are looked at once more in
// one piece, instead of its last few one by one.
inline bool anyControl(const char* s, std::size_t n) {
  if (n < 16) {
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) any |= static_cast<unsigned char>(s[i]) < 0x20 || s[i] == 0x7f;
    return any;
  }
  // Sixteen characters side by side; a comparison gives all ones in each
  // lane where it holds.
  using Chars = unsigned char __attribute__((vector_size(16)));
  auto marks = [](const char* at) {
    Chars x;
    std::memcpy(&x, at, 16);
    return (x < 0x20) | (x == 0x7f);
  };
  auto any = marks(s + n - 16);
  for (std::size_t i = 0; i + 16 <= n; i += 16) any |= marks(s + i);
  std::uint64_t half[2];
  std::memcpy(half, &any, 16);
  return (half[0] | half[1]) != 0;
}

}  // namespace zem
