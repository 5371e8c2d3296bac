/*
 * Tests the statements that choose units, positioning, planes, pitch and the macro folder. A
 * typical case fills a small register table in a fresh run, hands one statement to the reader
 * through test::statement, calls the handler on the same run, and then compares run state,
 * register formats and console text with fixed expectations. Several cases send a series of
 * statements through one run, so their order matters: later expectations build on what earlier
 * statements left. The last case calls the handlers in help mode and checks the screens they
 * print.
 */
#include "core/output/mode.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/motion/setup.h"
#include "core/words/words.h"
#include "tests/support/program_row.h"
#include "tests/support/statement.h"

namespace zem {
namespace {

using test::kTxt2;
using test::kTxt4;
using test::kTxt45;
using test::kTxt5;
using test::msgLine;
using test::TestRun;

// Defines the registers named, one after the other, each with the inch
// format 244 and the metric format 243.
void defineRegisters(zem::Run& r, std::initializer_list<RegName> names) {
  int n = 0;
  for (RegName name : names) {
    // Slots are counted from 1, since index 0 stands for a register that is not defined.
    ++n;
    r.reg.r[n].REGNAM.set(kRegNames[name]);
    // The letter goes through Registers::letter, not straight into REGLTR: block output asserts
    // that the table end kept there agrees with the letters.
    r.reg.letter(n, kRegNames[name].substr(0, 1));
    r.reg.r[n].REGFMI = 244;
    r.reg.r[n].REGFMM = 243;
    r.reg.r[n].REGFMT = 244;
    // Unset value and last word mean that a code found here later was put there by the statement
    // under test.
    r.reg.r[n].VARNIC = kUnset;
    r.reg.r[n].NCLAST = kUnset;
    r.reg.REGIDX[name] = n;
  }
  r.reg.nregs = n;
}

// The register must be defined first, otherwise idx yields no slot of the table.
int fmt(const zem::Run& r, RegName n) { return r.reg.r[r.reg.idx(n)].REGFMT; }

constexpr RegName kLinear[] = {RN_X1, RN_Y1, RN_Z1, RN_Z2, RN_I1, RN_J1, RN_K1, RN_R1, RN_Q1};

TEST(Mode, OutputUnitsChangeTheLinearAndFeedFormatsOnly) {
  TestRun t;
  defineRegisters(t.r, {RN_N1, RN_X1, RN_Y1, RN_Z1, RN_Z2, RN_I1, RN_J1, RN_K1, RN_R1, RN_Q1, RN_F1, RN_S1, RN_B1});
  // The factor starts at 1 so that the checks below can show MODE leaves it alone.
  t.r.rs.UNITFC = 1.0;
  test::statement(t, "MODE/MM");
  doMode(t.r);
  // The last digit of a format code is its number of decimals: 313 writes three, 214 four, the
  // same figures expected of MCHTOL. The register's own pair 244 and 243 is not what MODE puts in
  // force.
  for (RegName n : kLinear) EXPECT_EQ(fmt(t.r, n), 313) << kRegNames[n];
  EXPECT_EQ(fmt(t.r, RN_F1), 510);
  EXPECT_EQ(fmt(t.r, RN_S1), 244);
  EXPECT_EQ(fmt(t.r, RN_B1), 244);
  EXPECT_EQ(fmt(t.r, RN_N1), 244);
  EXPECT_TRUE(t.r.ch.UNITOT == "MM");
  EXPECT_EQ(t.r.is.MCHTOL, 3);
  EXPECT_EQ(t.r.rs.UNITFC, 1.0);

  // Same run as before, so this also covers the way back from millimetres.
  test::statement(t, "MODE/INCHES");
  doMode(t.r);
  for (RegName n : kLinear) EXPECT_EQ(fmt(t.r, n), 214) << kRegNames[n];
  EXPECT_EQ(fmt(t.r, RN_F1), 312);
  EXPECT_TRUE(t.r.ch.UNITOT == "IN");
  EXPECT_EQ(t.r.is.MCHTOL, 4);
  EXPECT_EQ(t.con.out, "");
}

// The machine's lengths and feeds as a configuration in inches leaves them
// follow MODE/MM and MODE/INCHES, the factor staying 1; those the part
// program stated (in its own numbers) stay as stated, as do the positions.
TEST(Mode, TheConfigurationsLengthsFollowTheUnitsNamedThePartProgramsStay) {
  TestRun t(ProgId::Tovrick);
  defineRegisters(t.r, {RN_N1, RN_X1, RN_Y1, RN_Z1, RN_F1});
  RState& s = t.r.rs;
  // The configuration's (inches).
  s.XMIN = -20, s.XMAX = 20, s.YMIN = -10, s.YMAX = 10, s.ZMIN = -12, s.ZMAX = 6;
  s.FEDMAX = 200, s.FEDMIN = 1, s.RAPRAT = 300, s.CLRPLN = 1, s.CLIPZ = 98, s.CUTDP = 0.1;
  t.r.loop.minFeedGiven = true;  // (its FEDRAT/MINIPM line)
  t.r.geo.LOADPT = {0, 0, 4, 0};
  // The part program's, in millimetres, and the feed and the place it
  // stands at.
  for (const char* stmt : {"CLEARP/50", "FEDRAT/MAXIPM,3000", "LIMITS/XAXIS,-100,150"}) {
    // Each statement is read first, because the handler is picked by the first word the reader
    // leaves in WORD.
    test::statement(t, stmt);
    if (t.r.st.WORD[1].starts("CLEARP")) PPCLEA(t.r);
    if (t.r.st.WORD[1].starts("FEDRAT")) PPFEDR(t.r);
    if (t.r.st.WORD[1].starts("LIMITS")) PPLIMI(t.r);
  }
  s.FEED = 254;
  t.r.geo.CLAST = {10, 20, 30, 0, 0, 1};
  struct Value {
    const char* what;
    double* v;
    double inches;    // the configuration's, in inches
    // Since 0 marks a configuration value, a stated value of 0 cannot be put in this table.
    double asStated;  // 0: the configuration's
  };
  // The rows hold pointers into the run, so one table shows the current values after every step.
  const Value held[] = {
      {"XMIN", &s.XMIN, 0, -100}, {"XMAX", &s.XMAX, 0, 150},      {"YMIN", &s.YMIN, -10, 0},
      {"YMAX", &s.YMAX, 10, 0},   {"ZMIN", &s.ZMIN, -12, 0},      {"ZMAX", &s.ZMAX, 6, 0},
      {"FEDMAX", &s.FEDMAX, 0, 3000}, {"FEDMIN", &s.FEDMIN, 1, 0}, {"RAPRAT", &s.RAPRAT, 300, 0},
      {"CLRPLN", &s.CLRPLN, 0, 50},   {"CLIPZ", &s.CLIPZ, 98, 0},  {"CUTDP", &s.CUTDP, 0.1, 0},
      {"LOADPT z", &t.r.geo.LOADPT[2], 4, 0}, {"FEED", &s.FEED, 0, 254}, {"CLAST z", &t.r.geo.CLAST[2], 0, 30},
  };
  struct Step {
    const char* stmt;
    double k;  // the configuration's lengths: inches times k
  };
  // Repeating a unit must not convert twice: ZMAX 6 becomes 152.4 at the first MODE/MM and stays
  // 152.4 at the second, where a second conversion would give 3870.96. MODE/INCHES then brings it
  // back to 6.
  for (const Step& st : {Step{"MODE/MM", 25.4}, Step{"MODE/MM", 25.4}, Step{"MODE/INCHES", 1}, Step{"MODE/INCHES", 1},
                         Step{"MODE/MM", 25.4}}) {
    test::statement(t, st.stmt);
    doMode(t.r);
    EXPECT_EQ(s.UNITFC, 1.0);
    // Compared within a tolerance because 25.4 has no exact binary form.
    for (const Value& h : held)
      EXPECT_NEAR(*h.v, h.asStated != 0 ? h.asStated : h.inches * st.k, 1e-9) << st.stmt << " " << h.what;
  }
}

TEST(Mode, PositioningAndPlanes) {
  TestRun t;
  defineRegisters(t.r, {RN_N1, RN_G2, RN_G3, RN_X1});
  // A value other than the usual 18 shows that the plane code is read from the code table and not
  // fixed in the handler.
  t.r.gm.GPLNZX = 118;  // as a configuration's G2 line may set it
  struct C {
    const char* stmt;
    bool incr;
    double positioning;  // the code the next block carries
    double plane;
  } cases[] = {
      {"MODE/INCR", true, 91.0, kUnset},   {"MODE/ABSOL", false, 90.0, kUnset},
      {"MODE/INCREMENTAL", true, 91.0, kUnset}, {"MODE/XYPLAN", true, 91.0, 17.0},
      {"MODE/ZXPLAN", true, 91.0, 118.0},  {"MODE/YZPLAN", true, 91.0, 19.0},
  };
  // The rows share one run and depend on their order: the plane stays unset until MODE/XYPLAN, and
  // the plane rows still expect 91 from the MODE/INCREMENTAL before them.
  for (const C& c : cases) {
    test::statement(t, c.stmt);
    doMode(t.r);
    EXPECT_EQ(t.r.fl.LINCR, c.incr) << c.stmt;
    EXPECT_EQ(t.r.reg.value(RN_G3), c.positioning) << c.stmt;
    EXPECT_EQ(t.r.reg.value(RN_G2), c.plane) << c.stmt;
  }
  EXPECT_EQ(t.con.out, "");
}

TEST(Mode, UnknownWords) {
  TestRun t;
  defineRegisters(t.r, {RN_X1});
  for (const char* s : {"MODE/IN", "MODE/INCH", "MODE/METRIC"}) {
    test::statement(t, s);
    doMode(t.r);
  }
  test::statement(t, "MODE");
  doMode(t.r);
  // The last argument follows the statement's place in the run, 1 to 4. A MODE without any word
  // gets a different message from one with an unknown word.
  EXPECT_EQ(test::lines(t.con.out), (std::vector<std::string>{msgLine(-4, kTxt4, 1), msgLine(-4, kTxt4, 2),
                                                              msgLine(-4, kTxt4, 3), msgLine(-5, kTxt5, 4)}));
  // A rejected word must leave both the formats and the output units untouched.
  EXPECT_EQ(fmt(t.r, RN_X1), 244);
  EXPECT_TRUE(t.r.ch.UNITOT == "IN");
}

TEST(Mode, MachineModeWordsGoToTheMachineRoutine) {
  Routines slots = kPrograms[0].routines;
  // Static, so that the lambda can count without a capture; the reset below keeps a repeated run
  // of the test from starting at the old count.
  static int calls = 0;
  calls = 0;
  slots.PPMODEX = [](zem::Run&) { ++calls; };
  // Declared before the run that points to it, so it is destroyed after that run.
  const Program drun = test::withGroup(kPrograms[0], slots);
  TestRun t;
  t.r.prog = &drun;
  defineRegisters(t.r, {RN_G3});  // the positioning code's register
  test::statement(t, "MODE/BAXIS,PLUS");
  doMode(t.r);
  test::statement(t, "MODE/INCR");
  doMode(t.r);
  // Only BAXIS reaches the replaced routine; INCR is handled by doMode itself, as LINCR shows.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t.r.fl.LINCR);
  EXPECT_EQ(t.con.out, "");
}

TEST(Units, ComparesWithTheInputUnits) {
  struct C {
    const char* unitin;
    const char* stmt;
    bool ok;
  } cases[] = {
      {"MM", "UNITS/MMX", true},    {"MM", "UNITS/MM", true},     {"MM", "UNITS/INCHES", false},
      {"IN", "UNITS/INCH", true},   {"IN", "UNITS/INCHES", true}, {"IN", "UNITS/MM", false},
      {"", "UNITS/INCHES", false},  {"", "UNITS/MM", false},
  };
  for (const C& c : cases) {
    // A new run for each row keeps the console empty and the statement number at 1.
    TestRun t;
    t.r.ch.UNITIN.set(c.unitin);
    t.r.rs.UNITFC = 1.0;
    test::statement(t, c.stmt);
    PPUNIT(t.r);
    EXPECT_EQ(t.con.out, c.ok ? "" : msgLine(-45, kTxt45, 1) + "\n") << c.stmt;
    // The statement only compares: the input units stay as they were even after a mismatch.
    EXPECT_TRUE(t.r.ch.UNITIN == c.unitin);
  }
}

TEST(Pitch, TakesTheValue) {
  TestRun t;
  test::statement(t, "PITCH/.0625");
  PPPITC(t.r);
  // Exact comparison is fine here, .0625 being 1/16.
  EXPECT_EQ(t.r.rs.PITCH, 0.0625);
  test::statement(t, "PITCH/1");
  PPPITC(t.r);
  EXPECT_EQ(t.r.rs.PITCH, 1.0);
  // No value, or a word: reported, the pitch stays.
  test::statement(t, "PITCH");
  PPPITC(t.r);
  test::statement(t, "PITCH/FINE");
  PPPITC(t.r);
  EXPECT_EQ(t.r.rs.PITCH, 1.0);
  EXPECT_EQ(test::lines(t.con.out), (std::vector<std::string>{msgLine(-5, kTxt5, 3), msgLine(-2, kTxt2, 4)}));
}

TEST(Includ, FolderFromTheRawLine) {
  TestRun t;
  const std::string dir = t.dir / "mac,ros";  // a comma the reader would split on
  // The folder has to exist, or the handler would print the warning tested in the next case.
  std::filesystem::create_directories(dir);
  // The remark after the blank must not become part of the folder name.
  test::statement(t, "INCLUD/" + dir + " $$ macro folder");
  PPINCL(t.r);
  EXPECT_EQ(t.r.ch.MACDIR.str(), dir);
  EXPECT_EQ(t.con.out, "");
  EXPECT_EQ(t.r.ctl.NWARN, 0);
}

TEST(Includ, MissingFolderIsToldAtOnce) {
  TestRun t;
  test::statement(t, "INCLUD/C:\\MY MACROS");
  PPINCL(t.r);
  // The path ends at its first blank, so a folder name with a blank is cut short.
  EXPECT_EQ(t.r.ch.MACDIR.str(), "C:\\MY");
  const std::string line = "%%% WARNING - MACRO FOLDER NOT FOUND: C:\\MY";
  EXPECT_EQ(t.con.out, line + "\n");
  // The same line goes to the console, the listing and the status output, and counts as one
  // warning.
  EXPECT_EQ(t.listing(), std::vector<std::string>{line});
  EXPECT_EQ(t.status(), std::vector<std::string>{line});
  EXPECT_EQ(t.r.ctl.NWARN, 1);
}

// Each help screen: title, underline, lines of 80 characters behind 12 blanks.
void expectScreen(const std::string& out, const std::string& title, const std::vector<std::string>& holds) {
  std::vector<std::string> screen = test::lines(out);
  // Guards the two indexed lines below; a failed ASSERT leaves this helper only, and the caller
  // goes on to its own checks.
  ASSERT_GE(screen.size(), 3u) << title;
  for (const std::string& l : screen) EXPECT_EQ(l.size(), 92u) << l;
  EXPECT_EQ(screen[0], std::string(12, ' ') + test::pad(title, 80));
  // The underline is one shorter when the title ends in a blank: the 25 characters of the PPLIST
  // title get 24 equal signs. The title must not be empty, as back() needs a character.
  EXPECT_EQ(screen[1], std::string(12, ' ') + test::pad(std::string(title.size() - (title.back() == ' '), '='), 80));
  for (const std::string& h : holds) {
    bool found = false;
    // Whole lines are compared, so the blanks that indent an entry count too.
    for (const std::string& l : screen) found = found || l == std::string(12, ' ') + test::pad(h, 80);
    EXPECT_TRUE(found) << title << ": " << h;
  }
}

TEST(Mode, HelpScreens) {
  struct C {
    void (*fn)(zem::Run&);
    std::string title;
    std::vector<std::string> holds;
  } cases[] = {
      {[](zem::Run& r) { PPMODE(r); }, "MODE specification.",
       {"MODE / INCH     ===>            N11 G20", "MODE / MM       ===>            N12 G21"}},
      {PPMODEX, "MODE specification.", {"MODE / INCH     ===>            N11 G20"}},
      {PPUNIT, "MODE specification.", {"UNITS/  INCHES", "        MM", "UNITS / INCH"}},
      {PPPITC, "MODE specification.", {"PITCH/  p", "PITCH / .0625"}},
      {PPINCL, "INCLUD APTsource macro folder", {"INCLUD/folder_path", "INCLUD/C:\\APT\\MACRO"}},
      {PPPPLI, "PPLIST - Control listing ", {}},
  };
  for (const C& c : cases) {
    TestRun t;
    t.r.fl.LHELP = true;
    t.r.st.NPARAM = 0;
    c.fn(t.r);
    expectScreen(t.con.out, c.title, c.holds);
    EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0) << c.title;
    // Help text goes to the console alone, and the listing stays empty.
    EXPECT_EQ(t.listing(), std::vector<std::string>{}) << c.title;
  }
  // Outside help mode the PPLIST screen routine does nothing.
  TestRun t;
  PPPPLI(t.r);
  // Without help mode PPMODEX prints nothing either.
  PPMODEX(t.r);
  EXPECT_EQ(t.con.out, "");
}

}  // namespace
}  // namespace zem
