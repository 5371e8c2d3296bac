#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/kernel/kernel.h"
#include "core/kernel/stages.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

// A run with registers, an NC file, a macro folder and user syntax, and the
// main pass of the statement loop over a part program (up to FINI).
struct Pass {
  TestRun t;
  Run& r = t.r;
  std::string macdir = t.dir / "mac";
  Pass() {
    test::millRegisters(r);
    test::defineRegister(r, {RN_P1, "P", 434, false, 0, 99});
    t.openNc();
    r.is.LSTMOD = 0;
    std::filesystem::create_directory(macdir);
    r.ch.MACDIR.set(macdir);
    syntax("PECK/&1,&2 $$", "G1(81) Z1(&1) F1(&2)$$");
    syntax("PECK/&1,&2,&3", "G1(82) Z1(&1) F1(&2) P1(&3)");
  }
  void syntax(const std::string& from, const std::string& to) {
    ++r.is.NSYN;
    r.mac.SYNFRM[r.is.NSYN].set(from);
    r.mac.SYNTO[r.is.NSYN].set(to);
  }
  void macro(const std::string& name, const std::string& text) { test::writeFile(macdir + "/" + name, text); }
  // Returns the exit code when the run stopped, -1 when FINI was reached.
  int run(const std::string& program) {
    t.input(program);
    r.f.src = &r.f.apt;
    r.st.ISN = 0;
    try {
      for (;;) {
        ++r.st.ISN;
        int nw = 0, nl = 0;
        APTRX(r, *r.f.src, nw, nl);
        if (nl < 0) {
          if (endOfSource(r)) continue;
          return -1;
        }
        r.st.NPARAM = nw;
        if (nw == 1 && r.st.WORD[1].at(1) == '.') continue;
        if (r.st.WORD[1].starts("FINI")) return -1;
        DISPAT(r);
      }
    } catch (const RunStop& s) {
      return s.code;
    }
  }
  std::vector<std::string> nc() { return t.nc(); }
  std::vector<std::string> messages() { return t.status(); }
};

std::string err15(const std::string& w, int isn) {
  std::string n = std::to_string(isn);
  return "!!! ERROR!  - UNRECOGNIZED MAJOR WORD ========> " + w + std::string(6 - w.size(), ' ') + " ISN = " + std::string(9 - n.size(), ' ') + n;
}

TEST(MacroCall, ParametersDefaultsAndNumbering) {
  Pass p;
  p.macro("DRILL1.MAC",
          "DRILL1 = MACRO/ DEPTH=1, DWELL=0.5\n"
          "PECK/DEPTH,FEED\n"
          "PECK/DWELL,DEPTH\n"
          "SPLINE/X\n"
          "TERMAC\n");
  EXPECT_EQ(p.run("SEQNO/10\nCALL/DRILL1,DEPTH,2.5,FEED,10\nSPLINE/1\nFINI\n"), -1);
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N10 G81 Z2.5 F10.", "N11 G81 Z0.5 F2.5"}));
  EXPECT_EQ(p.messages(), (std::vector<std::string>{err15("SPLINE", 4), err15("SPLINE", 3)}));
  std::vector<std::string> lst = p.t.listing();
  EXPECT_TRUE(test::has(lst, "DEPTH  =     2.5000"));
  EXPECT_TRUE(test::has(lst, "FEED   =    10.0000"));
  EXPECT_FALSE(test::has(lst, "DWELL  =     0.5000"));  // defaults are not listed
  EXPECT_FALSE(p.r.loop.mcall.active);
  EXPECT_EQ(p.r.f.src, &p.r.f.apt);
}

TEST(MacroCall, FolderGetsItsSeparatorAndNameItsFirstEightCharacters) {
  Pass p;
  p.macro("DRILLING.MAC", "PECK/1,2\nTERMAC\n");
  EXPECT_EQ(p.run("CALL/DRILLING10\nFINI\n"), -1);
  EXPECT_EQ(p.r.ch.MACDIR.trim(), p.macdir + "/");
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 G81 Z1. F2."}));
}

TEST(MacroCall, MissingMacroFileStopsTheRun) {
  Pass p;
  EXPECT_EQ(p.run("CALL/NOSUCH,A,1\nPECK/1,2\nFINI\n"), kExitFatal);
  std::string name = p.macdir + "/NOSUCH.MAC";
  name.resize(256, ' ');
  EXPECT_EQ(p.t.con.out, name + " NOT FOUND!\n POSTPROCESSING ABORTED!\n\n ENTER ANY CHARACTER TO CLOSE WINDOW");
  EXPECT_EQ(p.messages(), (std::vector<std::string>{name + " NOT FOUND!"}));
  EXPECT_TRUE(p.nc().empty());
}

TEST(MacroCall, NamesThatLeaveTheFolderAreNotFound) {
  for (const std::string name : {"..X", "A:B", "A\\B"}) {
    Pass p;
    p.macro(name + ".MAC", "PECK/1,2\nTERMAC\n");
    EXPECT_EQ(p.run("CALL/" + name + "\nFINI\n"), kExitFatal) << name;
    EXPECT_TRUE(p.nc().empty()) << name;
  }
}

