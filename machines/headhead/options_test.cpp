// The head-head machine's start state, its SET and MODE words and the B
// preference that LIMITS leaves, through the handlers as the main loop and
// the configuration reader call them.
#include <gtest/gtest.h>

#include "core/motion/setup.h"
#include "core/output/mode.h"
#include "core/output/set.h"
#include "machines/headhead/state.h"
#include "tests/support/cfg_run.h"
#include "tests/support/registers.h"
#include "tests/support/statement.h"

namespace zem::test {
namespace {

using headhead::head;
using Lines = std::vector<std::string>;

struct Drun : TestRun {
  Drun() : TestRun(ProgId::Drunmere) {}
  void stmt(const std::string& s) { statement(*this, s); }
  Lines messages() const { return lines(con.out); }
};

TEST(HeadOptions, StartState) {
  Drun t;
  const zem::Run& r = t.r;
  const headhead::HeadState& h = head(t.r);
  EXPECT_EQ(r.ch.MACTYP, "MILL");
  EXPECT_EQ(r.rs.RAPRAT, 100.0);
  EXPECT_EQ(r.rs.LINTOL, 0.0010000000474974513);
  EXPECT_FALSE(r.fl.LLINT);
  EXPECT_EQ(r.rot.BMIN, -110.0);
  EXPECT_EQ(r.rot.BMAX, 110.0);
  EXPECT_EQ(r.rot.CMIN, -300.0);
  EXPECT_EQ(r.rot.CMAX, 300.0);
  EXPECT_EQ(r.rot.MAXDPM, 360.0);
  EXPECT_FALSE(r.rot.LCLAUT);  // the heads have no clamps
  EXPECT_FALSE(r.fl.LROTCW);   // the part does not turn
  EXPECT_EQ(r.rs.FEDMIN, 0.1);
  EXPECT_EQ(r.geo.TLAXIS, (Vec3{0, 0, 1}));
  EXPECT_EQ(h.zStroke, 23.621999740600586);
  EXPECT_EQ(h.wStroke, 33.6619987487793);
  EXPECT_EQ(h.wHome, 68.875);
  EXPECT_EQ(h.CTOTAL, 0.0);
  EXPECT_EQ(h.BMODE, 0);
  EXPECT_FALSE(h.CUNWND);
  EXPECT_FALSE(h.pivotComp);
  EXPECT_EQ(r.geo.PIVLEN, 0.0);
}

TEST(HeadOptions, PivotLengthIsScaledAndSwitched) {
  Drun t;
  t.r.rs.UNITFC = static_cast<double>(25.4f);  // MACHIN/...,UNITS,INCHES,OUT,MM
  t.stmt("SET/PIVOTZ,12.5");
  doSet(t.r);
  EXPECT_EQ(t.r.geo.PIVLEN, 12.5 * static_cast<double>(25.4f));
  EXPECT_EQ(t.r.geo.PIVLEN, 317.49999523162842);
  EXPECT_TRUE(head(t.r).pivotComp);
  t.stmt("SET/PIVOTZ,2,OFF");
  doSet(t.r);
  EXPECT_EQ(t.r.geo.PIVLEN, 2.0 * static_cast<double>(25.4f));
  EXPECT_FALSE(head(t.r).pivotComp);
  EXPECT_EQ(t.messages(), Lines{});
}

// Without a number nothing changes, and the run says so: SET/PIVOTZ,OFF
// meant to take the pivot off leaves it added.
TEST(HeadOptions, PivotWithoutALengthIsReported) {
  Drun t;
  t.stmt("SET/PIVOTZ,2");
  doSet(t.r);
  const std::string unchanged = "%%% WARNING - SET/PIVOTZ WITHOUT A LENGTH: THE PIVOT LENGTH IS UNCHANGED";
  for (const char* s : {"SET/PIVOTZ,OFF", "SET/PIVOTZ,ON", "SET/PIVOTZ"}) {
    t.stmt(s);
    doSet(t.r);
    EXPECT_EQ(t.r.geo.PIVLEN, 2.0) << s;
    EXPECT_TRUE(head(t.r).pivotComp) << s;
  }
  EXPECT_EQ(t.messages(), (Lines{unchanged, unchanged, unchanged}));
  EXPECT_EQ(t.r.ctl.NWARN, 3);
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

// The lengths the configuration's settings give are inches, as its travel
// limits, whatever the part program's units: millimetres for metric output.
TEST(HeadOptions, SettingLengthsOfTheConfigurationAreInches) {
  const struct {
    const char* machin;
    double f;
  } units[] = {{"MACHIN/M,UNITS,MM,OUT,MM", 25.4}, {"MACHIN/M,UNITS,MM,OUT,INCHES", 1.0}};
  for (const auto& u : units) {
    SCOPED_TRACE(u.machin);
    CfgRun t({}, ProgId::Drunmere);
    t.cfg("M.CFG", config("SET/PIVOTZ,6,ON\nSET/STROKE,ZAXIS,20\nSET/STROKE,WAXIS,10\nSET/ZSHIFT,1,GAGEZ,ON\n"
                          "SET/WZHOME,3\n",
                          kRegs));
    t.machin(std::string(u.machin) + "\nFINI\n");
    ASSERT_EQ(t.read(), -1);
    EXPECT_DOUBLE_EQ(t.r.geo.PIVLEN, 6 * u.f);
    EXPECT_DOUBLE_EQ(head(t.r).zStroke, 20 * u.f);
    EXPECT_DOUBLE_EQ(head(t.r).wStroke, 10 * u.f);
    EXPECT_DOUBLE_EQ(head(t.r).zShift, 1 * u.f);
    EXPECT_DOUBLE_EQ(head(t.r).wHome, 3 * u.f);
  }
}

TEST(HeadOptions, SetKeywordsAndTheirErrors) {
  struct C {
    const char* stmt;
    std::string msg;  // the one message line, or none
  } cases[] = {
      {"SET/PIVOTZ,3,MAYBE", msgLine(-7, kTxt7, 1)},
      {"SET/ZSHIFT,0.5", msgLine(-5, kTxt5, 1)},
      {"SET/ZSHIFT,0.5,GAGEZ", msgLine(-5, kTxt5, 1)},
      {"SET/ZSHIFT,0.5,GAGEZ,ON", ""},
      {"SET/HOLD,BAXIS", ""},
      {"SET/HOLD,CAXIS", msgLine(-3, kTxt3, 1, "CAXIS")},
      {"SET/STROKE,XAXIS,5", ""},
      {"SET/STROKE,WAXIS,20", ""},
      {"SET/WZHOME,60", ""},
      // The table-table machine's keywords are unknown here.
      {"SET/ROTARY,TYPE,2", msgLine(-3, kTxt3, 1, "ROTARY")},
      {"SET/XYROT,PLUS", msgLine(-3, kTxt3, 1, "XYROT")},
  };
  for (const C& c : cases) {
    Drun t;
    t.stmt(c.stmt);
    doSet(t.r);
    EXPECT_EQ(t.messages(), c.msg.empty() ? Lines{} : Lines{c.msg}) << c.stmt;
  }
  Drun t;
  t.stmt("SET/ZSHIFT,0.5");  // reported, and in force all the same
  doSet(t.r);
  EXPECT_EQ(head(t.r).zShift, 0.5);
  t.stmt("SET/ZSHIFT,0.25,GAGEZ,ON");
  doSet(t.r);
  EXPECT_EQ(head(t.r).zShift, 0.25);
  EXPECT_TRUE(head(t.r).gagez);
  t.stmt("SET/STROKE,WAXIS,20");
  doSet(t.r);
  EXPECT_EQ(head(t.r).wStroke, 20.0);
  t.stmt("SET/STROKE,XAXIS,5");
  doSet(t.r);
  EXPECT_EQ(head(t.r).zStroke, headhead::kZStroke);
  EXPECT_EQ(head(t.r).wStroke, 20.0);
}

TEST(HeadOptions, ModeWords) {
  struct C {
    const char* stmt;
    int bmode;
    bool unwind;
    std::string msg;
  } cases[] = {
      {"MODE/BAXIS,PLUS", 1, false, ""},
      {"MODE/BAXIS,MINUS", -1, false, ""},
      {"MODE/BAXIS,ZERO", 0, false, ""},
      {"MODE/CAXIS,UNWIND,ON", 0, true, ""},
      {"MODE/CAXIS,UNWIND", 0, false, msgLine(-4, kTxt4, 1)},
      {"MODE/CAXIS,ON", 0, false, msgLine(-4, kTxt4, 1)},
      {"MODE/WAXIS,ON", 0, false, msgLine(-4, kTxt4, 1)},
  };
  for (const C& c : cases) {
    Drun t;
    t.stmt(c.stmt);
    doMode(t.r);
    EXPECT_EQ(head(t.r).BMODE, c.bmode) << c.stmt;
    EXPECT_EQ(head(t.r).CUNWND, c.unwind) << c.stmt;
    EXPECT_EQ(t.messages(), c.msg.empty() ? Lines{} : Lines{c.msg}) << c.stmt;
  }
  // The core's words stay the core's.
  Drun t;
  test::defineRegister(t.r, {RN_G3, "G", 211, true, 0, 99});  // the positioning code's register
  t.stmt("MODE/INCR");
  doMode(t.r);
  EXPECT_TRUE(t.r.fl.LINCR);
  EXPECT_EQ(t.messages(), Lines{});
}

TEST(HeadOptions, LimitsThatKeepBAbovePrefersPlus) {
  struct C {
    const char* stmt;
    int bmode;
  } cases[] = {
      {"LIMITS/BAXIS,-5,110", 1},
      {"LIMITS/BAXIS,-6,110", 0},
      {"LIMITS/BAXIS,-110,110", 0},
      {"LIMITS/BAXIS,-5,110,CAXIS,1", 0},  // an error: the statement does not count
  };
  for (const C& c : cases) {
    Drun t;
    t.stmt(c.stmt);
    PPLIMI(t.r);
    EXPECT_EQ(head(t.r).BMODE, c.bmode) << c.stmt;
  }
}

}  // namespace
}  // namespace zem::test
