// The routine slots of the program row and the masks of the fixed tables, as
// the core uses them: an empty slot means the core's routine or nothing, as
// each slot says, and never the table-table machine; a row reaches the
// machine's routine when it names one; a program holds only its own rows.
// The rows here are Halvetor's, changed where a test needs another
// program's bit or slot.
#include <gtest/gtest.h>

#include "core/kernel/help.h"
#include "core/kernel/kernel.h"
#include "core/kernel/routines.h"
#include "core/motion/motion.h"
#include "core/motion/setup.h"
#include "core/output/mode.h"
#include "core/output/set.h"
#include "core/words/words.h"
#include "tests/support/program_row.h"
#include "tests/support/statement.h"

namespace zem {
namespace {

using test::msgLine;
using test::TestRun;

// Calls of the test routines, by name.
std::string calls;
void mark(const char* what) { calls += std::string(what) + ";"; }

// Reads one statement and dispatches it as the main loop does.
void post(TestRun& t, const std::string& stmt) {
  test::statement(t, stmt);
  DISPAT(t.r);
}

// Halvetor's row as another program would have it: its bit, its slots
// empty (only those the test fills in `slots`).
struct Bare {
  Routines slots{};
  Program row;
  explicit Bare(ProgId id) : row(test::withGroup(kPrograms[0], slots)) { row.id = id; }
  Bare(const Bare&) = delete;  // the row refers to the slots
};

TEST(Slots, AnEmptySetxSlotMakesAMachineKeywordUnknown) {
  Bare p(ProgId::Drunmere);
  TestRun t;
  t.r.prog = &p.row;
  t.r.fl.LROTCW = true;
  test::statement(t, "SET/XYROT,OFF");
  doSet(t.r);
  // No table-table keywords: XYROT is error 3 and the rotation stays on.
  EXPECT_TRUE(t.r.fl.LROTCW);
  EXPECT_EQ(t.con.out, msgLine(-3, test::kTxt3, 1, "XYROT") + "\n");
}

TEST(Slots, AnEmptyGtmillSlotMakesNoMillingMove) {
  Bare p(ProgId::Drunmere);
  TestRun t;
  t.r.prog = &p.row;
  t.r.ch.MCTYPE.set("MILL");
  t.r.geo.CUTPT = {1, 2, 3};
  t.r.geo.TLVEC = {0, 0, 1};
  PPGOTO(t.r);
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.con.out, "!!! ERROR: MILLING FEATURE UNAVAILABLE\n");
  // Help mode shows nothing and counts nothing.
  t.con.out.clear();
  t.r.fl.LHELP = true;
  PPGOTO(t.r);
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.con.out, "");
}

