// Start values of the shared records that differ between programs, read by
// PPINIT alone.
#pragma once

namespace zem {

struct DefaultValues {
  double fedmin = 1.0;          // smallest feed per minute
  double glocal = 52;           // local-coordinate code GLOCAL
  double gmachc = 53;           // machine-coordinate code GMACHC
  bool leadingZeros = true;     // LLZERO (PUTNC's leading and minus zeros)
  double nturns = 0;            // NTURNS at start
};

}  // namespace zem
