// A small, fixed pseudo-random sequence for the tests that generate part
// programs: the same programs on every machine and library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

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

// How many programs a generating test posts: its own count, or for a long
// run by hand the count in ZEM_READBACK_PROGRAMS; ZEM_READBACK_SEED (a
// number) moves every test's seeds to other programs.
inline int programCount(int own) {
  const char* n = std::getenv("ZEM_READBACK_PROGRAMS");
  return n != nullptr && std::atoi(n) > 0 ? std::atoi(n) : own;
}
inline std::uint32_t seedShift() {
  const char* s = std::getenv("ZEM_READBACK_SEED");
  return s != nullptr ? static_cast<std::uint32_t>(std::strtoul(s, nullptr, 10)) * 1000003u : 0u;
}

}  // namespace zem::test
