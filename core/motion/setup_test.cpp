/*
 * Runs the statement handlers on a small in-memory run and checks what they leave behind: state
 * fields, registers, console messages and listing lines. A test builds a TestRun, loads a
 * statement text with test::statement and calls the handler, or DISPAT where the main pass itself
 * is under test. Table tests that go through runCases give each statement a fresh run, so one row
 * cannot lean on another. Other tests keep a single run over several statements on purpose, so
 * that leftovers, kept values and statement numbers show; there the order of the statements
 * matters.
 */
#include "core/motion/setup.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/kernel/kernel.h"
#include "core/kernel/run.h"
#include "tests/support/statement.h"

namespace zem {
namespace {

using test::kTxt1;
using test::kTxt2;
using test::kTxt3;
using test::kTxt41;
using test::kTxt5;
using test::kTxt7;
using test::msgLine;
using test::TestRun;

struct Case {
  const char* stmt;
  std::vector<std::string> console;  // message lines, statement number 1
  std::function<bool(const zem::Run&)> check;
  // Left out, it demands that the handler list nothing but message lines.
  std::vector<std::string> listing = {};
};

// Loads one statement into a new run per case, which is why the expected messages can all carry
// statement number 1. The checks are EXPECT, so a failing case prints its statement and the
// remaining cases still run.
void runCases(void (*handler)(zem::Run&), const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    TestRun t;
    test::statement(t, c.stmt);
    handler(t.r);
    EXPECT_EQ(test::lines(t.con.out), c.console) << c.stmt;
    EXPECT_TRUE(c.check(t.r)) << c.stmt;
    std::vector<std::string> lst = t.listing();
    // The listing holds the message lines too; compare the others.
    std::vector<std::string> own;
    // rfind from position 0 can match only at the start of a line, so a line holding a marker
    // further along is still compared.
    for (const std::string& l : lst)
      if (l.rfind("!!! ", 0) != 0 && l.rfind("%%% ", 0) != 0) own.push_back(l);
    EXPECT_EQ(own, c.listing) << c.stmt;
  }
}

// The message quotes the word it rejects, so it is built per case. The three fixed ones below
// stand for a number where an axis word belongs (e1), a word where a number belongs (e2) and
// missing words (e5).
std::string e3(const std::string& w) { return msgLine(-3, kTxt3, 1, w); }
const std::string e1 = msgLine(-1, kTxt1, 1);
const std::string e2 = msgLine(-2, kTxt2, 1);
const std::string e5 = msgLine(-5, kTxt5, 1);

// The pairs are named by plane, not by axis: xy1 and xy2 hold the Z range, yz1 and yz2 the X
// range, zx1 and zx2 the Y range. CLEARP/XAXIS,-10,10 therefore shows up in yz1 and yz2. Equality
// is exact, so it suits heights expected just as they were written.
bool box(const zem::Run& r, double plane, double xy1, double xy2, double yz1, double yz2, double zx1, double zx2, bool on) {
  const RState& s = r.rs;
  return s.CLRPLN == plane && s.CLRXY1 == xy1 && s.CLRXY2 == xy2 && s.CLRYZ1 == yz1 && s.CLRYZ2 == yz2 &&
         s.CLRZX1 == zx1 && s.CLRZX2 == zx2 && r.fl.LCLRP == on;
}

// ONCE passes as ON because words are matched by their beginning. A triple stores nothing until
// both its values have been read, so ZAXIS,1 leaves box, plane and switch alone, while
// XAXIS,1,2,3,4,5 keeps the range 1 to 2 and fails on the 3, which stands where the next axis word
// belongs.
TEST(Clearp, PlaneSwitchAndBox) {
  runCases(PPCLEA, {
      {"CLEARP/5.5", {}, [](const zem::Run& r) { return box(r, 5.5, 0, 0, 0, 0, 0, 0, true); }},
      {"CLEARP/ON", {}, [](const zem::Run& r) { return box(r, 0, 0, 0, 0, 0, 0, 0, true); }},
      {"CLEARP/ONCE", {}, [](const zem::Run& r) { return r.fl.LCLRP; }},
      {"CLEARP/OFF", {}, [](const zem::Run& r) { return !r.fl.LCLRP; }},
      {"CLEARP/ZAXIS,-1,4", {}, [](const zem::Run& r) { return box(r, 4, -1, 4, 0, 0, 0, 0, true); }},
      {"CLEARP/XYPLAN,-1,4", {}, [](const zem::Run& r) { return box(r, 4, -1, 4, 0, 0, 0, 0, true); }},
      {"CLEARP/XAXIS,-10,10,YAXIS,-5,5,ZAXIS,0,6", {},
       [](const zem::Run& r) { return box(r, 6, 0, 6, -10, 10, -5, 5, true); }},
      {"CLEARP/YZPLAN,-10,10,ZXPLAN,-5,5", {},
       [](const zem::Run& r) { return box(r, 0, 0, 0, -10, 10, -5, 5, true); }},
      // Triples before the faulty word keep their effect.
      {"CLEARP/XAXIS,-10,10,FOO,1,2", {e3("FOO")},
       [](const zem::Run& r) { return box(r, 0, 0, 0, -10, 10, 0, 0, true); }},
      {"CLEARP/XAXIS,1,2,3,4,5", {e1}, [](const zem::Run& r) { return box(r, 0, 0, 0, 1, 2, 0, 0, true); }},
      // A triple cut short, or a word where a value belongs.
      {"CLEARP/ZAXIS,1", {e5}, [](const zem::Run& r) { return box(r, 0, 0, 0, 0, 0, 0, 0, false); }},
      {"CLEARP/XAXIS,1,2,ZAXIS,3", {e5}, [](const zem::Run& r) { return box(r, 0, 0, 0, 1, 2, 0, 0, true); }},
      {"CLEARP/ZAXIS,1,HIGH", {e2}, [](const zem::Run& r) { return box(r, 0, 0, 0, 0, 0, 0, 0, false); }},
      {"CLEARP", {e5}, [](const zem::Run& r) { return !r.fl.LCLRP; }},
  });
}

// A cut-short triple reads nothing an earlier statement left in the record.
// The clearance heights of a part program follow its units on every
// machine: inch input written in millimetres.
TEST(Clearp, HeightsFollowThePartProgramsUnits) {
  // The machines cover both routes to a height: the one-plane form scales it with heldFactor, the
  // box form with lengthFactor. Both must turn 1.5 into 1.5 * 25.4 = 38.1.
  for (ProgId id : {ProgId::Halvetor, ProgId::Drunmere, ProgId::Tovrick, ProgId::Salquin}) {
    TestRun t(id);
    t.r.rs.UNITFC = 25.4;
    test::statement(t, "CLEARP/1.5");
    PPCLEA(t.r);
    EXPECT_DOUBLE_EQ(t.r.rs.CLRPLN, 38.1) << static_cast<int>(id);
    if (id == ProgId::Tovrick || id == ProgId::Salquin) continue;  // one plane, no box
    test::statement(t, "CLEARP/XAXIS,-1,1,ZAXIS,0,2");
    PPCLEA(t.r);
    EXPECT_DOUBLE_EQ(t.r.rs.CLRYZ1, -25.4);
    EXPECT_DOUBLE_EQ(t.r.rs.CLRYZ2, 25.4);
    EXPECT_DOUBLE_EQ(t.r.rs.CLRXY1, 0.0);
    EXPECT_DOUBLE_EQ(t.r.rs.CLRXY2, 50.8);
    // The high Z value doubles as the plane, so 2 * 25.4 = 50.8 replaces the 38.1 set by the first
    // statement.
    EXPECT_DOUBLE_EQ(t.r.rs.CLRPLN, 50.8);
  }
}

// Words 6 and 7 of the first statement are 3 and 4, just where the second statement's ZAXIS would
// look for its values. Taking them again would give the same box, so the message for statement 2
// is what proves they were not read. The YAXIS triple before the fault stays in force.
TEST(Clearp, ShortTripleReadsNoOldWords) {
  TestRun t;
  test::statement(t, "CLEARP/XAXIS,1,2,ZAXIS,3,4");
  PPCLEA(t.r);
  test::statement(t, "CLEARP/YAXIS,7,8,ZAXIS");
  PPCLEA(t.r);
  EXPECT_TRUE(box(t.r, 4, 3, 4, 1, 2, 7, 8, true));
  EXPECT_EQ(test::lines(t.con.out), std::vector<std::string>{msgLine(-5, kTxt5, 2)});
}

// Compares the linear, B and C ranges and the check switch; the A range is not looked at.
bool limits(const zem::Run& r, std::array<double, 10> want, bool on) {
  std::array<double, 10> got = {r.rs.XMIN, r.rs.XMAX, r.rs.YMIN, r.rs.YMAX, r.rs.ZMIN,
                                r.rs.ZMAX, r.rot.BMIN, r.rot.BMAX, r.rot.CMIN, r.rot.CMAX};
  return got == want && r.fl.LLIMIT == on;
}
// The ranges a new TestRun starts with, in the order limits() compares them. The expected arrays
// below differ from it only in the axes their statement sets.
constexpr std::array<double, 10> kStart = {-10, 10, -20, 20, -30, 30, -360, 360, -360, 360};

// ADJUST subtracts its offset from both ends: 1 turns X from -10..10 into -11..9. Only five words
// with a number in the third are read as plain offsets, so ADJUST,1,2 falls to the axis-word form
// and fails on its first number. An unknown axis such as QAXIS is skipped with its value under
// ADJUST, whereas WAXIS in a plain LIMITS is an error. OFF returns before the closing step that
// switches the check on.
TEST(Limits, Ranges) {
  runCases(PPLIMI, {
      {"LIMITS", {}, [](const zem::Run& r) { return limits(r, kStart, true); }},
      {"LIMITS/XAXIS,0,40,OFF", {},
       [](const zem::Run& r) { return limits(r, {0, 40, -20, 20, -30, 30, -360, 360, -360, 360}, false); },
       {"<<<< X-AXIS LIMITS =       0.0000     40.0000", "<<<< LIMITS TURNED OFF >>>>"}},
      {"LIMITS/ON,ZAXIS,-5,5", {},
       [](const zem::Run& r) { return limits(r, {-10, 10, -20, 20, -5, 5, -360, 360, -360, 360}, true); },
       {"<<<< Z-AXIS LIMITS =      -5.0000      5.0000"}},
      {"LIMITS/XAXIS,0,40,YAXIS,0,20,ZAXIS,0,30", {},
       [](const zem::Run& r) { return limits(r, {0, 40, 0, 20, 0, 30, -360, 360, -360, 360}, true); },
       {"<<<< X-AXIS LIMITS =       0.0000     40.0000", "<<<< Y-AXIS LIMITS =       0.0000     20.0000",
        "<<<< Z-AXIS LIMITS =       0.0000     30.0000"}},
      {"LIMITS/BAXIS,-90,90,CAXIS,0,720.5", {},
       [](const zem::Run& r) { return limits(r, {-10, 10, -20, 20, -30, 30, -90, 90, 0, 720.5}, true); },
       {"<<<< B-AXIS LIMITS =     -90.0000     90.0000", "<<<< C-AXIS LIMITS =       0.0000    720.5000"}},
      // What was set before the error stays; the check stays as it was.
      {"LIMITS/XAXIS,0,40,WAXIS,0,10", {e3("WAXIS")},
       [](const zem::Run& r) { return limits(r, {0, 40, -20, 20, -30, 30, -360, 360, -360, 360}, false); },
       {"<<<< X-AXIS LIMITS =       0.0000     40.0000"}},
      {"LIMITS/5,XAXIS,0,1", {e1}, [](const zem::Run& r) { return limits(r, kStart, false); }},
      {"LIMITS/XAXIS,0", {e5}, [](const zem::Run& r) { return limits(r, kStart, false); }},
      {"LIMITS/XAXIS,0,MAX", {e2}, [](const zem::Run& r) { return limits(r, kStart, false); }},
      {"LIMITS/ADJUST,1,2,3", {},
       [](const zem::Run& r) { return limits(r, {-11, 9, -22, 18, -33, 27, -360, 360, -360, 360}, true); },
       {"<<<< X-AXIS LIMITS =     -11.0000      9.0000", "<<<< Y-AXIS LIMITS =     -22.0000     18.0000",
        "<<<< Z-AXIS LIMITS =     -33.0000     27.0000"}},
      {"LIMITS/ADJUST,ZAXIS,2", {},
       [](const zem::Run& r) { return limits(r, {-10, 10, -20, 20, -32, 28, -360, 360, -360, 360}, true); },
       {"<<<< Z-AXIS LIMITS =     -32.0000     28.0000"}},
      {"LIMITS/ADJUST,QAXIS,5,ZAXIS,2", {},
       [](const zem::Run& r) { return limits(r, {-10, 10, -20, 20, -32, 28, -360, 360, -360, 360}, true); },
       {"<<<< Z-AXIS LIMITS =     -32.0000     28.0000"}},
      {"LIMITS/ADJUST,XAXIS,1,2", {e1},
       [](const zem::Run& r) { return limits(r, {-11, 9, -20, 20, -30, 30, -360, 360, -360, 360}, false); },
       {"<<<< X-AXIS LIMITS =     -11.0000      9.0000"}},
      {"LIMITS/ADJUST,1,2", {e1}, [](const zem::Run& r) { return limits(r, kStart, false); }},
      {"LIMITS/ADJUST,XAXIS", {e5}, [](const zem::Run& r) { return limits(r, kStart, false); }},
  });
}

// Word 4 of the first statement is 40. Were it read as the missing high value, Z would become
// -5..40 instead of staying at -30..30.
TEST(Limits, ShortTripleReadsNoOldWords) {
  TestRun t;
  test::statement(t, "LIMITS/XAXIS,0,40,YAXIS,0,20");
  PPLIMI(t.r);
  // The first statement switched the check on; clearing it here shows that the faulty one does not
  // switch it on again.
  t.r.fl.LLIMIT = false;
  test::statement(t, "LIMITS/ZAXIS,-5");
  PPLIMI(t.r);
  EXPECT_TRUE(limits(t.r, {0, 40, 0, 20, -30, 30, -360, 360, -360, 360}, false));
  EXPECT_EQ(test::lines(t.con.out), std::vector<std::string>{msgLine(-5, kTxt5, 2)});
}

TEST(Lintol, ToleranceAndSwitch) {
  TestRun t;
  // The rows share one run, so tol is the tolerance in force after the row, often one set by an
  // earlier row. 0.00005 is below the minimum of 0.0001 and only switches linearising off, keeping
  // 0.001; .0001 equals the minimum and is accepted. ONX fails because ON is compared whole here,
  // unlike in CLEARP.
  struct C {
    const char* stmt;
    double tol;
    bool on;
  } cases[] = {
      {"LINTOL/0.001", 0.001, true},  {"LINTOL/OFF", 0.001, false},    {"LINTOL/ON", 0.001, true},
      {"LINTOL/0.00005", 0.001, false}, {"LINTOL/.0001", 0.0001, true}, {"LINTOL/-1", 0.0001, false},
      {"LINTOL/ONX", 0.0001, false},  {"LINTOL", 0.0001, false},
  };
  for (const C& c : cases) {
    test::statement(t, c.stmt);
    PPLINT(t.r);
    EXPECT_EQ(t.r.rs.LINTOL, c.tol) << c.stmt;
    EXPECT_EQ(t.r.fl.LLINT, c.on) << c.stmt;
  }
  // The last argument is the statement number, which here is the position of the row: ONX is the
  // seventh, the bare LINTOL the eighth.
  EXPECT_EQ(test::lines(t.con.out), (std::vector<std::string>{msgLine(7, kTxt7, 7), msgLine(-5, kTxt5, 8)}));
}

TEST(Lintol, OnWithoutToleranceIsRefused) {
  TestRun t;
  test::statement(t, "LINTOL/ON");
  PPLINT(t.r);
  EXPECT_FALSE(t.r.fl.LLINT);
  EXPECT_EQ(t.con.out, msgLine(-41, kTxt41, 1) + "\n");
}

// Registers of a small configuration, in block order.
void defineRegisters(zem::Run& r) {
  // Registers are numbered from 1, so n is raised before it is used and ends as the count. RN_B1
  // and RN_C1 are not defined; the FROM test expects kUnset for them in POSOUT.
  const RegName names[] = {RN_N1, RN_G3, RN_G6, RN_G8, RN_A1, RN_X1, RN_Y1, RN_Z1};
  int n = 0;
  for (RegName name : names) {
    ++n;
    r.reg.r[n].REGNAM.set(kRegNames[name]);
    r.reg.letter(n, kRegNames[name].substr(0, 1));
    r.reg.r[n].REGFMT = 244;
    r.reg.REGIDX[name] = n;
    r.reg.asWritten(name, kUnset);
  }
  r.reg.nregs = n;
}

// Tells a value that was set from one that was only preset: the FROM presets must stay unmarked,
// the code GOHOME sets after its block must be marked.
bool marked(const zem::Run& r, RegName n) { return r.reg.marked(n); }

// Both statements name a valid axis before the faulty word. A handler that acted word by word
// would already have put 0 in X, so the 3.0 preset beforehand must survive.
TEST(Gohome, FaultyStatementMovesNothing) {
  for (const char* s : {"GOHOME/XAXIS,5", "GOHOME/XAXIS,WAXIS"}) {
    TestRun t;
    defineRegisters(t.r);
    t.r.reg.preset(RN_X1, 3.0);
    t.r.fl.LHOME = false;
    test::statement(t, s);
    PPGOHO(t.r);
    EXPECT_EQ(t.r.reg.value(RN_X1), 3.0) << s;
    for (RegName n : {RN_X1, RN_G3, RN_G8}) EXPECT_FALSE(marked(t.r, n)) << s;
    // The tool did not go home.
    EXPECT_FALSE(t.r.fl.LHOME) << s;
    EXPECT_EQ(t.r.ctl.NERR, 1) << s;
  }
}

TEST(Gohome, NextBlockCarriesThePositioningModeInForce) {
  for (bool incr : {false, true}) {
    TestRun t;
    defineRegisters(t.r);
    t.r.fl.LHOME = false;
    t.r.fl.LINCR = incr;
    test::statement(t, "GOHOME/ZAXIS");
    PPGOHO(t.r);
    EXPECT_EQ(t.r.reg.value(RN_G3), incr ? 91.0 : 90.0);
    // In incremental mode the return block and the restored mode both use 91, so the value alone
    // could not show that the code was set again after the block.
    EXPECT_TRUE(marked(t.r, RN_G3));
    EXPECT_EQ(t.r.fl.LINCR, incr);
    EXPECT_TRUE(t.r.fl.LHOME);
    EXPECT_EQ(t.r.reg.value(RN_Z1), 0.0);
    EXPECT_EQ(t.r.ctl.NERR, 0);
  }
}

TEST(From, PresetsTheRegistersAndTakesThePointOnce) {
  TestRun t;
  defineRegisters(t.r);
  t.r.rs.SEQNO = 7;
  test::statement(t, "FROM/1,2,3");
  // PPFROM takes the point from CUTPT, not from the statement's words, so the test fills it as the
  // caller would.
  t.r.geo.CUTPT = {1, 2, 3};
  PPFROM(t.r);
  EXPECT_EQ(t.r.reg.value(RN_N1), 7.0);
  EXPECT_EQ(t.r.reg.value(RN_G6), 70.0);
  EXPECT_EQ(t.r.reg.value(RN_G3), 90.0);
  EXPECT_EQ(t.r.reg.value(RN_A1), kUnset);  // no tool axis
  EXPECT_EQ(t.r.reg.value(RN_X1), 1.0);
  EXPECT_EQ(t.r.reg.value(RN_Y1), 2.0);
  EXPECT_EQ(t.r.reg.value(RN_Z1), 3.0);
  for (RegName n : {RN_N1, RN_G6, RN_G3, RN_X1, RN_Y1, RN_Z1}) EXPECT_FALSE(marked(t.r, n)) << kRegNames[n];
  // Only the first three elements are copied; the fourth here, and the last three of FROMPT below,
  // keep their starting values.
  EXPECT_EQ(t.r.geo.LOADPT, (std::array<double, 4>{1, 2, 3, 0}));
  EXPECT_EQ(t.r.geo.FROMPT, (std::array<double, 6>{1, 2, 3, 0, 0, 1}));
  EXPECT_EQ(t.r.op.POSOUT, (std::array<double, 6>{1, 2, 3, 0, kUnset, kUnset}));
  EXPECT_TRUE(t.r.fl.LFROM);

  // A later FROM changes nothing.
  test::statement(t, "FROM/4,5,6");
  t.r.geo.CUTPT = {4, 5, 6};
  PPFROM(t.r);
  EXPECT_EQ(t.r.reg.value(RN_X1), 1.0);
  EXPECT_EQ(t.r.geo.LOADPT, (std::array<double, 4>{1, 2, 3, 0}));
  EXPECT_EQ(t.con.out, "");
}

// With the column listing selected, the start position is headed by the
// column header of the listing.
TEST(From, ColumnListingHeader) {
  TestRun t;
  defineRegisters(t.r);
  t.r.is.LSTMOD = 1;
  const std::string header = " N----- G--G--G--G-- X+--.---- Y+--.----";
  t.r.ch.TXTC.set(header);
  test::statement(t, "FROM/1,2,3");
  PPFROM(t.r);
  EXPECT_EQ(t.listing(), std::vector<std::string>{test::pad(header, 124)});
}

TEST(From, UnitsCodeOfTheOutputUnits) {
  struct C {
    const char* in;
    const char* out;
    double code;
  } cases[] = {
      {"", "IN", 70.0}, {"IN", "IN", 70.0}, {"MM", "MM", 71.0},
      // The numbers of the blocks are in the output units.
      {"IN", "MM", 71.0}, {"MM", "IN", 70.0},
      // A factor in place of the output units: the input units.
      {"MM", "NA", 71.0}, {"IN", "NA", 70.0},
  };
  for (const C& c : cases) {
    TestRun t;
    defineRegisters(t.r);
    t.r.ch.UNITIN.set(c.in);
    t.r.ch.UNITOT.set(c.out);
    test::statement(t, "FROM/1,2,3");
    PPFROM(t.r);
    EXPECT_EQ(t.r.reg.value(RN_G6), c.code) << c.in << " " << c.out;
  }
}

// More than four words mean a tool vector follows the point, which makes PPFROM preset A1 to 0;
// the three-number FROM above leaves it kUnset.
TEST(From, IncrementalWithToolAxis) {
  TestRun t;
  defineRegisters(t.r);
  t.r.fl.LINCR = true;
  test::statement(t, "FROM/1,2,3,0,0,1");
  t.r.geo.CUTPT = {1, 2, 3};
  PPFROM(t.r);
  EXPECT_EQ(t.r.reg.value(RN_G3), 91.0);
  EXPECT_EQ(t.r.reg.value(RN_A1), 0.0);
}

// FROM in the main pass: the point (scaled) and the tool axis (as written,
// or the stored one) become the motion values; the start position stays.
TEST(From, MainPassTakesPointAndAxis) {
  TestRun t;
  defineRegisters(t.r);
  t.r.fl.LFROM = true;  // the pre-pass took the start position
  // A factor of 2 separates what is scaled from what is not: the point 1,2,3 becomes 2,4,6, while
  // the axis 0,.6,.8 must come through unchanged.
  t.r.rs.UNITFC = 2.0;
  t.r.geo.TLAXIS = {0, 0, 1};
  test::statement(t, "FROM/1,2,3");
  DISPAT(t.r);
  EXPECT_EQ(t.r.geo.CUTPT, (Vec3{2, 4, 6}));
  EXPECT_EQ(t.r.geo.TLVEC, (Vec3{0, 0, 1}));
  // Only four words were written; the count of 7 shows the statement completed with the stored
  // tool axis.
  EXPECT_EQ(t.r.st.NPARAM, 7);
  EXPECT_TRUE(t.r.fl.LMOVAR);
  test::statement(t, "FROM/1,2,3,0,.6,.8");
  DISPAT(t.r);
  EXPECT_EQ(t.r.geo.TLAXIS, (Vec3{0, 0.6, 0.8}));
  EXPECT_EQ(t.r.geo.TLVEC, (Vec3{0, 0.6, 0.8}));
  EXPECT_EQ(t.r.geo.LOADPT, (std::array<double, 4>{0, 0, 10, 0}));
  // Cut short: reported, nothing taken.
  test::statement(t, "FROM/5,6,7,1");
  DISPAT(t.r);
  EXPECT_EQ(t.r.geo.CUTPT, (Vec3{2, 4, 6}));
  EXPECT_EQ(t.con.out, msgLine(-5, kTxt5, 3) + "\n");
}

// The statement name is word 1, so a bare point has 4 words and one with a tool vector 7. A fifth
// word already calls for all seven, which is why FROM/1,2,3,0 is reported as short.
TEST(From, WholeStatementsOnly) {
  struct C {
    const char* stmt;
    std::string msg;
  } cases[] = {
      {"FROM/1,2,3", ""},
      {"FROM/1,2,3,0,0,1", ""},
      {"FROM/1,2", e5},
      {"FROM/1,2,3,0,0", e5},
      {"FROM/1,2,3,0", e5},
      {"FROM/1,2,ZERO", e2},
      {"FROM/1,2,3,0,0,K", e2},
  };
  for (const C& c : cases) {
    TestRun t;
    test::statement(t, c.stmt);
    EXPECT_EQ(fromWords(t.r), c.msg.empty()) << c.stmt;
    EXPECT_EQ(t.con.out, c.msg.empty() ? "" : c.msg + "\n") << c.stmt;
  }
}

TEST(Setup, HelpScreens) {
  struct C {
    void (*fn)(zem::Run&);
    std::string title;
    std::size_t lines;
    std::vector<std::string> holds;
  } cases[] = {
      {PPCLEA, "CLEARP syntax", 35, {"CLEARP / d", "         ON", "         OFF"}},
      {PPFROM, "FROM initial position definition.", 13, {"FROM / x, y, z [,i ,j ,k] "}},
      {PPGOHO, "GOHOME position function.", 12, {"GOHOME [/ XAXIS ][, YAXIS ][,ZAXIS ]"}},
      {PPLIMI, "LIMITS statement.", 16,
       {"LIMITS/ ADJUST, x-axis, y-axis, z-axis", "LIMITS / XAXIS,0,40, YAXIS,0,20, ZAXIS,0,30"}},
  };
  // A screen line is 12 blanks followed by the text padded to 80, hence the width of 92 checked
  // below.
  const std::string lead(12, ' ');
  for (const C& c : cases) {
    TestRun t;
    defineRegisters(t.r);
    t.r.fl.LHELP = true;
    c.fn(t.r);
    std::vector<std::string> screen = test::lines(t.con.out);
    // ASSERT, not EXPECT: the title and its underline are read by index next, which would run past
    // the end of an empty screen.
    ASSERT_EQ(screen.size(), c.lines) << c.title;
    for (const std::string& l : screen) EXPECT_EQ(l.size(), 92u) << l;
    EXPECT_EQ(screen[0], lead + test::pad(c.title, 80));
    EXPECT_EQ(screen[1], lead + test::pad(std::string(c.title.size(), '='), 80));
    for (const std::string& h : c.holds) {
      bool found = false;
      for (const std::string& l : screen) found = found || l == lead + test::pad(h, 80);
      EXPECT_TRUE(found) << c.title << ": " << h;
    }
    // Nothing acted: no start position, no home, no limit check.
    EXPECT_FALSE(t.r.fl.LFROM);
    EXPECT_FALSE(t.r.fl.LLIMIT);
    EXPECT_FALSE(t.r.fl.LCLRP);
    EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
  }
}

}  // namespace
}  // namespace zem
