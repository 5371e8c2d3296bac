// The documentation run: the specification screen (?LEVEL) and the
// register layout screen (?LTRADR) line by line, each an 80-character line
// behind 12 blanks; and ?ALL showing every topic's screen once, in the
// order of the topic table, with the closing lines once at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/install.h"

namespace zem::test {
namespace {

using Lines = std::vector<std::string>;

// A help line on the console: 12 blanks, then the 80-character line.
std::string h(const std::string& s) {
  std::string l = s;
  l.resize(80, ' ');
  return std::string(12, ' ') + l;
}

const Lines kClosing = {"", "", "", "", "", "  ------ END OF DOCUMENTATION ----", " Enter to close window.", "",
                        " ENTER ANY CHARACTER TO CLOSE WINDOW"};

// The screen lines of a documentation run: what comes before the closing
// lines, which must follow it exactly.
Lines screen(const Result& res) {
  Lines con = lines(res.console);
  EXPECT_GE(con.size(), kClosing.size());
  if (con.size() < kClosing.size()) return {};
  const auto body = con.end() - static_cast<long>(kClosing.size());
  EXPECT_EQ(Lines(body, con.end()), kClosing);
  return Lines(con.begin(), body);
}

TEST(Documentation, SpecificationScreen) {
  Install in;
  const Result res = in.post("Halvetor", {"?LEVEL"});
  EXPECT_EQ(res.exitCode, 0);
  const Lines expected = {
      h("              NC POSTPROCESSOR SPECIFICATION "),
      h(""),
      h("                 Hortizontal Machining Center"),
      h(""),
      h("                        prepared by "),
      h(""),
      h("                  Varnic Postprocessor Services"),
      h("            NC postprocessors for 5-axis machining centres"),
      h("                       www.varnic.example"),
      h(""),
      h("                     support@varnic.example"),
      h("                      telephone 555-0100"),
      h(""),
      h("                      October 23,2017 "),
      h(""),
      h("UPDATE DATE       AUTHOR REASON"),
      h(std::string(54, '-')),
      h("0001   03/21/2011 Added SYNDEF feature redesign PPMACH"),
      h("0002   09/09/2011 Added complete Register definitions A-Z"),
      h("0003   01/26/2012 Fixed SET/ORIGIN,n module PPMACH"),
      h("0004   01/31/2012 Bullit proof finding configuration file"),
      h("0005   02/05/2012 Bullit proof missing MACHIN,LOADTL,FINI"),
      h("0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT...  "),
      h("0007   12/25/2012 Check WINDUP for B-axis limit exceeded"),
      h("0008   03/03/2013 Added B-Axis Clamping"),
      h("28OCT13 Add M10 - M22 general use registers"),
      h("290CT13 Add SET/CYCMAC,(ON,OFF) CYCLEs process as Macros"),
      h("0009   03/03/2013 Added format 8 to PUTNC"),
      h("30SEP13 Force output of F1 feed rate after G93"),
      h(""),
      h("\f"),
      h("Postprocessor vocabulary and syntax is based on and"),
      h("complies with the ANSI X3.37-199X Standard (June 30,1992)"),
      h("for APT programming language Working draft published as"),
      h("X3J7/55-323-06-92"),
      h("\f"),
  };
  ASSERT_EQ(expected.size(), 36u);
  EXPECT_EQ(screen(res), expected);
  for (const std::string& l : screen(res)) EXPECT_EQ(l.size(), 92u);
  // Nothing is written to any file.
  EXPECT_TRUE(std::filesystem::is_empty(in.work()));
}

TEST(Documentation, RegisterLayoutScreen) {
  Install in;
  const Result res = in.post("Halvetor", {"?LTRADR"});
  EXPECT_EQ(res.exitCode, 0);
  const Lines expected = {
      h("REGISTER Group Specifications "),
      h(std::string(35, '-') + " "),
      h("N1   -   Sequence number "),
      h("G1   -   Interpolation mode select"),
      h("G2   -   Plane select "),
      h("G3   -   Positioning mode select "),
      h("G4   -   Spindle mode select "),
      h("G5   -   Feed rate mode select "),
      h("G6   -   Units select "),
      h("G7   -   Cutter radius compensation"),
      h("G8   -   Tool length compensation"),
      h("G9   -   Drill cycle activation"),
      h("G10  -   Fixture offset"),
      h("X1   -   Machine X-axis "),
      h("Y1   -   Machine Y-axis "),
      h("Z1   -   Machine Z-axis "),
      h("Z2   -   Cycle activation parameter for depth "),
      h("I1   -   Arc center offset parallel to X-axis "),
      h("J1   -   Arc center offset parallel to Y-axis "),
      h("K1   -   Arc center offset parallel to Z-axis "),
      h("R1   -   Cycle reference plane (clearance) select "),
      h("Q1   -   Cycle deep & break chip delta parameter"),
      h("P1   -   Dwell time in seconds or revolutions "),
      h("F1   -   Feedrate select IPM "),
      h("D1   -   Tool radius compensation register "),
      h("H1   -   Tool length compensation register "),
      h("S1   -   Spindle select RPM"),
      h("T1   -   Tool select "),
      h("MM   -   Miscellaneous function select "),
      h("\f"),
  };
  ASSERT_EQ(expected.size(), 30u);
  EXPECT_EQ(screen(res), expected);
  EXPECT_TRUE(std::filesystem::is_empty(in.work()));
}

// The topic table: word and the title its screen opens with (RAPID has no
// screen; UNITS shows the MODE screen's title).
struct Topic {
  const char* word;
  const char* title;
};
// clang-format off
const Topic kTopics[] = {
  {"LEVEL",  "NC POSTPROCESSOR SPECIFICATION"}, {"LTRADR", "REGISTER Group Specifications"},
  {"AUXFUN", "AUXFUN syntax"},                  {"CIRCLE", "CIRCLE & CYLNDR syntax"},
  {"CLEARP", "CLEARP syntax"},                  {"COOLNT", "COOLNT syntax."},
  {"CUTTER", "CUTTER syntax"},                  {"CYCLE",  "CYCLE syntax"},
  {"CUTCOM", "CUTCOM syntax"},                  {"DWELL",  "Machining DWELL definition."},
  {"END",    "END of program."},                {"FEDRAT", "Machining Feedrate definition."},
  {"FINI",   "End postprocessing."},            {"FROM",   "FROM initial position definition."},
  {"GOHOME", "GOHOME position function."},      {"GOTO",   "GOTO motion definition."},
  {"INSERT", "INSERT machine code function."},  {"LOAD",   "LOADTL definition."},
  {"MACHIN", "MACHIN statement."},              {"MODE",   "MODE specification."},
  {"NOCYCL", "NOCYCL No CYCLE next point"},     {"OPSKIP", "OPSKIP function."},
  {"OPSTOP", "Optional stop function."},        {"ORIGIN", "ORIGIN coordinate system select or reset"},
  {"PARTNO", "PARTNO definition."},             {"PIVOTZ", "PIVOTZ length definition."},
  {"PPRINT", "PPRINT message function."},       {"PPLIST", "PPLIST - Control listing"},
  {"PREFUN", "PREFUN preparatory functions"},   {"RAPID",  nullptr},
  {"RETRCT", "RETRCT Retract command"},         {"ROTATE", "ROTATE A-axis."},
  {"SELECT", "SELECT syntax."},                 {"SPINDL", "SPINDLE control definition."},
  {"STOP",   "Stop function."},                 {"TRANS",  "Varnic translation function."},
  {"UNITS",  "MODE specification."},            {"ZHOME",  "ZHOME position function."},
};
// clang-format on

std::string trimmed(const std::string& s) {
  const auto a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// ?ALL is every topic's own screen, in the table's order, and the closing
// lines once. The three-axis mill has the same topics and titles.
TEST(Documentation, AllScreensInTableOrder) {
  for (const char* program : {"Halvetor", "Tovrick"}) {
    Install in;
    Lines each;
    for (const Topic& t : kTopics) {
      const Result res = in.post(program, {std::string("?") + t.word});
      EXPECT_EQ(res.exitCode, 0) << program << " " << t.word;
      const Lines s = screen(res);
      if (t.title == nullptr) {
        EXPECT_EQ(s, Lines{}) << program << " " << t.word;
      } else {
        ASSERT_FALSE(s.empty()) << program << " " << t.word;
        EXPECT_EQ(trimmed(s.front()), t.title) << program << " " << t.word;
        for (const std::string& l : s) EXPECT_EQ(l.substr(0, 12), std::string(12, ' ')) << program << " " << t.word;
      }
      each.insert(each.end(), s.begin(), s.end());
    }
    const Result all = in.post(program, {"?ALL"});
    EXPECT_EQ(all.exitCode, 0) << program;
    EXPECT_EQ(screen(all), each) << program;
    EXPECT_TRUE(std::filesystem::is_empty(in.work())) << program;
  }
}

// The three-axis mill's own screens, line by line.
TEST(Documentation, ThreeAxisScreens) {
  struct Case {
    const char* word;
    Lines lines;
  };
  const Case cases[] = {
      {"LEVEL",
       {
           h("              NC POSTPROCESSOR SPECIFICATION"),
           h(""),
           h("                 Vertical Machining Center"),
           h(""),
           h("                       July 29,2006"),
           h(""),
           h("UPDATE  MODULE  REASON"),
           h(std::string(54, '-')),
           h("0001   03/21/2011 Added SYNDEF feature redesign PPMACH"),
           h("0002   09/09/2011 Added complete Register definitions A-Z"),
           h("0003   01/26/2012 Fixed SET/ORIGIN,n module PPMACH"),
           h("0004   01/31/2012 Bullit proof finding configuration file"),
           h("0005   02/05/2012 Bullit proof missing MACHIN,LOADTL,FINI"),
           h("0006   09/12/2012 Added CFG syntax SET/FORMAT,DECPNT..."),
           h("0007   01/02/2013 Changed (LL) to (L1) in PPCYCL"),
           h("0008   01/03/2013 Add CIRCLE Radius programming in PPCYCL"),
           h("28OCT13 Add M10 - M22 general use registers"),
           h("290CT13 Add SET/CYCMAC,(ON,OFF) CYCLEs process as Macros"),
           // The 02SEP13 line is the program's own wording: any text.
           "",
           h("10DEC13 Fixed SET/ORIGIN,n to work for FADAL config"),
           h("14DEC14 Add SET/CYCLE,MODAL,(ON/OFF) for CYCLE modality"),
           h("22NOV14 Added SPINDL/LOCK syntax and SET/NOSPIN,WARNG,OFF"),
           h("\f"),
           h("Postprocessor vocabulary and syntax is based on and"),
           h("complies with the ANSI X3.37-199X Standard (June 30,1992)"),
           h("for APT programming language Working draft published as"),
           h("X3J7/55-323-06-92"),
           h("\f"),
       }},
      {"GOTO",
       {
           h("GOTO motion definition."),
           h("-----------------------"),
           h(""),
           h("Syntax:"),
           h("--------"),
           h("GOTO / x, y, z [,i ,j ,k]"),
           h(""),
           h("where:  x, y, z  =  coordinate position"),
           h("        i, j, k  =  tool axis vector components"),
           h(""),
           h("if RAPID and"),
           h("  x = 0 and y = 0 and z = 99 then motion is ignored"),
           h("                  and z = 98 then retract to CLEARP"),
           h(""),
           h("Example:                       Varnic"),
           h("-----------                    -----------"),
           h("GOTO / 1, 2, 3        ===>     N1234 G01 X1. Y2. Z3."),
           h("GOTO / 1, 2, 3, .707,.0,.707   N1234 G01 X1. Y2. Z3. A45."),
           h(""),
       }},
      {"ORIGIN",
       {
           h("ORIGIN coordinate system select or reset"),
           h("========================================"),
           h(""),
           h("Syntax:"),
           h("--------"),
           h("ORIGIN / FIXTUR, m"),
           h("ORIGIN / DATUM, x, y, z"),
           h("ORIGIN / x, y, z"),
           h(""),
           h(""),
           h(" where:  m = work coordinate system select"),
           h("         0 = G53"),
           h("         1 = G54"),
           h("         2 = G55"),
           h("         3 = G56"),
           h("         4 = G57"),
           h("         5 = G58"),
           h("         6 = G59"),
           h(""),
           h("Example:"),
           h("-----------                     -----------"),
           h("ORIGIN / FIXTUR, 2      ===>    N1234 G55"),
           h("ORIGIN / DATUM, 1, 2, 3 ===>    N1234 G92 X1, Y2. Z3."),
           h("ORIGIN / 10, 5, 2       ===>    No output"),
           h("GOTO/ 1, 2, 3           ===>    N1234 G00 X-9. Y-3. Z1."),
           h(""),
       }},
      {"PIVOTZ",
       {
           h("PIVOTZ length definition."),
           h("==============================="),
           h(""),
           h("Syntax:"),
           h("--------"),
           h("PIVOTZ/  n"),
           h(""),
           h(" where:  n = machine zero to ctr-line a-axis"),
           h(""),
           h("Example:                        Varnic"),
           h("-----------                     -----------"),
           h("PIVOTZ / 6.75          ===>     None"),
           h(""),
       }},
      {"LOAD",
       {
           h("LOADTL definition."),
           h("=================="),
           h("Syntax:"),
           h("---------"),
           h("LOAD/ type, t [, LENGTH, z][, ADJUST, h][, MANUAL ]"),
           h("LOADTL/"),
           h(""),
           h(" where:  type = tool type (MILL or DRILL)"),
           h("         t    = tool number"),
           h("         z    = set length of tool"),
           h("         h    = length compensation register"),
           h(""),
           h("Example:"),
           h("-----------                     -----------"),
           h("LOAD/ DRILL, 1        ===>      N10 T01 M06"),
           h(""),
       }},
      {"FEDRAT",
       {
           h("Machining Feedrate definition."),
           h("=============================="),
           h(""),
           h("Syntax:"),
           h("-----------"),
           h("FEDRAT / (UPM), f "),
           h("          UPR"),
           h("          IPM"),
           h("          IPR"),
           h("         MMPM"),
           h("         MMPR"),
           h(""),
           h(" where:  f = feed rate value in the specified units"),
           h(""),
           h("Example:                      Varnic"),
           h("-----------                   -----------"),
           h("FEDRAT / 8, IPM        ===>"),
           h("GOTO / 5.0, 6.0, 0.0   ===>   N1234 G01 X5. Y6. Z0. F8."),
           h(""),
       }},
      {"PPRINT",
       {
           h("PPRINT message function."),
           h("========================"),
           h(""),
           h("Syntax:"),
           h("--------"),
           h("PPRINT character text "),
           h("PPRINT(character text)"),
           h(""),
           h("Example:                        Varnic"),
           h("-----------                     -----------"),
           h("PPRINT(THIS IS A MESSAGE)  ===> (THIS IS A MESSAGE)"),
           h(""),
       }},
      {"RETRCT",
       {
           h("RETRCT Retract command"),
           h("======================"),
           h(""),
           h("Syntax:"),
           h("--------"),
           h("RETRCT"),
           h("RETRCT/z-value"),
           h("RETRCT/AUTO,(ON,OFF)"),
           h("RETRCT/TLLEN,(ON,OFF)"),
           h(""),
       }},
  };
  for (const Case& c : cases) {
    Install in;
    const Result res = in.post("Tovrick", {std::string("?") + c.word});
    EXPECT_EQ(res.exitCode, 0) << c.word;
    Lines got = screen(res);
    ASSERT_EQ(got.size(), c.lines.size()) << c.word;
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (c.lines[i].empty()) continue;
      EXPECT_EQ(got[i], c.lines[i]) << c.word << " line " << i + 1;
    }
    EXPECT_TRUE(std::filesystem::is_empty(in.work())) << c.word;
  }
  // The cycle screen's length, its title and its last line.
  Install in;
  const Lines cycle = screen(in.post("Tovrick", {"?CYCLE"}));
  ASSERT_EQ(cycle.size(), 86u);
  EXPECT_EQ(cycle[0], h("CYCLE syntax"));
  EXPECT_EQ(cycle[1], h("============"));
  EXPECT_EQ(cycle[85], h("\f"));
  // The clearance plane's example rows, aligned.
  const Lines clearp = screen(in.post("Tovrick", {"?CLEARP"}));
  ASSERT_EQ(clearp.size(), 35u);
  for (const char* row : {"CLEARP / 5.5                     ===> No output",
                          "CYCLE/ DRILL,DEPTH,1.5,CLEAR,.06 ===> No output",
                          "GOTO/ 4.0, 6.0, 3.0              ===>  G00 X4. Y6. Z5.5",
                          "                               ===>  G81 X4. Y6. Z.5 R3.06"})
    EXPECT_NE(std::find(clearp.begin(), clearp.end(), h(row)), clearp.end()) << row;
}

// SET, LIMITS and LOADTL are no topics.
TEST(Documentation, ThreeAxisWordsWithoutScreen) {
  for (const char* word : {"SET", "LIMITS", "LOADTL", "cycle"}) {
    Install in;
    const Result res = in.post("Tovrick", {std::string("?") + word});
    EXPECT_EQ(res.exitCode, 0) << word;
    std::string w = word;
    w.resize(6, ' ');
    EXPECT_EQ(lines(res.console), (Lines{" " + w + " ON-LINE DOCUMENTATION UNAVAILABLE", " Enter to close window.", "",
                                         " ENTER ANY CHARACTER TO CLOSE WINDOW"}))
        << word;
  }
}

}  // namespace
}  // namespace zem::test
