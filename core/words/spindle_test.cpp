// Spindle and coolant: the statement forms, speed limits and directions, the
// coolant codes, and what is held for the restart block.
#include "core/kernel/help.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem::test {
namespace {

struct Spindle : WordRun {
  Spindle() { r.fl.LFROM = true; }  // the part program's FROM is done
};

const std::string kW12 = msgLine(true, "- SPINDLE REQUESTED EXCEEDS MAXIMUM ", 1);
const std::string kW13 = msgLine(true, "- SPINDLE REQUESTED BELOW MINIMUM - ", 1);

std::string rpmLine(const std::string& field10) { return "  **** SPINDLE RPM = " + field10; }

TEST(Spindle, SpeedsDirectionsAndLimits) {
  struct Case {
    std::string stmt;
    std::vector<std::string> nc;
    std::vector<std::string> lst;  // listing lines after the statement's blocks
    double rpm;
    int dir;
  };
  const std::vector<Case> cases = {
      {"SPINDL/RPM,1200,CLW", {"N1 S1200 M3"}, {rpmLine("     1200.")}, 1200, 1},
      {"SPINDL/RPM,1200", {"N1 S1200 M3"}, {rpmLine("     1200.")}, 1200, 1},
      {"SPINDL/RPM,800,CCLW", {"N1 S800 M4"}, {rpmLine("      800.")}, 800, -1},
      {"SPINDL/600", {"N1 S600 M3"}, {rpmLine("      600.")}, 600, 1},
      {"SPINDL/600,RPM,CCLW", {"N1 S600 M4"}, {rpmLine("      600.")}, 600, -1},
      {"SPINDL/RPM,25000", {"N1 S20000 M3"}, {kW12, rpmLine("    20000.")}, 20000, 1},
      {"SPINDL/RPM,20000", {"N1 S20000 M3"}, {rpmLine("    20000.")}, 20000, 1},
      {"SPINDL/RPM,5", {"N1 S10 M3"}, {kW13, rpmLine("       10.")}, 10, 1},
      {"SPINDL/RPM,10", {"N1 S10 M3"}, {rpmLine("       10.")}, 10, 1},
      // 300 x 3.82 / 0.5 with 3.82 in single precision: a little below 2292.
      {"SPINDL/SFM,300", {"N1 S2292 M3"}, {rpmLine("     2292.")}, 300 * static_cast<double>(3.82f) / 0.5, 1},
      {"SPINDL/SMM,300,CCLW", {"N1 S2292 M4"}, {rpmLine("     2292.")}, 300 * static_cast<double>(3.82f) / 0.5, -1},
      {"SPINDL/OFF", {"N1 M5"}, {}, 1000, 0},
      {"SPINDL/ON", {"N1 M3"}, {}, 1000, 1},
      {"SPINDL/MAXRPM,8000", {}, {}, 1000, 0},
  };
  for (const Case& c : cases) {
    Spindle t;
    t.r.rs.CUTDIA = 0.5;
    t.run(PPSPIN, c.stmt);
    EXPECT_EQ(t.nc(), c.nc) << c.stmt;
    // The listing: the messages and the speed line (the block lines of
    // block output left aside).
    std::vector<std::string> got;
    for (const std::string& l : t.listing())
      if (l.rfind("N1 ", 0) != 0 && l.find("TIME =") == std::string::npos) got.push_back(l);
    EXPECT_EQ(got, c.lst) << c.stmt;
    EXPECT_EQ(t.r.rs.SPDRPM, c.rpm) << c.stmt;
    EXPECT_EQ(t.r.is.ISPDIR, c.dir) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, 0) << c.stmt;
  }
  Spindle t;
  t.run(PPSPIN, "SPINDL/MAXRPM,8000");
  EXPECT_EQ(t.r.rs.SPDMAX, 8000);
  t.run(PPSPIN, "SPINDL/RPM,9000");
  EXPECT_EQ(t.r.rs.SPDRPM, 8000);
}

TEST(Spindle, Errors) {
  struct Case {
    std::string stmt;
    std::string msg;
    double rpm;  // SPDRPM afterwards
  };
  const std::string e7 = msgLine(false, "- INVALID COMMAND SYNTAX ---------- ", 1);
  const std::string e4 = msgLine(false, "- UNRECOGNIZED COMMAND MINOR WORD - ", 1);
  const std::string e11 = msgLine(false, "- RPM CAN NOT BE COMPUTED, CUTTER=0 ", 1);
  const std::string e2 = msgLine(false, "- INVALID SYNTAX, NUMBER EXPECTED - ", 1);
  for (const Case& c : {Case{"SPINDL/600,RPM", e7, 1000}, Case{"SPINDL/600,CLW", e7, 1000},
                        Case{"SPINDL/FAST", e7, 1000}, Case{"SPINDL", e7, 1000},
                        Case{"SPINDL/LOCK", e7, 1000},  // no orient position on this machine
                        Case{"SPINDL/RPM,600,FWD", e4, 600},  // the speed is taken before the direction
                        Case{"SPINDL/SFM,300", e11, 1000}, Case{"SPINDL/RPM", e2, 1000},
                        Case{"SPINDL/RPM,FAST", e2, 1000}}) {
    Spindle t;
    t.run(PPSPIN, c.stmt);
    EXPECT_TRUE(t.nc().empty()) << c.stmt;
    EXPECT_EQ(t.listing(), std::vector<std::string>{c.msg}) << c.stmt;
    EXPECT_EQ(t.r.rs.SPDRPM, c.rpm) << c.stmt;
    EXPECT_EQ(t.r.ctl.NERR, 1) << c.stmt;
  }
}

