#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "core/output/control.h"
#include "core/output/output.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

// A milling control's table: the return level, motion, plane, positioning
// and feed mode, compensation, units, machine coordinates and preset, and
// the cycle's code each in a G register of their own, then the words.
constexpr test::RegDef kTable[] = {
    {RN_N1, "N", 410, false, 0, 9999},   {RN_G10, "G", 210, false, 0, 99},
    {RN_G0, "G", 210, true, 0, 99},      {RN_G9, "G", 210, true, 0, 99},
    {RN_G1, "G", 210, true, 0, 99},      {RN_G2, "G", 210, true, 0, 99},
    {RN_G3, "G", 210, true, 0, 99},      {RN_G5, "G", 210, true, 0, 99},
    {RN_G6, "G", 210, true, 0, 99},      {RN_G7, "G", 210, true, 0, 99},
    {RN_X1, "X", 434, true, -9999, 9999}, {RN_Y1, "Y", 434, true, -9999, 9999},
    {RN_Z1, "Z", 434, true, -9999, 9999}, {RN_Z2, "Z", 434, false, -9999, 9999},
    {RN_R1, "R", 434, false, -9999, 9999}, {RN_I1, "I", 434, false, -9999, 9999},
    {RN_K1, "K", 434, false, -9999, 9999}, {RN_D1, "D", 210, false, 0, 99},
    {RN_F1, "F", 434, true, 0, 9999},
};

// What the record should hold after a block (kUnset: nothing said; kStale:
// out of the program's frame).
struct Holds {
  double distance, motion;
  bool cycle;
  double initialZ, rPlane;
  double x, z;
  double plane, feedMode, radius, units;
};

struct Step {
  std::vector<std::pair<RegName, double>> words;
  bool incremental;  // MODE/INCR: positions go out as increments
  const char* nc;    // the block as written
  Holds holds;
};

constexpr double U = kUnset, S = kStale;

// A program's blocks: a rapid, a feed move in inverse time, a cycle with
// its holes (in G91 one), its cancel, the machine's Z zero, an arc in ZX,
// compensation in XY, a change of units and a preset.
const Step kProgram[] = {
    {{{RN_G1, 0}, {RN_G2, 17}, {RN_G3, 90}, {RN_X1, 0}, {RN_Y1, 0}, {RN_Z1, 50}},
     false,
     "N1 G0 G17 G90 X0. Y0. Z50.",
     {90, 0, false, U, U, 0, 50, 17, U, U, U}},
    {{{RN_G1, 1}, {RN_G3, 93}, {RN_X1, 10}, {RN_F1, 5}},
     false,
     "N2 G1 G93 X10. F5.",
     {90, 1, false, U, U, 10, 50, 17, 93, U, U}},
    {{{RN_G0, 99}, {RN_G9, 81}, {RN_G3, 94}, {RN_X1, 10}, {RN_Y1, 10}, {RN_Z2, -10}, {RN_R1, 2}, {RN_F1, 100}},
     false,
     "N3 G99 G81 G94 Y10. Z-10. R2. F100.",
     {90, 81, true, 50, 2, 10, 2, 17, 94, U, U}},
    // A hole needs no code of its own: the cycle is in force.
    {{{RN_X1, 20}},
     false,
     "N4 X20.",
     {90, 81, true, 50, 2, 20, 2, 17, 94, U, U}},
    // In G91 R counts from the cycle's initial level.
    {{{RN_G0, 98}, {RN_G3, 91}, {RN_X1, 30}, {RN_Z2, -12}, {RN_R1, -45}},
     true,
     "N5 G98 G91 X10. Z-12. R-45.",
     {91, 81, true, 50, 5, 30, 50, 17, 94, U, U}},
    {{{RN_G1, 80}}, true, "N6 G80", {91, 80, false, 50, 5, 30, 50, 17, 94, U, U}},
    // The machine's Z zero: Z is out of the program's frame.
    {{{RN_G10, 53}, {RN_G3, 90}, {RN_Z1, 0}},
     false,
     "N7 G53 G90 Z0.",
     {90, 80, false, 50, 5, 30, S, 17, 94, U, U}},
    {{{RN_G1, 1}, {RN_X1, 40}, {RN_Z1, 10}},
     false,
     "N8 G1 X40. Z10.",
     {90, 1, false, 50, 5, 40, 10, 17, 94, U, U}},
    {{{RN_G1, 2}, {RN_G2, 18}, {RN_X1, 50}, {RN_Z1, 20}, {RN_I1, 0}, {RN_K1, 10}},
     false,
     "N9 G2 G18 X50. Z20. I0. K10.",
     {90, 2, false, 50, 5, 50, 20, 18, 94, U, U}},
    {{{RN_G1, 1}, {RN_G2, 17}, {RN_G5, 41}, {RN_Y1, 20}, {RN_D1, 1}},
     false,
     "N10 G1 G17 G41 Y20. D1",
     {90, 1, false, 50, 5, 50, 20, 17, 94, 41, U}},
    {{{RN_G6, 20}}, false, "N11 G20", {90, 1, false, 50, 5, 50, 20, 17, 94, 41, 20}},
    // A preset: the axes stand at its words.
    {{{RN_G10, 92}, {RN_X1, 0}, {RN_Z1, 0}},
     false,
     "N12 G92 X0. Z0.",
     {90, 1, false, 50, 5, 0, 0, 17, 94, 41, 20}},
};

