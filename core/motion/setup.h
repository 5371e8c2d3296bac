// Reference positions and travel limits: the clearance plane and box, the
// start position (FROM), the return home (GOHOME), the travel limits
// (LIMITS) and the chord tolerance of circle linearisation (LINTOL).
#pragma once

namespace zem {

struct Run;

// Which FROM macro the start position runs.
enum class From4 {
  NparamOrMultax,  // FROM4 with a tool axis on the statement or once the program moves in several axes
  Nparam,          // FROM4 only with a tool axis on the statement
  Never,           // always FROM: the machine has no tool axis
};

// The form of CLEARP.
enum class ClearpForm {
  Box,    // a height as written, ON, OFF, or triples of an axis word and two values (the clearance box)
  Plane,  // exactly one word: a height times the unit factor, ON or OFF; another word changes nothing
};

// The axes of LIMITS (a mask of LimitAxis bits) and its listing lines.
enum LimitAxis : unsigned { LX = 1, LY = 2, LZ = 4, LA = 8, LB = 16, LC = 32 };
enum class LimitListing {
  PerAxis,     // a line for each axis as it is set, and one for OFF
  ThreeAfter,  // the X, Y and Z ranges after a statement that ends without error or OFF
  TwoAfter,    // the X and Z ranges after a statement that ends without error or OFF
};

// The forms of ORIGIN, PIVOTZ, ROTATE and MCHTOL.
enum class OriginForm {
  Groups,     // DATUM with three values, FIXTUR once a tool is loaded, the GROUP forms, ADJUST after DATUM or FIXTUR
  ThreeAxis,  // DATUM with three, two or one value, FIXTUR whenever no restart is due, no GROUP forms,
              // ADJUST only as word 4 of a seven-word FIXTUR statement
  Lathe,      // DATUM with three values writing X and Z, FIXTUR m + GMACHC for every m whenever no restart
              // is due, no GROUP forms, ADJUST of X and Z only as word 4 of a seven-word FIXTUR statement
};
enum class PivotzForm {
  ThreeValues,  // PIVOTZ/x,y,z: the centre of rotation to machine zero, as written
  OneScaled,    // PIVOTZ/n: machine zero to the A axis's centre line, times the unit factor
};
enum class RotateForm {
  Tables,  // ROTATE positions the B or C table
  Reject,  // the machine drives no table: every ROTATE is error 7
};
enum class MchtolForm {
  RotaryDecimals,  // MCHTOL/AAXIS|BAXIS|CAXIS,n: decimals of the rotary angles
  AaxisOnly,       // MCHTOL/AAXIS,n: accepted, no angle is rounded
};

// Reference-position columns of the program table (values H / D / T / S).
struct SetupRules {
  bool fromPresetA1 = true;             // FROM presets the A register to 0 for FROM4: yes / yes / no / no
  From4 from4 = From4::NparamOrMultax;  // NparamOrMultax / NparamOrMultax / Nparam / Never
  ClearpForm clearp = ClearpForm::Box;  // Box / Box / Plane / Plane
  unsigned limitAxes = LX | LY | LZ | LB | LC;  // XYZBC / XYZBC / XYZA / XZ
  LimitListing limitListing = LimitListing::PerAxis;  // PerAxis / PerAxis / ThreeAfter / TwoAfter
  OriginForm origin = OriginForm::Groups;              // Groups / Groups / ThreeAxis / Lathe
  PivotzForm pivotz = PivotzForm::ThreeValues;         // ThreeValues / ThreeValues / OneScaled / -
  RotateForm rotate = RotateForm::Tables;              // Tables / Tables / Reject / -
  MchtolForm mchtol = MchtolForm::RotaryDecimals;      // RotaryDecimals / RotaryDecimals / AaxisOnly / -
};

// CLEARP: clearance plane height, clearance switch, clearance box.
void PPCLEA(Run& r);
// FROM: the start position; acts once per run (the first FROM, or the load
// point when the program has none), writing the FROM or FROM4 macro. The
// caller has put the point, in output units, into CUTPT. The machine's
// afterFROM runs after the presets, before the macro.
void PPFROM(Run& r);
// GOHOME: the GOHOME macro, or a reference return of the named axes.
void PPGOHO(Run& r);
// LIMITS: linear and rotary travel limits, the limit check, ADJUST; then,
// when the statement reported no error, the machine's afterLIMITS.
void PPLIMI(Run& r);
// LINTOL: chord tolerance and switch of circle linearisation.
void PPLINT(Run& r);

// Whether the statement is a whole FROM/x,y,z[,i,j,k]: three numbers, and
// when a tool vector follows, all three of its numbers. 0 when it is;
// otherwise the error to report: -5 (words missing) or -2 (a word where a
// number belongs).
int fromFault(const Run& r);
// fromFault, reporting the fault; true when the statement is whole.
bool fromWords(Run& r);

}  // namespace zem
