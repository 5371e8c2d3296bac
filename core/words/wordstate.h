// What the word handlers keep for the run beyond the shared records: the
// probe's mode and measuring parameters, and the tool-length switch of
// RETRCT/z.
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
  double feed = 0;       // feed in force at the PROBE statement
};

// Word-handler columns of the program table (values H / D / T / S).
struct WordRules {
  int toolRows = 500;           // rows of the tool table: 500 / 500 / 32 / 32
  int tprintLen = 120;          // characters of the stored TPRINT text: 120 / 120 / 72 / 120
  bool spindleLock = false;     // SPINDL/LOCK orients the spindle: no / no / yes / no
  bool prgend4 = true;          // END after motion ends through PRGEND4: yes / yes / yes / no
  bool footerFixed = false;     // machining-time footer in F10.2 instead of G9.3: no / no / yes / yes
  bool cutcomToolNo = false;    // CUTCOM offset from the tool in the spindle, not from register T1: no / yes / no / no
  bool probeSavedFeed = false;  // the probe retracts at the feed of its PROBE statement, not at rapid: no / no / yes / -
};

struct WordState {
  ProbeState probe;
  bool retractTllen = false;  // RETRCT/TLLEN,ON: RETRCT/z takes the tool length off
};

}  // namespace zem
