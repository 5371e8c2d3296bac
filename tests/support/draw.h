// A small, fixed pseudo-random sequence for the tests that generate part
// programs: the same programs on every machine and library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zem::test {

class Draw {
 public:
  explicit Draw(std::uint32_t seed) : s_(seed * 2654435761u + 1u) {}
  std::uint32_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
  }
  // 0 to n - 1.
  std::size_t below(std::size_t n) { return next() % n; }
  template <class T, std::size_t N>
  const T& pick(const T (&a)[N]) {
    return a[below(N)];
  }
  // A multiple of `step` from lo to hi.
  double grid(double lo, double hi, double step) {
    const auto n = static_cast<std::size_t>((hi - lo) / step + 0.5);
    return lo + step * static_cast<double>(below(n + 1));
  }

 private:
  std::uint32_t s_;
};

}  // namespace zem::test