std::string differences(const ControlHeld& h, const Holds& e) {
  std::string d;
  auto same = [&](const char* what, double got, double want) {
    if (got != want) d += std::string(" ") + what + " " + std::to_string(got) + " not " + std::to_string(want);
  };
  same("distance", h.distance, e.distance);
  same("motion", h.motion, e.motion);
  if (h.cycle != e.cycle) d += e.cycle ? " no cycle" : " a cycle";
  same("initialZ", h.initialZ, e.initialZ);
  same("rPlane", h.rPlane, e.rPlane);
  same("x", h.at[0], e.x);
  same("z", h.at[2], e.z);
  same("plane", h.plane, e.plane);
  same("feedMode", h.feedMode, e.feedMode);
  same("radius", h.radiusComp, e.radius);
  same("units", h.units, e.units);
  return d;
}

// The record after each block of a written program is what the control
// holds after reading it.
TEST(Control, FollowsTheBlocksAsWritten) {
  TestRun t;
  zem::Run& r = t.r;
  test::registerTable(r, kTable);
  r.gm.GINCH = 20;
  r.gm.GMETRC = 21;
  t.openNc();
  r.is.LSTMOD = 0;
  std::vector<std::string> want;
  int n = 0;
  for (const Step& s : kProgram) {
    ++n;
    r.fl.LINCR = s.incremental;
    r.op.POSOUT = {r.reg.value(RN_X1), r.reg.value(RN_Y1), r.reg.value(RN_Z1), 0, 0, 0};
    for (const auto& [reg, v] : s.words) r.reg.set(reg, v);
    NCOUT(r);
    EXPECT_EQ(differences(r.control, s.holds), "") << "after block " << n;
    want.emplace_back(s.nc);
  }
  EXPECT_EQ(t.nc(), want);
}

// A block that is not written leaves the record as it was.
TEST(Control, ABlockNotWrittenChangesNothing) {
  TestRun t;
  zem::Run& r = t.r;
  test::registerTable(r, kTable);
  t.openNc();
  r.is.LSTMOD = 0;
  r.fl.LPCOFF = true;
  r.reg.set(RN_G9, 81);
  r.reg.set(RN_G3, 91);
  r.reg.set(RN_X1, 5);
  NCOUT(r);
  EXPECT_EQ(differences(r.control, {U, U, false, U, U, U, U, U, U, U, U}), "");
}

// What a block must state, by what the control holds and what it means.
struct Question {
  const char* name;
  std::vector<std::pair<RegName, double>> held;  // the words of the block written before
  Intent intent;
  bool cancelCycle, perMinute;
  double plane;
  bool absolute;
  // Where the program has Z at the next statement, if not at its last word
  // (a retract sequence that moved no axis, the program's Z at its load
  // point).
  double programZ = U;
  // The format the axes' words are written in (their last digit the
  // decimals), when not the table's four decimals.
  int axisFormat = 0;
};