TEST(Spindle, HeldForTheRestartBlock) {
  // Between a tool change and its first move, and before the part program's
  // FROM, a speed only presets S and the direction.
  for (int k = 0; k < 2; ++k) {
    Spindle t;
    if (k == 0)
      t.r.fl.LRESTR = true;
    else
      t.r.fl.LFROM = false;
    t.run(PPSPIN, "SPINDL/RPM,1200,CCLW");
    EXPECT_TRUE(t.nc().empty());
    EXPECT_EQ(t.value(RN_S1), 1200);
    EXPECT_EQ(t.value(RN_M3), 4);
    EXPECT_FALSE(t.marked(RN_S1));
    EXPECT_FALSE(t.marked(RN_M3));
    EXPECT_EQ(t.r.is.ISPDIR, -1);
  }
  // ON and OFF write at once, also while the restart block is due.
  Spindle t;
  t.r.fl.LRESTR = true;
  t.run(PPSPIN, "SPINDL/OFF");
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 M5"});
}

TEST(Spindle, SwitchBeforeTheNcFileIsOpen) {
  // SPINDL/ON in the configuration: the state is set, no block is written
  // (block output says so in the listing).
  Spindle t;
  t.r.f.nc.close();
  t.run(PPSPIN, "SPINDL/ON");
  EXPECT_EQ(t.r.is.ISPDIR, 1);
  EXPECT_EQ(t.value(RN_M3), 3);
  EXPECT_FALSE(t.marked(RN_M3));
  EXPECT_EQ(t.listing(), std::vector<std::string>{" %%% NC FILE NOT OPEN YET: OUTPUT NOT WRITTEN"});
  EXPECT_EQ(t.r.ctl.NBYTES, 0);
}

TEST(Spindle, FeedPerRevolutionFollowsTheSpeed) {
  Spindle t;
  t.run(PPFEDR, "FEDRAT/0.01,IPR");
  t.r.fl.LFDOUT = false;
  t.run(PPSPIN, "SPINDL/RPM,1000");
  EXPECT_DOUBLE_EQ(t.r.rs.FEED, 10.0);
  EXPECT_TRUE(t.r.fl.LFDOUT);
}

TEST(Spindle, HelpScreen) {
  Spindle t;
  t.r.fl.LHELP = true;
  t.run(PPSPIN, "SPINDL/ON");
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 18u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("SPINDLE control definition.", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + pad("===========================", 80));
  EXPECT_EQ(t.r.is.ISPDIR, 0);
}

// ---------------------------------------------------------------- coolant

struct Coolant : WordRun {
  Coolant(bool modal = false)
      : WordRun({{RN_N1, "N", 410, false, 0, 9999}, {RN_M2, "M", 210, modal, 0, 99}}) {}
};

TEST(Coolant, MinorWords) {
  struct Case {
    std::string word;
    double code;  // with the default G and M code table
    double configured;  // with an M2 line giving all seven codes
  };
  for (const Case& c : {Case{"ON", 8, 8}, Case{"FLOOD", 8, 8}, Case{"MIST", 7, 7}, Case{"THRU", 0, 20},
                        Case{"TAP", 0, 21}, Case{"AIR", 0, 22}, Case{"MIXED", 0, 23}, Case{"AUX", 0, 23},
                        Case{"OFF", 9, 9}, Case{"ONCE", 8, 8}}) {
    for (bool configured : {false, true}) {
      Coolant t;
      if (configured) {
        t.r.gm.MCOOL4 = 20;
        t.r.gm.MCOOL5 = 21;
        t.r.gm.MCOOL6 = 22;
        t.r.gm.MCOOL7 = 23;
      }
      double code = configured ? c.configured : c.code;
      t.run(PPCOOL, "COOLNT/" + c.word);
      EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 M" + std::to_string(static_cast<int>(code))}) << c.word;
      EXPECT_EQ(t.r.rs.COOLST, code) << c.word;
    }
  }
}

TEST(Coolant, HeldForTheRestartBlock) {
  Coolant t;
  t.r.fl.LRESTR = true;
  t.run(PPCOOL, "COOLNT/ON");
  EXPECT_TRUE(t.nc().empty());
  EXPECT_EQ(t.r.rs.COOLST, 8);
  EXPECT_EQ(t.value(RN_M2), 8);
}

TEST(Coolant, UnknownWordRepeatsTheCurrentCode) {
  const std::string e4 = msgLine(false, "- UNRECOGNIZED COMMAND MINOR WORD - ", 2);
  {
    Coolant t;  // M2 not modal: the current code again
    t.run(PPCOOL, "COOLNT/MIST");
    t.run(PPCOOL, "COOLNT/XYZ");
    EXPECT_EQ(t.nc(), (std::vector<std::string>{"N1 M7", "N2 M7"}));
    EXPECT_EQ(t.r.ctl.NERR, 1);
    EXPECT_EQ(t.r.rs.COOLST, 7);
  }
  Coolant t(true);  // modal: the unchanged code is dropped, no block
  t.run(PPCOOL, "COOLNT/MIST");
  t.run(PPCOOL, "COOLNT/XYZ");
  EXPECT_EQ(t.nc(), std::vector<std::string>{"N1 M7"});
  std::vector<std::string> lst = t.listing();
  EXPECT_EQ(lst.back(), e4);
}

TEST(Coolant, HelpScreen) {
  Coolant t;
  t.r.fl.LHELP = true;
  t.run(PPCOOL, "COOLNT/ON");
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 28u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("COOLNT syntax.", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + pad("==============", 80));
  EXPECT_EQ(con[27], std::string(12, ' ') + pad("\f", 80));
  EXPECT_TRUE(t.nc().empty());
}

}  // namespace
}  // namespace zem::test
