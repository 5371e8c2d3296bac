/*
 * Tests for the macro walker MACALL, the line reader PAROUT and the word splitter RCSV, run
 * against an in-memory run state. The Mac fixture builds that state, and each test then sets flags
 * or registers, feeds in macro text and compares what the run holds or has written. Lines given to
 * PAROUT alone leave their values in the registers or the statement, while lines run through
 * MACALL also reach the NC output as blocks. RCSV needs no run and fills only the caller's arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/output/output.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

// The float is widened on purpose: 99999.9f is 99999.8984375 as a double, so an exact comparison
// with the literal 99999.9 would fail.
constexpr double kForced = static_cast<double>(99999.9f);

struct Mac {
  TestRun t;
  // Bound to the run inside t, so t must stay declared ahead of it: members are initialized in
  // declaration order.
  Run& r = t.r;
  // Registers are defined before the NC output is opened. B1 and C1 are added here because the
  // RESET test reads and clears them.
  Mac() {
    test::millRegisters(r);
    test::defineRegister(r, {RN_B1, "B", 434, true, -360, 360});
    test::defineRegister(r, {RN_C1, "C", 434, true, -9999, 9999});
    t.openNc();
    r.is.LSTMOD = 0;
  }
  // A live reference into the register table, so tests can both preset and read it. The index is
  // not checked: name only registers the constructor has defined.
  Reg& reg(RegName n) { return r.reg.r[r.reg.idx(n)]; }
  std::vector<std::string> nc() { return t.nc(); }
  // Runs a macro of the given lines (an "END" is not added).
  void run(const std::vector<std::string>& lines) {
    MacroBody m;
    // Macro lines count from 1, so the first string goes to line[1]. Strings beyond kMacroLines
    // are dropped silently.
    for (std::size_t i = 0; i < lines.size() && i < kMacroLines; ++i) m.line[i + 1].set(lines[i]);
    MACALL(r, m);
  }
  // Runs PAROUT on one line and returns the exit code of a configuration
  // stop, or -1 when the line was taken.
  int parout(const std::string& line) {
    // Only RunStop is caught, so a table test can go on to its next case after a stop; another
    // exception still fails the test.
    try {
      PAROUT(r, Text<80>(line));
    } catch (const RunStop& s) {
      return s.code;
    }
    return -1;
  }
};

const std::string kStop = " POSTPROCESSOR TERMINATED ON CONFIGURATION ERROR !\n\n ENTER ANY CHARACTER TO CLOSE WINDOW";

TEST(Parout, NumbersAsTheReaderReadsThem) {
  struct Case {
    std::string item;
    double value;
  };
  const Case cases[] = {
      {"X1(1)", 1.0},
      {"X1(-2.5)", -2.5},
      {"X1(123456789)", 123456789.0},
      {"X1(0000000001.5)", 1.5},       // read whole, not from its first ten characters
      {"X1(.5)", 0.5},
      {"X1(-)", 0.0},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each case, so a mark or forced value left by the previous item cannot
    // satisfy the checks.
    Mac m;
    EXPECT_EQ(m.parout(c.item), -1) << c.item;
    EXPECT_DOUBLE_EQ(m.reg(RN_X1).VARNIC, c.value) << c.item;
    // NCLAST is moved to a value far from the programmed one, so the word goes out even when it
    // repeats the current value.
    EXPECT_EQ(m.reg(RN_X1).NCLAST, kForced);
    EXPECT_TRUE(m.r.reg.marked(RN_X1));
  }
}

TEST(Parout, ANumberNoRegisterHoldsIsAConfigurationError) {
  // Ten digits and the point make 1E9: more than the reader hands on. A
  // value longer than the 12 characters kept would be read as another
  // number.
  for (const std::string item : {"X1(1234567890)", "X1(00000000001.25)"}) {
    Mac m;
    EXPECT_EQ(m.parout(item), kExitFatal) << item;
  }
}

TEST(Parout, MacroVariables) {
  Mac m;
  // The qualification is needed: inside a TEST body plain Run would find the member function
  // testing::Test::Run instead of the type.
  zem::Run& r = m.r;
  r.rs.SEQNO = 11;
  r.rs.TOOLNO = 3;
  r.rs.TOOLNX = 4;
  r.rs.TLLEN = 5.5;
  r.rs.CLRPLN = 6;
  r.geo.FROMPT = {7, 8, 9, 0, 0, 1};
  r.geo.LOADPT = {10, 11, 12, 0};
  r.rs.FEED = 13;
  r.rs.SPDRPM = 14;
  r.rs.FIXCOD = 55;
  r.rs.COOLST = 8;
  r.rs.CUTRAD = 41;
  r.rs.TLOFNO = 15;
  // MACVAL is used from index 1, and each entry gets its own value, so &1 (101) cannot be mistaken
  // for &10, &11 or &12 (110 to 112).
  for (int i = 1; i <= 12; ++i) r.geo.MACVAL[i] = 100 + i;
  struct Case {
    std::string name;
    double value;
  };
  // Names match over their beginning: HOMEZX reads as HOMEZ and &1X as &1. PIVOTZ, CLEARZ and
  // CLEARW read 0 even though CLRPLN is 6, which only CLEARP returns.
  const Case cases[] = {
      {"SEQN", 11},  {"CURTL", 3},   {"NEXTL", 4},  {"GAGEZ", 5.5}, {"PIVOTZ", 0}, {"CLEARZ", 0},  {"CLEARW", 0},
      {"CLEARP", 6}, {"CURX", 7},    {"CURY", 8},   {"CURZ", 9},    {"HOMEX", 10}, {"HOMEY", 11},  {"HOMEZ", 12},
      {"FEED", 13},  {"FEEDS", 13},  {"RPM", 14},   {"FIXT", 55},   {"COOLNT", 8}, {"CDC", 41},    {"TLC", 15},
      {"&1", 101},   {"&9", 109},    {"&10", 110},  {"&11", 111},   {"&12", 112},  {"HOMEZX", 12}, {"&1X", 101},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(m.parout("S1(" + c.name + ")"), -1) << c.name;
    EXPECT_EQ(m.reg(RN_S1).VARNIC, c.value) << c.name;
  }
}

TEST(Parout, EmptyValueForcesTheCurrentValue) {
  Mac m;
  m.reg(RN_X1).VARNIC = 2;
  m.reg(RN_X1).NCLAST = 2;
  // Value and last output are both 2, so nothing has changed; the empty parentheses keep the 2 and
  // still bring out X2.
  m.run({"X1()", "END"});
  EXPECT_EQ(m.nc(), (std::vector<std::string>{"N1 X2."}));
}

TEST(Parout, SequenceNumberItemSwitchesNumbersOn) {
  Mac m;
  m.r.fl.LSEQNO = false;
  m.r.rs.SEQNO = 7;
  EXPECT_EQ(m.parout("N1(SEQN) G1(0)"), -1);
  EXPECT_TRUE(m.r.fl.LSEQNO);
  EXPECT_EQ(m.r.reg.r[1].VARNIC, 7);
}

TEST(Parout, ItemsAreSeparatedByOneCharacter) {
  Mac m;
  // A blank and a comma each serve as the one separator. With two, as in "X1(0), Y1(0)", the
  // second becomes part of the next name, which is then reported as " Y1".
  EXPECT_EQ(m.parout("X1(1) Y1(2),Z1(3)$ F1(4)"), -1);
  EXPECT_EQ(m.reg(RN_X1).VARNIC, 1);
  EXPECT_EQ(m.reg(RN_Y1).VARNIC, 2);
  EXPECT_EQ(m.reg(RN_Z1).VARNIC, 3);
  EXPECT_FALSE(m.r.reg.marked(RN_F1));  // after "$"
}

TEST(Parout, Failures) {
  struct Case {
    std::string line;
    std::string message;
  };
  // The name in the message is padded to 3 characters and the parameter to 12, so the blanks
  // matter. A signed variable such as -CURZ is refused in a register item, though a TRACUT line
  // accepts it.
  const Case cases[] = {
      {"X1(0), Y1(0)", " ### INVALID REGISTER IN MACRO:  Y1"},
      {"Q9(1)", " ### INVALID REGISTER IN MACRO: Q9 "},
      {"Z1(-CURZ)", " ### INVALID PARAMETER IN MACRO: -CURZ       "},
      {"Z1(HOME)", " ### INVALID PARAMETER IN MACRO: HOME        "},
      {"Z1(1-2)", " ### INVALID PARAMETER IN MACRO: 1-2         "},
      {"Z1(12", " ### INVALID PARAMETER IN MACRO: 12          "},
      {"'NO END", " ### NO CLOSING QUOTES FOUND"},
  };
  for (const Case& c : cases) {
    Mac m;
    EXPECT_EQ(m.parout(c.line), kExitFatal) << c.line;
    EXPECT_EQ(m.t.con.out, c.message + "\n" + kStop) << c.line;
    EXPECT_EQ(m.t.status(), (std::vector<std::string>{c.message})) << c.line;
  }
}

TEST(Parout, QuotedTexts) {
  Mac m;
  m.r.fl.LOPSKP = true;
  // Only the apostrophe text and the register block take the skip slash and a number, so X1 gets
  // N2 despite the three texts between. A lone double quote writes an empty line, and the IF
  // prefix is removed before the text is taken.
  m.run({"'(TOOL CHANGE)'", "\"%  \"", "\"", "IF[ORIG1]\"(ORIGIN ONE)\" TAIL\"", "X1(1)", "END"});
  // The apostrophe line is numbered like a text line; double-quoted texts
  // go out as they stand, up to the last double quote.
  EXPECT_EQ(m.nc(), (std::vector<std::string>{"/N1 (TOOL CHANGE)", "%  ", "", "(ORIGIN ONE)\" TAIL", "/N2 X1."}));
  EXPECT_EQ(m.r.ctl.NBYTES, 8);
}

TEST(Parout, TracutLineReplacesTheStatement) {
  Mac m;
  m.r.rot.ROTA = 30;
  // Differs from ROTA so that the expected -30 proves CURBA reads ROTA and not this angle.
  m.r.rot.ROTB = 45;
  m.r.geo.FROMPT = {1, 2, 3, 0, 0, 1};
  EXPECT_EQ(m.parout("TRACUT/ZXROT,-CURBA"), -1);
  EXPECT_EQ(m.r.st.NPARAM, 3);
  EXPECT_EQ(m.r.st.WORD[2].trim(), "ZXROT");
  EXPECT_EQ(m.r.st.PARAM[3], -30);
  EXPECT_TRUE(m.r.st.LNUM[3]);  // a substituted value is a number
  EXPECT_EQ(m.parout("TRACUT/TRANSL,-CURX,CURY,5"), -1);
  EXPECT_EQ(m.r.st.NPARAM, 5);
  EXPECT_EQ(m.r.st.PARAM[3], -1);
  EXPECT_EQ(m.r.st.PARAM[4], 2);
  EXPECT_EQ(m.r.st.PARAM[5], 5);
  EXPECT_TRUE(m.r.st.LNUM[5]);
  // Both lines are composed onto the cutter-path matrix: the translation
  // comes last, so it is the matrix's translation as it stands.
  EXPECT_EQ(m.r.ctl.NERR, 0);
  // Entries 9 to 11 hold the X, Y and Z shift: -CURX gives -1 and CURY gives 2 from FROMPT, and 5
  // is the literal.
  EXPECT_EQ(m.r.tl.TRMAT[9], -1);
  EXPECT_EQ(m.r.tl.TRMAT[10], 2);
  EXPECT_EQ(m.r.tl.TRMAT[11], 5);
}

TEST(Macall, ControlLines) {
  Mac m;
  // With these two flags the IF[ORIG1] line runs and the IF[ORIG2] line is passed over, so /G01
  // appears and no G02 does.
  m.r.fl.LORGRP = true;
  m.r.fl.LORFIX = false;
  m.run({
      "SEQNO/OFF",
      "OPSKIP/ON",
      "G1(0) X1(1)",
      "IF[ORIG1]G1(1)",
      "IF[ORIG2]G1(2)",
      "OPSKIP/OFF",
      "SEQNO/ON",
      "LTRADR 03 XX",
      "X1(2)",
      "END",
      "X1(9)",
  });
  // Blocks written while numbering is off use up no number, so the first numbered one is N1.
  // LTRADR 03 renames register 3, here X1, which turns X2. into XX2.; the line after END never
  // runs.
  EXPECT_EQ(m.nc(), (std::vector<std::string>{"/G00 X1.", "/G01", "N1 XX2."}));
  EXPECT_EQ(m.r.reg.r[3].REGLTR.sv(), "XX      ");
}

TEST(Macall, MacroWithoutEndRunsAllItsLines) {
  Mac m;
  std::vector<std::string> lines;
  // A different S value on each line makes each one produce a block. The literal N31 S31 below
  // ties the test to a kMacroLines of 31.
  for (int i = 1; i <= kMacroLines; ++i) lines.push_back("S1(" + std::to_string(i) + ")");
  m.run(lines);
  std::vector<std::string> nc = m.nc();
  ASSERT_EQ(nc.size(), static_cast<std::size_t>(kMacroLines));
  EXPECT_EQ(nc.back(), "N31 S31");
}

TEST(Macall, OnlyEndWritesNothing) {
  Mac m;
  m.run({"END", "X1(1)"});
  EXPECT_TRUE(m.nc().empty());
}

TEST(Macall, LineWithoutItemsWritesThePendingBlock) {
  Mac m;
  // Z4 is pending before the macro starts. "M30" has no parentheses and adds no word, yet ending
  // the line still writes the block.
  m.r.reg.set(RN_Z1, 4);
  m.run({"M30", "END"});
  EXPECT_EQ(m.nc(), (std::vector<std::string>{"N1 Z4."}));
}

TEST(Macall, ResetLine) {
  Mac m;
  m.reg(RN_B1).VARNIC = 90;
  m.reg(RN_B1).NCLAST = 90;
  m.reg(RN_C1).VARNIC = 720;
  m.r.rot.ROTA = 90;
  m.r.rot.ROTB = 720;
  m.r.rot.ROTC = 12.5;
  m.r.rot.ROTBL = 90;
  m.r.rot.ROTCL = 720;
  m.run({"RESET", "END"});
  EXPECT_EQ(m.reg(RN_B1).VARNIC, 0);
  EXPECT_EQ(m.reg(RN_B1).NCLAST, 0);
  EXPECT_EQ(m.reg(RN_C1).VARNIC, 0);
  // All five angles start above zero, so one left at its starting value would make the sum differ
  // from 0.
  EXPECT_EQ(m.r.rot.ROTA + m.r.rot.ROTB + m.r.rot.ROTC + m.r.rot.ROTBL + m.r.rot.ROTCL, 0);
  EXPECT_EQ(m.t.listing(), (std::vector<std::string>{"<<<<< RESET ROTARY AXIS >>>>>"}));
  EXPECT_TRUE(m.nc().empty());
}

TEST(Macall, BadLetterAddressLineStops) {
  struct Case {
    std::string line;
    std::string message;
  };
  // The number must be two digits naming a defined register: 65 and 00 are refused, 2X is no
  // number, and 20 is well formed but not defined. A missing letter has its own message.
  const Case cases[] = {
      {"LTRADR 65 X", " ### INVALID REGISTER IN MACRO: 65 "},
      {"LTRADR 00 X", " ### INVALID REGISTER IN MACRO: 00 "},
      {"LTRADR 2X X", " ### INVALID REGISTER IN MACRO: 2X "},
      {"LTRADR 20 X", " ### INVALID REGISTER IN MACRO: 20 "},  // no such register
      {"LTRADR 02", " ### INVALID LETTER ADDRESS IN MACRO: 02 "},
  };
  for (const Case& c : cases) {
    Mac m;
    int code = -1;
    try {
      m.run({c.line, "END"});
    } catch (const RunStop& s) {
      code = s.code;
    }
    EXPECT_EQ(code, kExitFatal) << c.line;
    EXPECT_EQ(m.t.status(), (std::vector<std::string>{c.message})) << c.line;
  }
  Mac m;
  m.run({"LTRADR  5 Q", "END"});  // blanks in the number are ignored
  EXPECT_EQ(m.r.reg.r[5].REGLTR.sv(), "Q       ");
}

TEST(Rcsv, Words) {
  struct Case {
    std::string line;
    std::vector<std::string> words;
    std::vector<double> values;  // NaN: not a number
  };
  const double no = std::nan("");
  // Whole numbers gain a point, an empty word becomes "." with value 0, and parentheses and blanks
  // inside words vanish. "$$" ends the line. In the last case A stands in column 72 and is the
  // last character read, so ",B" is lost.
  const Case cases[] = {
      {"DRILL/&1,&2 $$ PECK", {"DRILL", "&1", "&2"}, {no, no, no}},
      {"COOLNT,THRU $$", {"COOLNT", "THRU"}, {no, no}},
      {"GOTO/1,2.5,-3", {"GOTO", "1.", "2.5", "-3."}, {no, 1, 2.5, -3}},
      {"A/1,", {"A", "1.", "."}, {no, 1, 0}},
      {"A/(1), B C", {"A", "1.", "BC"}, {no, 1, no}},
      {"", {"."}, {0}},
      {"X/1234567890", {"X", "1234567890."}, {no, no}},  // 1E9: no number the reader hands on
      {"X/0000000001.5", {"X", "0000000001.5"}, {no, 1.5}},
      {"X/1-2", {"X", "1-2."}, {no, no}},
      {std::string(71, ' ') + "A,B", {"A"}, {no}},
  };
  for (const Case& c : cases) {
    int nw = 0;
    // Words are stored from index 1, so a limit of 33 needs 34 elements.
    bool lnum[34];
    Text<16> word[34];
    double param[34];
    RCSV(c.line, nw, lnum, word, param, 33);
    ASSERT_EQ(nw, static_cast<int>(c.words.size())) << c.line;
    for (int k = 1; k <= nw; ++k) {
      EXPECT_EQ(word[k].trim(), c.words[static_cast<std::size_t>(k - 1)]) << c.line << " word " << k;
      const double v = c.values[static_cast<std::size_t>(k - 1)];
      EXPECT_EQ(lnum[k], !std::isnan(v)) << c.line << " word " << k;
      // param is compared only for numeric words; for the others nothing is expected of it.
      if (!std::isnan(v)) {
        EXPECT_DOUBLE_EQ(param[k], v) << c.line << " word " << k;
      }
    }
  }
}

TEST(Rcsv, BoundedByTheCallersTable) {
  int nw = 0;
  bool lnum[4];
  Text<16> word[4];
  double param[4];
  // Six words against a limit of 3: D, E and F are dropped without an error, and index 3 is the
  // last element the arrays have.
  RCSV("A,B,C,D,E,F", nw, lnum, word, param, 3);
  EXPECT_EQ(nw, 3);
  EXPECT_EQ(word[3].trim(), "C");
}

}  // namespace
}  // namespace zem
