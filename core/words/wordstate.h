// What the word handlers keep for the run beyond the shared records: the
// probe's mode and measuring parameters, and the tool-length switch of
// RETRCT/z. The program-table columns they read are in wordrules.h.
#pragma once

namespace zem {

// Measuring programs of the probe, called with G65.
enum ProbeType : int {
  kProbeNone = 0,      // no type given yet
  kProbeBore = 9814,   // bore or boss
  kProbeSurface = 9821,  // surface point in XY
};
inline constexpr int kProbePosition = 9810;  // protected positioning move

// The probe, set by PROBE statements and read at every point while it is on.
struct ProbeState {
  bool LPROBE = false;   // probing at every point
  int type = kProbeNone; // measuring program
  // Measuring parameters; every PROBE statement resets the first eight.
  double DIAMTR = 0;     // bore or boss diameter
  double TRUEP = 0;      // true-position tolerance
  double IPM = 0;        // feed of the protected approach
  double TOLER = 0;      // size tolerance
  double CLEAR = 0;      // clearance distance above the point
  double PRINT = 0;      // print flag (the point's own value goes out instead)
  double RTRCTO = 0;     // retract distance above the point
  double RAPTO = 0;      // rapid distance above the point
  double APROCH = 0;     // approach offset along the tool vector; kept for the run
  bool pointDone = false;  // a point was probed since the last PROBE statement
  bool refused = false;    // the last point was refused: nothing of it went out
  double feed = 0;       // feed in force at the PROBE statement
};

struct WordState {
  ProbeState probe;
  bool retractTllen = false;  // RETRCT/TLLEN,ON: RETRCT/z takes the tool length off
};

}  // namespace zem
