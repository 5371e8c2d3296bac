/*
 * Checks the message routines by their results: warn, error and report write into a TestRun, and
 * the listing, the status file, the console text and the two counts are compared with what is
 * expected. Loops over reported cases make a new TestRun for each case, so counts start at zero
 * and no earlier line is left over. The last two tests need no run; they ask messageFace and the
 * table directly, program by program.
 */
#include <gtest/gtest.h>

#include <map>

#include "core/kernel/errmsg.h"
#include "core/kernel/messagerules.h"
#include "core/kernel/program.h"
#include "core/kernel/run.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

// The flag warning picks the routine to call, and line is the whole text expected, the same in all
// three places.
struct MsgCase {
  Msg msg;
  bool warning;
  int isn;
  std::string word;
  std::string line;
};

TEST(Errmsg, WritesOneLineToListingStatusAndConsole) {
  // ZAXISX, ZAXISXYZ and ON cover a word of exactly six characters, one cut to six and one filled
  // up with blanks. EndBeforeFini is given a word its row does not name, and the line must not
  // show it. The ISN stands right-aligned in nine columns.
  const MsgCase cases[] = {
      {Msg::InvalidParameter, false, 7, "ZAXISX",
       "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   ZAXISX ISN =         7"},
      {Msg::InvalidParameter, false, 7, "ZAXISXYZ",
       "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   ZAXISX ISN =         7"},
      {Msg::InvalidParameter, false, 8, "ON", "!!! ERROR!  - INVALID COMMAND PARAMETER ====>   ON     ISN =         8"},
      {Msg::EndBeforeFini, true, 120, "FINI", "%%% WARNING - END OF FILE BEFORE FINI SYNTAX --  ISN =       120"},
      {Msg::UnrecognizedMajorWord, false, 2, "SPLINE",
       "!!! ERROR!  - UNRECOGNIZED MAJOR WORD ========> SPLINE ISN =         2"},
      {Msg::CannotFeedRotary, false, 0, "", "!!! ERROR!  - MACHINE UNABLE TO FEED ROTARY AXIS ISN =         0"},
      // A number the program's table has no text for names itself.
      {Msg::NoCsinkDepth, false, 5, "", "!!! ERROR!  - MESSAGE 99     HAS NO TEXT ------  ISN =         5"},
  };
  for (const MsgCase& c : cases) {
    TestRun t;
    (c.warning ? warn : error)(t.r, c.msg, c.isn, c.word);
    EXPECT_EQ(t.listing(), std::vector<std::string>{c.line}) << c.line;
    EXPECT_EQ(t.status(), std::vector<std::string>{c.line}) << c.line;
    // The console is one string with a newline after the line; the other two are compared as
    // lists, so a second line would fail there too.
    EXPECT_EQ(t.con.out, c.line + "\n") << c.line;
    EXPECT_EQ(t.r.ctl.NWARN, c.warning ? 1 : 0) << c.line;
    EXPECT_EQ(t.r.ctl.NERR, c.warning ? 0 : 1) << c.line;
  }
}

TEST(Errmsg, EveryReportCounts) {
  TestRun t;
  error(t.r, Msg::InvalidSyntax, 1);
  // The same message at the same ISN once more: repeats are not merged, so NERR must be 2.
  error(t.r, Msg::InvalidSyntax, 1);
  warn(t.r, Msg::FeedBelowMinimum, 1);
  EXPECT_EQ(t.r.ctl.NERR, 2);
  EXPECT_EQ(t.r.ctl.NWARN, 1);
}

TEST(Errmsg, ClosedListingStillCountsAndReports) {
  TestRun t;
  // Neither the count nor the status file may hang on the listing: with it closed, NERR still
  // rises and the status file still gets its one line.
  t.r.f.lst.close();
  error(t.r, Msg::NumberExpected, 4);
  EXPECT_EQ(t.r.ctl.NERR, 1);
  EXPECT_EQ(t.status().size(), 1u);
}

