// Main-loop columns of the program table, read by the main loop, the
// pre-passes, the macro-file calls and the routines that follow the loop's
// choices (the tool axis of a motion statement, the frame of a direction,
// the load point's registers).
#pragma once

#include <span>

#include "core/output/regs.h"

namespace zem {

// The tool axis a FROM or GOTO without i, j, k leaves behind.
enum class MotionAxis {
  Stored,    // the stored tool axis is the statement's (the listing shows it for a GOTO)
  ResetToZ,  // the stored axis becomes (0, 0, 1); the CL tool vector keeps its value
  None,      // the machine has no tool axis: words 5-7 are not read, the stored axis is left
};

// The statement that changes tools, as the pre-passes count and stop at it.
enum class ToolChangeWord {
  Load,    // LOAD/TOOL,n and LOADTL/n (four characters LOAD)
  Turret,  // TURRET with more than one word, not TURRET/QUADRT,q (six characters)
};

// The tool load a CUTTER statement makes in a part program without any
// counted tool change.
enum class ImplicitLoad {
  LoadTool,    // LOAD/TOOL,n with the SET/TOOL,n number
  TurretFace,  // TURRET/FACE,n, n the number of the change
};

// The frame a direction vector (INDIRV, a circle's axis) is turned into.
enum class VectorFrame {
  TableRotation,  // the turned tables' rotation, while the part turns with them
  Tracut,         // the TRACUT matrix, always
};

// A register the load point presets after the configuration is read.
struct LoadPreset {
  RegName reg;
  int index;  // element of LOADPT (0-based)
};
inline constexpr LoadPreset kLoadPresetXYZA[] = {{RN_X1, 0}, {RN_Y1, 1}, {RN_Z1, 2}, {RN_A1, 3}};
inline constexpr LoadPreset kLoadPresetXYZ[] = {{RN_X1, 0}, {RN_Y1, 1}, {RN_Z1, 2}};
// The turning centre's load point: radial first, axial third.
inline constexpr LoadPreset kLoadPresetXZ[] = {{RN_X1, 0}, {RN_Z1, 2}};

// Main loop, pre-passes and macro-file calls.
struct LoopRules {
  bool pprintToDisply = false;   // PPRINT goes to DISPLY while the DISPLY state is on
  bool cutterSetsType = true;    // CUTTER sets the machining type MILL or TURN
  MotionAxis motionAxis = MotionAxis::Stored;  // FROM and GOTO without a tool axis
  bool motionSetsMultax = true;  // every FROM and GOTO sets the multi-axis flag
  VectorFrame vectorFrame = VectorFrame::TableRotation;  // INDIRV and circle axes
  std::span<const LoadPreset> loadPreset = kLoadPresetXYZA;  // registers the load point presets
  int toolListKept = 120;        // characters kept of a tool-list TPRINT text
  int toolListScanned = 120;     // columns in which a TPRINT text's end is looked for
  bool macroListParams = true;   // a CALL/ lists its parameters in the listing
  bool plabelQuoteFix = true;    // a substituted PLABEL text has its apostrophes made double quotes
  bool plabelTrace = false;      // the substitution into a PLABEL text is traced in the listing
  ToolChangeWord toolChangeWord = ToolChangeWord::Load;  // the statement that changes tools
  ImplicitLoad implicitLoad = ImplicitLoad::LoadTool;  // CUTTER's tool load
  // The main-pass FROM (which PPFROM ignores: the pre-pass took the start
  // position) makes its point the last point.
  bool fromSetsLast = false;
};

}  // namespace zem