TEST(MacroCall, APathLongerThanItsFieldIsNotFound) {
  // The install folder is so deep that <folder>/Zemlot/cfg/DRILL1.MAC has
  // 257 characters: cut to 256 it would name DRILL1.MA.
  Pass p;
  p.r.ch.MACDIR.clear();
  const std::string base = p.t.dir.path();
  const std::string insdir = base + "/" + std::string(236 - base.size() - 2, 'a') + "/";
  ASSERT_EQ(insdir.size(), 236u);
  p.r.ch.INSDIR.set(insdir);
  std::filesystem::create_directories(insdir + "Zemlot/cfg");
  test::writeFile(insdir + "Zemlot/cfg/DRILL1.MA", "PECK/3,4\nTERMAC\n");
  EXPECT_EQ(p.run("CALL/DRILL1\nFINI\n"), kExitFatal);
  EXPECT_TRUE(p.nc().empty());
}

TEST(MacroCall, EmptyFolderMeansTheConfigurationFolder) {
  Pass p;
  p.r.ch.MACDIR.clear();
  p.r.ch.INSDIR.set(p.t.dir.path() + "/");
  std::filesystem::create_directories(p.t.dir / "Zemlot/cfg");
  test::writeFile(p.t.dir / "Zemlot/cfg/CYC.MAC", "PECK/3,4\nTERMAC\n");
  EXPECT_EQ(p.run("CALL/CYC\nFINI\n"), -1);
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 G81 Z3. F4."}));
}

TEST(MacroCall, CallsDoNotNest) {
  Pass p;
  p.macro("OUTER.MAC", "PECK/1,2\nCALL/INNER\nPECK/5,6\nTERMAC\n");
  p.macro("INNER.MAC", "PECK/3,4\nTERMAC\n");
  EXPECT_EQ(p.run("CALL/OUTER\nPECK/7,8\nFINI\n"), -1);
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 G81 Z1. F2.", "N2 G81 Z5. F6.", "N3 G81 Z7. F8."}));
  EXPECT_EQ(p.messages(), (std::vector<std::string>{"!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =         2",
                                                    " ### CALL/ INSIDE A MACRO FILE IS NOT ALLOWED"}));
}

TEST(MacroCall, MacroFileWithoutTermacReturnsToThePartProgram) {
  Pass p;
  p.macro("OPEN.MAC", "PECK/1,2\n");
  EXPECT_EQ(p.run("CALL/OPEN\nPECK/3,4\nSPLINE\nFINI\n"), -1);
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 G81 Z1. F2.", "N2 G81 Z3. F4."}));
  EXPECT_EQ(p.messages(), (std::vector<std::string>{"%%% WARNING - ATTEMPED READ PAST END OF FILE --  ISN =         2",
                                                    " %%% MACRO FILE ENDED WITHOUT TERMAC", err15("SPLINE", 3)}));
}

TEST(MacroCall, TermacWithoutACallIsAnUnknownWord) {
  Pass p;
  EXPECT_EQ(p.run("TERMAC\nFINI\n"), -1);
  EXPECT_EQ(p.messages(), (std::vector<std::string>{err15("TERMAC", 1)}));
}

TEST(MacroCall, SixteenParameters) {
  Pass p;
  // Ten in the call and seven more from a default line: the last is dropped.
  std::string call = "CALL/M", defaults = "D = MACRO/";
  for (int i = 1; i <= 10; ++i) call += ",P" + std::to_string(i) + "," + std::to_string(i);
  for (int i = 11; i <= 17; ++i) defaults += " P" + std::to_string(i) + "=" + std::to_string(i) + ",";
  defaults.pop_back();
  p.macro("M.MAC", defaults + "\nPECK/P16,P1\nTERMAC\n");
  EXPECT_EQ(p.run(call + "\nFINI\n"), -1);
  EXPECT_EQ(p.r.loop.mcall.NMP, 16);
  EXPECT_EQ(p.messages(), (std::vector<std::string>{"!!! ERROR!  - INCORRECT NUMBER OF PARAMETERS --  ISN =         1"}));
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 G81 Z16. F1."}));
}

TEST(MacroCall, WordValuesAndTheMajorWordAreSubstituted) {
  Pass p;
  p.macro("W.MAC", "WHAT/1,2\nTERMAC\n");
  EXPECT_EQ(p.run("CALL/W,WHAT,PECK\nFINI\n"), -1);
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 G81 Z1. F2."}));
  EXPECT_TRUE(test::has(p.t.listing(), "WHAT   = PECK"));
}

