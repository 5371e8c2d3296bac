// Block-output columns of the program table, read by the block writer
// (NCOUT, PUTNC, ROUND, NCEDIT) and what follows its choices.
#pragma once

#include "core/output/output.h"

namespace zem {

// What ROUND adds to a value before it rounds it to n decimals.
enum class RoundBias {
  None,         // nothing
  Fixed,        // 1.0E-5 (the single-precision constant)
  NextDecimal,  // 10 to the power -(n+1)
};

struct OutputRules {
  RoundBias roundBias = RoundBias::None;  // ROUND's nudge
  int putncDecimals = 6;                  // most decimals PUTNC writes
  bool keepTrailingBlank = false;         // the NC line keeps the block's trailing blank when no text follows
  bool tildeOutOfModalPass = false;       // "~" registers take no part in NCOUT's modal pass
  bool timeLinesF10 = false;              // listing time lines with both times F10.3
  bool editBlock = true;                  // NCEDIT turns "_" into blanks and "'" into double quotes
  bool keepZero = false;                  // PUTNC keeps the zero before the point of a value below 1 in every style
  int commentMax = 72;                    // characters of a comment behind a block
};

namespace rounding {

// What a program adds to a value before it rounds it to n decimals.
inline double nudge(RoundBias bias, int n) {
  switch (bias) {
    case RoundBias::None: return 0.0;
    case RoundBias::Fixed: return static_cast<double>(1.0e-5f);
    case RoundBias::NextDecimal:
      return static_cast<unsigned>(n) <= 21u ? kTenthPowers[static_cast<std::size_t>(n + 1)] : tenTo(-(n + 1));
  }
  return 0.0;
}

}  // namespace rounding

// ROUND with the nudge of a program row's choice, for a caller that rounds
// many values of one run.
inline void ROUND(RoundBias bias, double& v, int n) { rounding::by(v, n, rounding::nudge(bias, n)); }

}  // namespace zem
