// Block-output columns of the program table, read by the block writer
// (NCOUT, PUTNC, ROUND, NCEDIT) and what follows its choices.
#pragma once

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

}  // namespace zem