TEST(MacroCall, PlabelTextGetsTheFirstOccurrenceOfEachName) {
  struct Case {
    std::string call;
    std::string card;
  };
  const Case cases[] = {
      {"CALL/P,DEPTH,2.5", "/\"2.5 IS DEPTH \"MM\"\""},
      {"CALL/P,DEPTH,3", "/\"3 IS DEPTH \"MM\"\""},
      {"CALL/P,X,3", "/\"DEPTH IS DEPTH 'MM'\""},  // no replacement: the apostrophes stay
  };
  for (const Case& c : cases) {
    Pass p;
    p.macro("P.MAC", "PLABEL/\"DEPTH IS DEPTH 'MM'\"\nTERMAC\n");
    p.t.input(c.call + "\n");
    int nw = 0, nl = 0;
    APTRX(p.r, p.r.f.apt, nw, nl);
    p.r.st.NPARAM = nw;
    ASSERT_TRUE(macroStage(p.r));
    APTRX(p.r, *p.r.f.src, nw, nl);
    p.r.st.NPARAM = nw;
    EXPECT_FALSE(macroStage(p.r));
    EXPECT_EQ(p.r.st.CARD.sub(1, 120), Text<120>(c.card).sv()) << c.call;
  }
}

TEST(UserSyntax, Matching) {
  Pass p;
  p.syntax("DRILL/&1,&2", "G1(83) Z1(&1) F1(&2)");
  p.syntax("DRILL/&1,&2", "G1(84)");  // never reached: the first match wins
  p.syntax("COOLNT,THRU $$", "M3(88) $$");
  EXPECT_EQ(p.run("DRILL/5,10\nDRILL/6,X\nDRILL/7\nDRILL/1,2,3\nCOOLNT/THRU\nCOOLNT/THRUX\nFINI\n"), -1);
  // DRILL/6,X does not match (X is no number) and captures nothing; DRILL/7
  // keeps &2 from the first statement; a statement with more words than
  // the pattern does not match; COOLNT/THRUX does not match either and goes
  // to the coolant handler (no coolant register here: no block).
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 G83 Z5. F10.", "N2 G83 Z7. F10.", "N3 M88"}));
  EXPECT_EQ(p.messages(), (std::vector<std::string>{err15("DRILL", 2), err15("DRILL", 4)}));
  EXPECT_EQ(p.r.geo.MACVAL[1], 7);
  EXPECT_EQ(p.r.geo.MACVAL[2], 10);
}

// The pattern's major word as the pattern reader forms it: blanks and
// parentheses dropped, a pattern that starts with a separator has the
// empty word ".", and a first word past column 72 is not read at all.
TEST(UserSyntax, MajorWordsOfEveryForm) {
  Pass p;
  p.syntax("  (CLAMP) /ON", "M3(10)");
  p.syntax(",ON", "M3(11)");
  p.syntax(std::string(72, ' ') + "FAR/ON", "M3(12)");
  EXPECT_EQ(p.run("CLAMP/ON\n/ON\nFAR/ON\nFINI\n"), -1);
  // "/ON" is the empty word and ON: the second pattern; "FAR/ON" would need
  // the third, whose words lie past column 72.
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 M10", "N2 M11"}));
  EXPECT_EQ(p.messages(), (std::vector<std::string>{err15("FAR", 3)}));
}

// A pattern's major word is the word the pattern reader forms, however
// its letters are written: blanks and parentheses between them are
// dropped, and past sixteen letters nothing counts; a word that differs in
// any of its letters is another.
TEST(UserSyntax, EveryLetterOfTheMajorWordCounts) {
  struct Case {
    const char* pattern;
    const char* statement;
    bool match;
  };
  const Case cases[] = {
      {"CO OLNT,THRU", "COOLNT/THRU", true},
      {"CL(A)MP/ON", "CLAMP/ON", true},
      {"C1AMP/ON", "C1AMP/ON", true},
      {"ABCDEFGHIJKLMNOPQR/ON", "ABCDEFGHIJKLMNOPXY/ON", true},
      {"CLAMPS/ON", "CLAMP/ON", false},
      {"CLAMP/ON", "CLAMPS/ON", false},
      {"CLBMP/ON", "CLAMP/ON", false},
      {"ABCDEFGHIJKLMNOP/ON", "ABCDEFGHIJKLMNOX/ON", false},
  };
  for (const Case& c : cases) {
    Pass p;
    p.syntax(c.pattern, "M3(10)");
    EXPECT_EQ(p.run(std::string(c.statement) + "\nFINI\n"), -1) << c.pattern;
    EXPECT_EQ(p.nc(), c.match ? std::vector<std::string>{"N1 M10"} : std::vector<std::string>{}) << c.pattern << " " << c.statement;
  }
}

TEST(UserSyntax, TenthToTwelfthParameters) {
  Pass p;
  p.syntax("TEN/&10,&12", "Z1(&10) F1(&12)");
  EXPECT_EQ(p.run("TEN/3,4\nFINI\n"), -1);
  EXPECT_EQ(p.nc(), (std::vector<std::string>{"N1 Z3. F4."}));
  EXPECT_EQ(p.r.geo.MACVAL[1], 0);
}

TEST(UserSyntax, BadCaptureStopsTheRun) {
  Pass p;
  p.syntax("BAD/&X", "Z1(&1)");
  EXPECT_EQ(p.run("BAD/3\nFINI\n"), kExitFatal);
  EXPECT_EQ(p.messages(), (std::vector<std::string>{" ### INVALID PARAMETER IN SYNDEF: &X" + std::string(14, ' ')}));
}

}  // namespace
}  // namespace zem