// A message without a number goes where its row sends it, in the order
// listing, status file, console, with its pieces in place; a counted error
// counts one error and no warning, a note counts nothing.
TEST(Errmsg, LinesGoWhereTheirRowSendsThem) {
  struct Case {
    ProgId prog;
    Msg msg;
    std::string_view a, b, c;
    std::string line;
    bool listing, status;
    std::string console;
    int errors;
  };
  const std::string param = "%%% ERROR INVALID PARAMETER ===> XAXIS";
  // The piece brings its own blanks: it is six wide with four in front, which with the blank in
  // the row's text makes five before the 12.
  const std::string travel = "%%% EXCEEDED Y-AXIS TOTAL TRAVEL AT SEQNO     12";
  const std::string milling = "!!! ERROR: MILLING FEATURE UNAVAILABLE";
  const std::string fit = " ### PART COUNT  1234.5000 DOES NOT FIT THE LOOP LINE";
  const Case cases[] = {
      {ProgId::Halvetor, Msg::MillingUnavailable, {}, {}, {}, milling, true, true, milling + "\n", 1},
      {ProgId::Halvetor, Msg::AxisTravelExceeded, "Y", "    12", {}, travel, true, true, "", 1},
      {ProgId::Halvetor, Msg::UnrecognizedProbe, {}, {}, {}, " %%% ERROR, UNRECOGNIZED PROBE COMMAND", true, false,
       "", 1},
      {ProgId::Salquin, Msg::LatheParameter, "XAXIS", {}, {}, param, true, false, " " + param + "\n", 1},
      {ProgId::Tovrick, Msg::FieldDoesNotFit, "PART COUNT", " 1234.5000", "THE LOOP LINE", fit, true, true, "", 0},
  };
  for (const Case& c : cases) {
    // The program has to be one that reports the row, as report asserts this; the LatheParameter
    // case therefore runs under Salquin.
    TestRun t(c.prog);
    report(t.r, c.msg, c.a, c.b, c.c);
    const std::vector<std::string> one{c.line}, none{};
    EXPECT_EQ(t.listing(), c.listing ? one : none) << c.line;
    EXPECT_EQ(t.status(), c.status ? one : none) << c.line;
    EXPECT_EQ(t.con.out, c.console) << c.line;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.line;
    // No case here is a WarningLine row, so NWARN stays 0 for the errors and the note alike.
    EXPECT_EQ(t.r.ctl.NWARN, 0) << c.line;
  }
}

// The number and text a message has in each program, where the programs
// differ: the three-axis and turning programs number the units and
// register-limit reports in their shorter tables, the lathe has texts of its
// own.
TEST(Errmsg, ProgramsNumberAndWordTheirMessages) {
  struct Case {
    Msg msg;
    ProgId prog;
    int number;
    std::string text;
  };
  const Case cases[] = {
      {Msg::UnitsMismatch, ProgId::Halvetor, 45, "- UNITS NOT SAME AS MACHIN UNITS -- "},
      {Msg::UnitsMismatch, ProgId::Tovrick, 31, "- UNITS NOT SAME AS MACHIN UNITS -- "},
      {Msg::RegisterLow, ProgId::Drunmere, 46, "- DATA LESS THAN REGISTER LIMIT --- "},
      {Msg::RegisterHigh, ProgId::Salquin, 33, "- DATA GREATER THAN REGISTER LIMIT- "},
      {Msg::BOverTravel, ProgId::Drunmere, 31, "- B-AXIS OVER TRAVEL LIMIT -------- "},
      {Msg::ToolAlreadyInSpindle, ProgId::Tovrick, 34, "- TOOL REQUESTED ALREADY IN SPINDL- "},
      {Msg::CriticalData, ProgId::Tovrick, 38, "- CRITICAL DATA INVALID ----------- "},
      {Msg::CriticalData, ProgId::Salquin, 40, "- CRITICAL DATA INVALID ----------- "},
      {Msg::ChuckHasNoRanges, ProgId::Salquin, 38, "- CHUCK SPINDLE HAS NO RANGES ----- "},
      {Msg::ToolOrderFull, ProgId::Halvetor, 38, "- CRITICAL DATA INVALID ----------- "},
      {Msg::ToolOrderFull, ProgId::Salquin, 39, "- TOOL ORDER LIST FULL ------------ "},
      {Msg::NoCsinkDepth, ProgId::Tovrick, 99, "- MESSAGE 99     HAS NO TEXT ------ "},
      {Msg::NoCsinkDepth, ProgId::Salquin, 99, "- NO CSINK DEPTH OR DIAMETER ------ "},
  };
  for (const Case& c : cases) {
    char scratch[64];
    const MsgFace f = messageFace(c.msg, progBit(c.prog), scratch);
    EXPECT_EQ(f.number, c.number) << c.text;
    EXPECT_EQ(f.text, c.text) << static_cast<int>(c.prog);
  }
}

// Each program's own table is whole: every number from 1 to its count has
// a message the program reports, and a number stands for one text only.
TEST(Errmsg, EveryProgramsTableIsWholeAndUnambiguous) {
  for (int p = 0; p < kProgramRows; ++p) {
    const Program& prog = kPrograms[p];
    std::map<int, std::string> texts;
    for (int i = 0; i < static_cast<int>(Msg::kCount); ++i) {
      const MsgRow& row = kMessages[i];
      if (!prog.holds(row.progs) || row.face.number == 0) continue;
      char scratch[64];
      const MsgFace f = messageFace(row.id, prog.bit(), scratch);
      // emplace keeps the first text of a number and hands it back when the number comes again, so
      // the comparison below catches two rows with one number and different texts. Under Halvetor,
      // CriticalData and ToolOrderFull share 38 with the same text, and pass.
      const auto [it, added] = texts.emplace(f.number, std::string(f.text));
      EXPECT_EQ(it->second, f.text) << prog.name << " " << f.number;
    }
    // Only a gap between 1 and the count fails; a number above the count may be present but is not
    // asked for.
    for (int n = 1; n <= prog.msg.count; ++n) EXPECT_TRUE(texts.count(n)) << prog.name << " " << n;
  }
}

}  // namespace
}  // namespace zem