TEST(Slots, MotionGoesToTheMachinesGoto) {
  Bare p(ProgId::Tovrick);
  p.slots.PPGOTO = [](zem::Run&) { mark("PPGOTO"); };
  TestRun t;
  t.r.prog = &p.row;
  calls.clear();
  post(t, "GOTO/1,2,3");
  post(t, "GODLTA/0,0,1");
  EXPECT_EQ(calls, "PPGOTO;PPGOTO;");
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

TEST(Slots, DispatchRowsReachTheMachinesHandlers) {
  Bare p(ProgId::Salquin);
  p.slots.PPSPIN = [](zem::Run&) { mark("PPSPIN"); };
  p.slots.PPLOAD = [](zem::Run&) { mark("PPLOAD"); };
  p.slots.PPTURR = [](zem::Run&) { mark("PPTURR"); };
  p.slots.PPPITC = [](zem::Run&) { mark("PPPITC"); };
  TestRun t;
  t.r.prog = &p.row;
  calls.clear();
  post(t, "SPINDL/RPM,500");
  post(t, "LOADTL/1");
  post(t, "TURRET/FACE,1");
  post(t, "PITCHX/2");
  EXPECT_EQ(calls, "PPSPIN;PPLOAD;PPTURR;PPPITC;");
  // A word the program holds whose handler its row does not name reaches
  // the word fallback: error 15.
  post(t, "THREAD/TURN,1");
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_NE(t.con.out.find("- UNRECOGNIZED MAJOR WORD ========> THREAD"), std::string::npos);
}

TEST(Slots, WordsOfOtherProgramsAreUnknown) {
  // Halvetor holds no TURRET; Tovrick no CLAMP, RESET or PITCH; the words
  // reach the fallback and are reported.
  struct C {
    ProgId id;
    const char* stmt;
  } cases[] = {{ProgId::Halvetor, "TURRET/FACE,1"}, {ProgId::Tovrick, "CLAMP/ON"},
               {ProgId::Tovrick, "RESET"},          {ProgId::Tovrick, "PITCH/2"},
               {ProgId::Drunmere, "PITCH/2"},       {ProgId::Salquin, "TLAXIS/0,0,1"}};
  for (const C& c : cases) {
    Program p = kPrograms[0];
    p.id = c.id;
    TestRun t;
    t.r.prog = &p;
    post(t, c.stmt);
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
  }
}

TEST(Slots, WordFallbackOfTheMachine) {
  Bare p(ProgId::Drunmere);
  p.slots.PPWORD = [](zem::Run& r, int& result) { result = r.st.WORD[1].starts("MOVE") ? 0 : 1; };
  TestRun t;
  t.r.prog = &p.row;
  post(t, "MOVE/WAXIS,1");
  EXPECT_EQ(t.r.ctl.NERR, 0);
  post(t, "SPLINE/1");
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(Slots, HooksAfterLimitsCutterAndFrom) {
  Bare p(ProgId::Drunmere);
  p.slots.afterLIMITS = [](zem::Run&) { mark("afterLIMITS"); };
  p.slots.afterCUTTER = [](zem::Run& r) { mark(r.loop.noToolLoad ? "afterCUTTER-load" : "afterCUTTER"); };
  p.slots.afterFROM = [](zem::Run& r) { mark(r.fl.LFROM ? "afterFROM-late" : "afterFROM"); };
  TestRun t;
  t.r.prog = &p.row;
  calls.clear();
  post(t, "LIMITS/XAXIS,-5,5");
  post(t, "LIMITS/QAXIS,1,2");  // error 3: no hook
  post(t, "CUTTER/10");
  t.r.geo.CUTPT = {1, 2, 3};
  PPFROM(t.r);  // the hook runs before the FROM macro, so before LFROM is set
  EXPECT_EQ(calls, "afterLIMITS;afterCUTTER;afterFROM;");
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

TEST(Slots, ModeWordsOfAMachineWithoutModeRoutineAreReported) {
  TestRun t;
  test::statement(t, "MODE/BAXIS,PLUS");
  doMode(t.r);
  EXPECT_EQ(t.con.out, msgLine(-4, test::kTxt4, 1) + "\n");
}

// ---------------------------------------------------------------- help screens

TEST(HelpScreens, AProgramShowsTheFirstScreenItHolds) {
  constexpr std::string_view first[] = {"FIRST", "====="};
  constexpr std::string_view second[] = {"SECOND", "======"};
  for (ProgId id : {ProgId::Halvetor, ProgId::Drunmere, ProgId::Tovrick, ProgId::Salquin}) {
    Program p = kPrograms[0];
    p.id = id;
    TestRun t;
    t.r.prog = &p;
    writeHelp(t.r, {{H | D, first}, {D | T, second}});
    const std::string shown = t.con.out.substr(0, t.con.out.find('\n'));
    const std::string want = id == ProgId::Halvetor || id == ProgId::Drunmere ? "FIRST"
                             : id == ProgId::Tovrick                          ? "SECOND"
                                                                              : "";
    EXPECT_EQ(shown, want.empty() ? "" : std::string(12, ' ') + test::pad(want, 80)) << static_cast<int>(id);
  }
}

TEST(HelpScreens, SetScreenOnlyWhereTheProgramHoldsIt) {
  // The SET screen is the 5-axis programs'; the three-axis SET has none.
  for (ProgId id : {ProgId::Drunmere, ProgId::Tovrick}) {
    Program p = kPrograms[0];
    p.id = id;
    TestRun t;
    t.r.prog = &p;
    t.r.fl.LHELP = true;
    int result = 0;
    PPSET(t.r, result);
    EXPECT_EQ(t.con.out.empty(), id == ProgId::Tovrick);
  }
}

// ---------------------------------------------------------------- machine record

struct Record : MachineRecord {
  int turns = 7;
};

TEST(MachineRecord, MadeOnFirstUseAndKeptForTheRun) {
  TestRun t;
  Record& a = t.r.machine<Record>();
  EXPECT_EQ(a.turns, 7);
  a.turns = 3;
  EXPECT_EQ(&t.r.machine<Record>(), &a);
  EXPECT_EQ(t.r.machine<Record>().turns, 3);
}

}  // namespace
}  // namespace zem
