// The exit point of a retract from the clearance box X -10..10, Y -10..10,
// Z -5..5: through each face the ray may leave by, the listing line of the
// point, and the positions and axes that have no exit point; a box that was
// never defined ends the run.
#include <gtest/gtest.h>

#include "core/kernel/run.h"
#include "core/motion/motion.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using Lines = std::vector<std::string>;

struct Box : test::TestRun {
  Box() {
    r.rs.CLRYZ1 = -10;
    r.rs.CLRYZ2 = 10;
    r.rs.CLRZX1 = -10;
    r.rs.CLRZX2 = 10;
    r.rs.CLRXY1 = -5;
    r.rs.CLRXY2 = 5;
  }
  Vec3 exit(const Vec3& p, const Vec3& v) {
    r.geo.CLAST = {p[0], p[1], p[2], v[0], v[1], v[2]};
    Vec3 x{1, 1, 1};
    XITPNT(r, x);
    return x;
  }
};

struct Case {
  const char* name;
  Vec3 p, v;
  Vec3 xpt;
  const char* line;  // the listing line
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// clang-format off
const Case kCases[] = {
  {"StraightUp",        {0, 0, 0},  {0, 0, 1},       {0, 0, 5},
   " XPT =      0.00000     0.00000     5.00000"},
  // The X face lies at z 13.33, above the top: the top at t 6.25.
  {"XFaceAboveTop",     {0, 0, 0},  {0.6, 0, 0.8},   {3.75, 0, 5},
   " XPT =      3.75000     0.00000     5.00000"},
  {"XUpperFace",        {9, 0, 0},  {0.6, 0, 0.8},   {10, 0, 4.0 / 3.0},
   " XPT =     10.00000     0.00000     1.33333"},
  {"XLowerFace",        {-9, 0, 0}, {-0.6, 0, 0.8},  {-10, 0, 4.0 / 3.0},
   " XPT =    -10.00000     0.00000     1.33333"},
  // Below the floor counts as inside: the floor is never a face.
  {"BelowTheFloor",     {0, 0, -8}, {0, 0, 1},       {0, 0, 5},
   " XPT =      0.00000     0.00000     5.00000"},
  {"YUpperFace",        {0, 9, 0},  {0, 0.6, 0.8},   {0, 10, 4.0 / 3.0},
   " XPT =      0.00000    10.00000     1.33333"},
  {"YLowerFace",        {0, -9, 0}, {0, -0.6, 0.8},  {0, -10, 4.0 / 3.0},
   " XPT =      0.00000   -10.00000     1.33333"},
  // The Y face first, the top before it: z 5.33 at the Y face.
  {"YFaceAboveTop",     {0, 9, 4},  {0, 0.6, 0.8},   {0, 9.75, 5},
   " XPT =      0.00000     9.75000     5.00000"},
  // The ray leaves the Y range before it reaches the X face: y 10.33 there.
  {"XThenYUpper",       {9, 9, 0},  {0.6, 0.8, 0},   {9.75, 10, 0},
   " XPT =      9.75000    10.00000     0.00000"},
  {"XThenYLower",       {9, -9, 0}, {0.6, -0.8, 0},  {9.75, -10, 0},
   " XPT =      9.75000   -10.00000     0.00000"},
  // X face at t 2.08 (y 10.33), Y face at t 1.5625 (z 5.84), top at t 1/6.
  {"XThenYThenTop",     {9, 9, 4.9}, {0.48, 0.64, 0.6}, {9.08, 9.0 + 0.64 / 6.0, 5},
   " XPT =      9.08000     9.10667     5.00000"},
  // On a face already: the point itself.
  {"OnTheXFace",        {10, 0, 0}, {1, 0, 0},       {10, 0, 0},
   " XPT =     10.00000     0.00000     0.00000"},
};
// clang-format on

class ExitPoint : public ::testing::TestWithParam<Case> {};

TEST_P(ExitPoint, ThroughItsFace) {
  const Case& c = GetParam();
  Box b;
  const Vec3 x = b.exit(c.p, c.v);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(x[i], c.xpt[i], 1e-12) << i;
  EXPECT_EQ(b.listing(), Lines{c.line});
  EXPECT_EQ(b.status(), Lines{});
  EXPECT_EQ(b.r.ctl.NERR + b.r.ctl.NWARN, 0);
}

INSTANTIATE_TEST_SUITE_P(Xitpnt, ExitPoint, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

TEST(Xitpnt, OutsideTheBox) {
  Box b;
  EXPECT_EQ(b.exit({11, 0, 0}, {0, 0, 1}), (Vec3{0, 0, 0}));
  const Lines report = {"%%%ERROR: CAN NOT RETRACT TOOL. CURRENT TOOL", "%%%       POSITION OUTSIDE CLEARANCE PLANES"};
  Lines lst = report;
  lst.insert(lst.end(), {"%% MIN   =     -10.0000    -10.0000     -5.0000",
                         "%% MAX   =      10.0000     10.0000      5.0000",
                         "%% CLAST =      11.0000      0.0000      0.0000"});
  EXPECT_EQ(b.listing(), lst);
  EXPECT_EQ(b.status(), report);
  EXPECT_EQ(b.r.ctl.NERR + b.r.ctl.NWARN, 0);
  EXPECT_EQ(b.con.out, "");
}

TEST(Xitpnt, AboveTheTopIsOutside) {
  Box b;
  EXPECT_EQ(b.exit({0, 0, 5.5}, {0, 0, 1}), (Vec3{0, 0, 0}));
  EXPECT_EQ(b.status().size(), 2u);
}

// An axis that leads to no face the retract may use: straight down, or no
// axis at all. No point, and no division by zero.
TEST(Xitpnt, NoWayOut) {
  for (const Vec3& v : {Vec3{0, 0, -1}, Vec3{0, 0, 0}}) {
    Box b;
    EXPECT_EQ(b.exit({0, 0, 0}, v), (Vec3{0, 0, 0}));
    const Lines report = {"%%%ERROR: CAN NOT RETRACT TOOL. TOOL AXIS",
                          "%%%       LEADS TO NO FACE OF THE CLEARANCE PLANES"};
    Lines lst = report;
    lst.push_back(v[2] < 0 ? "%% AXIS  =       0.0000      0.0000     -1.0000"
                           : "%% AXIS  =       0.0000      0.0000      0.0000");
    EXPECT_EQ(b.listing(), lst);
    EXPECT_EQ(b.status(), report);
  }
}

// A box with a range of no width (no CLEARP box given): the report on the
// console, in the listing and in the status file, and the run stops.
TEST(Xitpnt, NoBoxStopsTheRun) {
  Box b;
  b.r.rs.CLRZX2 = b.r.rs.CLRZX1;
  int code = -1;
  try {
    b.exit({0, 0, 0}, {0, 0, 1});
  } catch (const RunStop& s) {
    code = s.code;
  }
  EXPECT_EQ(code, kExitFatal);
  const Lines report = {"%%%ERROR: CAN NOT RETRACT TOOL. INVALID", "%%%       OR NO CLEARANCE PLANES DEFINED"};
  EXPECT_EQ(test::lines(b.con.out), report);
  EXPECT_EQ(b.listing(), report);
  EXPECT_EQ(b.status(), report);
}

}  // namespace
}  // namespace zem
