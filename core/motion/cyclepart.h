// What the CYCLE statement (cycle.cpp) and the points of a cycle
// (cyclept.cpp) share: the helical cycles' codes and limits, the lines of
// the CYCLE macro and the cancel block.
#pragma once

namespace zem {

struct Run;

// Single-precision constants, as doubles.
inline constexpr double kClockwise = 1.0010000467300415;  // CYHDIR above it: clockwise arcs (1.001)

inline constexpr double kMillCode = 999.0;    // helical hole milling
inline constexpr double kThreadCode = 998.0;  // helical thread milling

// Blocks one helical hole may take: more than a sequence number can count
// is no hole a machine is asked to cut, and must not keep the run busy.
inline constexpr double kMaxHelixBlocks = 9999.0;

// Interprets line n of the CYCLE macro: it marks the registers it names.
void macroLine(Run& r, int n);

// Turns of a THREAD hole into `n`; false when they do not fit in a hole's
// blocks.
bool threadFits(const Run& r, double& n);

// The cancel block through line 4 of the CYCLE macro.
void cancelBlock(Run& r);

// The first point of an armed cycle (PPCYCL's case 2).
void cycleFirstPoint(Run& r);

}  // namespace zem
