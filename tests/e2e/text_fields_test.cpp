// Numbers in the fixed text fields of an NC program: the lines a control
// reads (the tail stock's control variable, an inserted line's sequence
// word) and the comments an operator reads (the probe's bore, the footer,
// a cycle macro's values in a PLABEL). A number too wide for its decimals
// keeps every digit of its whole part and reads back as the number given;
// one whose whole part does not fit refuses its statement with error 41
// and a line naming it. Never asterisks. Each case runs the real programs
// from a temporary install folder; the expected fields are worked out by
// hand.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/install.h"

namespace zem::test {
namespace {

bool has(const std::string& text, const std::string& what) { return text.find(what) != std::string::npos; }

const char* const kError41 = "!!! ERROR!  - PARAMETER VALUE INVALID";

// The first line of `text` that begins with `prefix`, or "".
std::string lineWith(const std::string& text, const std::string& prefix) {
  for (const std::string& l : lines(text))
    if (l.rfind(prefix, 0) == 0) return l;
  return "";
}

// A field as a control or an operator reads it: the number it holds must be
// the number given, to half a unit of its last decimal written. Asterisks
// or any other characters are no number.
void expectReadsAs(const std::string& field, double given) {
  std::size_t from = field.find_first_not_of(' ');
  ASSERT_NE(from, std::string::npos) << "[" << field << "]";
  const std::string text = field.substr(from);
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  ASSERT_EQ(*end, '\0') << "[" << field << "] is no number";
  const std::size_t dot = text.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(text.size() - dot - 1);
  EXPECT_LE(std::fabs(v - given), 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9)) << "[" << field << "]";
}

// ---------------------------------------------------------------- the tail stock

// Salquin's TLSTCK/IN hands the control the tail-stock length in #56154,
// eight columns with four decimals: a metric length of 1000 mm or more
// gives up decimals and the tail stock comes in; a length of nine digits
// or more is refused, and neither the line nor the codes that bring the
// tail stock in are written.
TEST(TextFields, TheTailStockLengthReadsAsTheLengthGiven) {
  struct Case {
    const char* length;
    double given;
    const char* field;  // nullptr: refused
  };
  const Case cases[] = {
      {"1000", 1000, "1000.000"},
      {"1250.75", 1250.75, "1250.750"},
      {"12345.678", 12345.678, "12345.68"},
      {"-2500.5", -2500.5, "-2500.50"},
      {"99999999", 99999999, "99999999"},
      {"100000000", 100000000, nullptr},
      {"-10000000", -10000000, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    Install in;
    in.put("t.apt", std::string("PARTNO 1001 T\nMACHIN/Salquin,UNITS,MM,OUT,MM\nFROM/100,0,100\n"
                                "TURRET/FACE,1,ADJUST,1,QUADRT,3\nTLSTCK/IN,") +
                        c.length + "\nTLSTCK/OUT\nFINI\n");
    const Result res = in.post("Salquin", {"t.apt"});
    const std::string nc = in.get("t.VRX");
    EXPECT_FALSE(has(nc, "*")) << nc;
    const std::string line = lineWith(nc, "#56154 = ");
    if (c.field) {
      EXPECT_EQ(res.exitCode, 0) << res.console << nc;
      EXPECT_EQ(line, std::string("#56154 = ") + c.field);
      expectReadsAs(line.substr(9), c.given);
      EXPECT_TRUE(has(nc, " M841 ") && has(nc, " M741 ")) << nc;
    } else {
      EXPECT_EQ(res.exitCode, 1) << res.console;
      EXPECT_TRUE(has(res.console, kError41)) << res.console;
      EXPECT_EQ(line, "") << nc;
      EXPECT_FALSE(has(nc, "M841") || has(nc, "M741")) << nc;
      EXPECT_TRUE(has(nc, " M32 ")) << nc;  // the statements after it go on
      EXPECT_TRUE(has(in.get("t.NCList"), " ### TAIL-STOCK LENGTH ")) << in.get("t.NCList");
    }
  }
}

// ---------------------------------------------------------------- the probe

// Tovrick's bore probe shows the diameter in its comment, seven columns
// with four decimals: a metric bore of 100 mm or more gives up decimals; a
// diameter of eight digits refuses its point before anything of it is
// written, and the next move goes where it is sent.
TEST(TextFields, TheProbeCommentShowsTheBoreGiven) {
  struct Case {
    const char* diameter;
    double given;
    const char* field;  // nullptr: refused
  };
  const Case cases[] = {
      {"125", 125, "125.000"},
      {"2500.125", 2500.125, "2500.13"},
      {"9999999", 9999999, "9999999"},
      {"10000000", 10000000, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.diameter);
    Install in;
    in.put("p.apt", std::string("PARTNO 2001 T\nMACHIN/Tovrick,UNITS,MM,OUT,MM\nFROM/0,0,100\nLOADTL/1,LENGTH,4\n"
                                "SPINDL/RPM,3000,CLW\nFEDRAT/100,IPM\nGOTO/10,10,10\nPROBE/BORE,DIAMTR,") +
                        c.diameter + ",RAPTO,1,CLEAR,1,IPM,50,RTRCTO,1\nGOTO/20,20,0\nPROBE/OFF\nGOTO/40,40,5\nFINI\n");
    const Result res = in.post("Tovrick", {"p.apt"});
    const std::string nc = in.get("p.VRX");
    EXPECT_FALSE(has(nc, "*")) << nc;
    EXPECT_TRUE(has(nc, " G1 X40. Y40. Z5. ")) << nc;
    if (c.field) {
      const std::string comment = std::string("(PROBE ") + c.field + " DIA BORE)";
      EXPECT_TRUE(has(nc, comment)) << nc;
      EXPECT_EQ(res.exitCode, 0) << res.console;
      expectReadsAs(c.field, c.given);
      continue;
    }
    EXPECT_EQ(res.exitCode, 1) << res.console;
    EXPECT_TRUE(has(res.console, kError41)) << res.console;
    EXPECT_FALSE(has(nc, "G65")) << nc;
    EXPECT_FALSE(has(nc, "X20.")) << nc;  // nothing of the refused point
    EXPECT_TRUE(has(in.get("p.NCList"), " ### PROBE DIAMETER    10000000.0000 DOES NOT FIT THE PROBE COMMENT"));
  }
}

// ---------------------------------------------------------------- inserted lines

// INSERT/ numbers its line with the sequence word in six characters: a
// number of five digits takes the place of the blank and the control
// reads it whole; one of six digits refuses the line, on every program.
TEST(TextFields, AnInsertedLineCarriesItsSequenceNumber) {
  struct Machine {
    const char* name;
    const char* head;
  };
  const Machine machines[] = {
      {"Halvetor", "PARTNO T\nMACHIN/Halvetor\nFROM/0,0,10\n"},
      {"Drunmere", "PARTNO T\nMACHIN/Drunmere\nFROM/0,0,10\n"},
      {"Tovrick", "PARTNO 2001 T\nMACHIN/Tovrick\nFROM/0,0,4\n"},
      {"Salquin", "PARTNO 1001 T\nMACHIN/Salquin\nFROM/5,0,5\n"},
  };
  for (const Machine& m : machines) {
    SCOPED_TRACE(m.name);
    Install in;
    in.put("i.apt", std::string(m.head) +
                        "SEQNO/9999\nINSERT/G80G49\nINSERT/M01\nSEQNO/99999\nINSERT/M00\nINSERT/G28\nFINI\n");
    const Result res = in.post(m.name, {"i.apt"});
    const std::string nc = in.get("i.VRX");
    EXPECT_FALSE(has(nc, "*")) << nc;
    EXPECT_EQ(lineWith(nc, "N9999 "), "N9999 G80G49");
    EXPECT_EQ(lineWith(nc, "N10000"), "N10000M01");
    EXPECT_EQ(lineWith(nc, "N99999"), "N99999M00");
    expectReadsAs(lineWith(nc, "N10000").substr(1, 5), 10000);
    EXPECT_FALSE(has(nc, "G28")) << nc;
    EXPECT_EQ(res.exitCode, 1) << res.console;
    EXPECT_TRUE(has(res.console, kError41)) << res.console;
    EXPECT_TRUE(has(in.get("i.NCList"), " ### SEQUENCE NUMBER      100000.0000 DOES NOT FIT THE INSERTED LINE"));
  }
}

// ---------------------------------------------------------------- the footer

// SET/FOOTER,ON on the programs whose machining time has a fixed field of
// ten columns with two decimals: a run of more than ten million minutes
// (1400 moves of 9000 inches at 1 IPM on Tovrick, 120 of 900 inches at
// 0.001 IPR and 10 RPM on Salquin) shows its time with one decimal. The
// travel limits are opened so that the run ends as a success.
TEST(TextFields, TheFooterShowsALongMachiningTime) {
  struct Case {
    const char* prog;
    const char* cfg;
    const char* limits;
    const char* wide;
    std::string head;
    const char* move;  // printf form of a move to the far end (%d) or back (0)
    int far, moves;
    double minutes;
  };
  const Case cases[] = {
      {"Tovrick", "Tovrick.CFG", "LIMITS/XAXIS,-20,20,YAXIS,-10,10,ZAXIS,-12,6",
       "LIMITS/XAXIS,-9999,9999,YAXIS,-9999,9999,ZAXIS,-9999,9999",
       "PARTNO 2001 T\nMACHIN/Tovrick\nSET/FOOTER,ON\nFROM/0,0,0\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\n"
       "FEDRAT/1,IPM\nGOTO/0,0,0\n",
       "GOTO/%d,0,0\n", 9000, 1400, 1400 * 9000.0},
      {"Salquin", "Salqui.CFG", "LIMITS/XAXIS,-2,12,ZAXIS,-24,6", "LIMITS/XAXIS,-999,999,ZAXIS,-999,999",
       "PARTNO 1001 T\nMACHIN/Salquin,UNITS,INCHES,OUT,INCHES\nSET/FOOTER,ON\nFROM/5,0,5\n"
       "TURRET/FACE,1,ADJUST,1,QUADRT,3\nCUTTER/0.0625\nSPINDL/RPM,10,CLW\nFEDRAT/0.001,IPR\nGOTO/1,0,0\n",
       "GOTO/1,0,%d\n", -900, 120, 120 * 900.0 / 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prog);
    Install in;
    std::string cfg = readFile(in.cfg(c.cfg));
    const std::size_t at = cfg.find(c.limits);
    ASSERT_NE(at, std::string::npos);
    writeFile(in.cfg(c.cfg), cfg.replace(at, std::string(c.limits).size(), c.wide));
    std::string apt = c.head;
    char move[64];
    for (int i = 0; i < c.moves; ++i) {
      std::snprintf(move, sizeof move, c.move, i % 2 == 0 ? c.far : 0);
      apt += move;
    }
    in.put("f.apt", apt + "FINI\n");
    const Result res = in.post(c.prog, {"f.apt"});
    const std::string nc = in.get("f.VRX");
    EXPECT_EQ(res.exitCode, 0) << res.console;
    const std::string line = lineWith(nc, "(TOTAL MACHINING TIME = ");
    ASSERT_EQ(line.size(), 40u) << line;  // the comment, its ten columns and the closing delimiter
    const std::string field = line.substr(24, 10);
    EXPECT_EQ(field.find('.'), 8u) << field;  // one decimal
    // The moves' time and the few tenths of the tool change and the
    // approach.
    const double minutes = std::strtod(field.c_str(), nullptr);
    EXPECT_GE(minutes, c.minutes) << field;
    EXPECT_LT(minutes, c.minutes + 1) << field;
    expectReadsAs(field, minutes);
  }
}

// ---------------------------------------------------------------- a cycle macro's values

// With SET/CYCMAC,ON each Tovrick hole calls the cycle's macro file with its
// values as words; a quoted PLABEL writes them as they stand. A depth of
// 123456.5 mm keeps its digits; one whose whole part no word holds (a
// depth of 999999999 inches in millimetres) refuses its hole and nothing
// of it is written.
TEST(TextFields, ACycleMacroShowsTheValuesGiven) {
  Install in;
  writeFile(in.cfg("T3M.CFG"), readFile(std::string(ZEM_SOURCE_DIR) + "/tests/e2e/fixtures/tovrick/T3M.CFG"));
  writeFile(in.cfg("DRILL.MAC"), "PLABEL/\"(DRILL RTP RFP DPH UPM)\"\nPLABEL/G9(81) X1() Y1() F1()\nTERMAC\n");
  writeFile(in.cfg("NOMORE.MAC"), "PLABEL/G9(80)\nTERMAC\n");
  for (const char* units : {"MM", "INCHES"}) {
    SCOPED_TRACE(units);
    in.put("c.apt", std::string("PARTNO MACROS\nMACHIN/T3M\nSET/UNITS,") + units +
                        ",OUT,MM\nFROM/0,0,4\nSPINDL/RPM,1000,CLW\nSET/CYCMAC,ON\n"
                        "CYCLE/DRILL,DEPTH,123456.5,CLEAR,.1,IPM,6\nGOTO/1,1,0\nCYCLE/OFF\n"
                        "CYCLE/DRILL,DEPTH,999999999,CLEAR,.1,IPM,6\nGOTO/2,1,0\nCYCLE/OFF\n"
                        "GOTO/5,5,5\nFINI\n");
    const Result res = in.post("Tovrick", {"c.apt"});
    const std::string nc = in.get("c.VRX");
    EXPECT_FALSE(has(nc, "*")) << nc;
    const bool metric = std::string(units) == "MM";
    // The depth, 123456.5 mm or 3135795.1 mm (123456.5 inches).
    const std::string line = lineWith(nc, "(DRILL ");
    ASSERT_NE(line, "") << nc;
    const std::string depth = line.substr(line.rfind(' ', line.rfind(' ') - 1) + 1);
    expectReadsAs(depth.substr(0, depth.find(' ')), metric ? 123456.5 : 123456.5 * 25.4);
    if (metric) {
      // The second cycle's depth, a whole number of nine digits, fits too:
      // both holes are drilled.
      EXPECT_EQ(res.exitCode, 0) << res.console;
      EXPECT_TRUE(has(nc, "(DRILL 4 0 123456.5 6)\n")) << nc;
      EXPECT_TRUE(has(nc, "(DRILL 0 0 999999999 6)\n")) << nc;
      EXPECT_TRUE(has(nc, " X2. ")) << nc;
      continue;
    }
    EXPECT_EQ(res.exitCode, 1) << res.console;
    EXPECT_TRUE(has(res.console, kError41)) << res.console;
    EXPECT_FALSE(has(nc, " X50.8 ")) << nc;        // nothing of the refused hole
    EXPECT_TRUE(has(nc, " X127. Y127. ")) << nc;  // the move after it
    EXPECT_TRUE(has(in.get("c.NCList"), " ### CYCLE CALL VALUE DPH 25399999974.6000 DOES NOT FIT ITS WORD"));
  }
}

}  // namespace
}  // namespace zem::test
