// Reference-position columns of the program table, read by the handlers of
// FROM, CLEARP, LIMITS, ORIGIN, PIVOTZ, ROTATE and MCHTOL and by the
// routines that follow what those set.
#pragma once

namespace zem {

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

struct SetupRules {
  bool fromPresetA1 = true;             // FROM presets the A register to 0 for FROM4
  From4 from4 = From4::NparamOrMultax;  // the FROM macro of the start position
  ClearpForm clearp = ClearpForm::Box;  // the form of CLEARP
  unsigned limitAxes = LX | LY | LZ | LB | LC;  // the axes LIMITS takes (LimitAxis bits)
  LimitListing limitListing = LimitListing::PerAxis;  // the listing lines of LIMITS
  OriginForm origin = OriginForm::Groups;              // the forms of ORIGIN
  PivotzForm pivotz = PivotzForm::ThreeValues;         // the form of PIVOTZ
  RotateForm rotate = RotateForm::Tables;              // what ROTATE does
  MchtolForm mchtol = MchtolForm::RotaryDecimals;      // the form of MCHTOL
};

}  // namespace zem