const Question kQuestions[] = {
    {"AMoveUnderACycle", {{RN_G9, 81}, {RN_Z2, -1}, {RN_R1, 2}}, {Meant::Move}, true, false, U, false},
    {"ARetractUnderACycle", {{RN_G9, 81}, {RN_Z2, -1}, {RN_R1, 2}}, {Meant::Retract}, true, false, U, false},
    {"AHoleUnderACycle", {{RN_G9, 81}, {RN_Z2, -1}, {RN_R1, 2}}, {Meant::Hole}, false, false, U, false},
    {"AHoleInInverseTime", {{RN_G3, 93}, {RN_G1, 1}, {RN_X1, 1}}, {Meant::Hole}, false, true, U, false},
    {"AHoleAfterAZxArc", {{RN_G2, 18}, {RN_G1, 2}, {RN_X1, 1}}, {Meant::Hole}, false, false, 17, false},
    {"ContourAfterAZxArc", {{RN_G2, 18}, {RN_G1, 2}, {RN_X1, 1}}, {Meant::Contour, 17}, false, false, 17, false},
    {"ContourInItsPlane", {{RN_G2, 17}, {RN_G1, 2}, {RN_X1, 1}}, {Meant::Contour, 17}, false, false, U, false},
    {"ContourBeforeAnyPlane", {{RN_G1, 1}, {RN_X1, 1}}, {Meant::Contour, 17}, false, false, U, false},
    {"AMoveAfterMachineZero", {{RN_G10, 53}, {RN_Z1, 0}}, {Meant::Move}, false, false, U, true},
    {"AMoveAfterAReturnHome", {{RN_G10, 28}, {RN_X1, 0}}, {Meant::Move}, false, false, U, true},
    {"AMoveAfterAPreset", {{RN_G10, 92}, {RN_X1, 0}}, {Meant::Move}, false, false, U, false},
    {"AMoveWhereTheProgramHasZElsewhere", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, true, 10},
    {"AMoveWhereTheProgramHasZThere", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, false, 1.00004},
    // The program's place and the control's are one place within the
    // rounding of the axis's word, and apart by any more: a few units of its
    // last decimal, in inches or millimetres alike.
    {"InchesAFewTenThousandthsOff", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, true, 1.0005, 434},
    {"InchesHalfAThousandthOff", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, true, 1.005, 434},
    {"InchesWithinTheRounding", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, false, 0.99995, 434},
    {"MillimetresAFewThousandthsOff", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, true, 1.005, 433},
    {"MillimetresWithinTheRounding", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, false, 1.0015, 433},
    {"HundredthsWithinTheRounding", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, false, 1.015, 432},
    {"HundredthsAFewOff", {{RN_G1, 0}, {RN_Z1, 1}}, {Meant::Move}, false, false, U, true, 1.03, 432},
    {"AHoleWhereTheProgramHasZAtItsBottom", {{RN_G9, 81}, {RN_Z2, -1}, {RN_R1, 2}}, {Meant::Hole}, false, false, U,
     false, -1},
};

class ControlQuestion : public ::testing::TestWithParam<Question> {};

TEST_P(ControlQuestion, Answers) {
  const Question& q = GetParam();
  TestRun t;
  zem::Run& r = t.r;
  test::registerTable(r, kTable);
  for (RegName a : {RN_X1, RN_Y1, RN_Z1})
    if (q.axisFormat != 0) r.reg.slot(a)->REGFMT = q.axisFormat;
  controlFormats(r);
  t.openNc();
  r.is.LSTMOD = 0;
  for (const auto& [reg, v] : q.held) r.reg.set(reg, v);
  NCOUT(r);
  // The next statement starts where the program has the axes.
  for (std::size_t a = 0; a < 3; ++a) r.op.POSOUT[a] = r.reg.value(std::array{RN_X1, RN_Y1, RN_Z1}[a]);
  if (q.programZ != U) r.op.POSOUT[2] = q.programZ;
  const Needs n = needs(r, q.intent);
  EXPECT_EQ(n.cancelCycle, q.cancelCycle);
  EXPECT_EQ(n.perMinute, q.perMinute);
  EXPECT_EQ(n.plane, q.plane);
  EXPECT_EQ(n.absolute, q.absolute);
}

INSTANTIATE_TEST_SUITE_P(Control, ControlQuestion, ::testing::ValuesIn(kQuestions),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zem
