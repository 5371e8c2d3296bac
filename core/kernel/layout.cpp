// The register layout: the column header of the column listing, and as a
// documentation topic (LTRADR) the screen of the standard register groups.

#include "core/kernel/help.h"
#include "core/kernel/kernel.h"

namespace zem {

namespace {

// One field per register group, each starting at the column of its letter;
// a field shared by two letters shows them as "I/R".
constexpr std::string_view kColumnHeader =
    " N----- G--G--G--G-- X+--.---- Y+--.---- Z+--.---- I/R-.---- J/Q-.---- K/P-.---- A/L--.--- F----.-- S----- "
    "T---- D-- H-- M--";
static_assert(kColumnHeader.size() == 124);

// The standard register groups, in block order; the last line is a form
// feed.
// clang-format off
constexpr std::string_view kGroups[] = {
  "REGISTER Group Specifications ",
  "----------------------------------- ",
  "N1   -   Sequence number ",
  "G1   -   Interpolation mode select",
  "G2   -   Plane select ",
  "G3   -   Positioning mode select ",
  "G4   -   Spindle mode select ",
  "G5   -   Feed rate mode select ",
  "G6   -   Units select ",
  "G7   -   Cutter radius compensation",
  "G8   -   Tool length compensation",
  "G9   -   Drill cycle activation",
  "G10  -   Fixture offset",
  "X1   -   Machine X-axis ",
  "Y1   -   Machine Y-axis ",
  "Z1   -   Machine Z-axis ",
  "Z2   -   Cycle activation parameter for depth ",
  "I1   -   Arc center offset parallel to X-axis ",
  "J1   -   Arc center offset parallel to Y-axis ",
  "K1   -   Arc center offset parallel to Z-axis ",
  "R1   -   Cycle reference plane (clearance) select ",
  "Q1   -   Cycle deep & break chip delta parameter",
  "P1   -   Dwell time in seconds or revolutions ",
  "F1   -   Feedrate select IPM ",
  "D1   -   Tool radius compensation register ",
  "H1   -   Tool length compensation register ",
  "S1   -   Spindle select RPM",
  "T1   -   Tool select ",
  "MM   -   Miscellaneous function select ",
  "\f",
};
// clang-format on
static_assert(std::size(kGroups) == 30);
static_assert(kGroups[1].size() == 36);

}  // namespace

void LAYOUT(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kGroups}});
    return;
  }
  r.ch.TXTC.set(kColumnHeader);
}

}  // namespace zem
