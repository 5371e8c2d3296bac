// A small, fixed pseudo-random sequence for generated part programs: the
// same programs on every machine and library, so that a failure names a
// program that can be posted again.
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
  std::size_t below(std::size_t n) { return next() % n; }
  template <class T, std::size_t N>
  const T& pick(const T (&a)[N]) {
    return a[below(N)];
  }

 private:
  std::uint32_t s_;
};

}  // namespace zem::test
