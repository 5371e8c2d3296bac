// Salquin's words through the real program: every statement it accepts
// changes the NC program as it says, in the units of the axes, and one it
// cannot carry out is reported, never dropped or changed under the success
// banner. Moves are read back as an ISO lathe reads them (X a diameter).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/lathe_nc.h"
#include "tests/support/posting.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

const std::string kL2 = "tests/e2e/fixtures/salquin/L2.CFG";

std::string l2() { return readFile(std::string(ZEM_SOURCE_DIR) + "/" + kL2); }

// A part program posted with the test lathe L2 (`cfg` empty: the shipped
// configuration, MACHIN/Salquin).
struct Lathe : Posting {
  explicit Lathe(const std::string& apt, const std::string& cfg = kL2) : Posting("Salquin", apt, "part", cfg) {}
  bool said(const std::string& text) const { return res.console.find(text) != std::string::npos; }
};

// The NC lines from the first that holds `from` on.
std::vector<std::string> from(const std::vector<std::string>& nc, const std::string& text) {
  for (std::size_t k = 0; k < nc.size(); ++k)
    if (nc[k].find(text) != std::string::npos) return {nc.begin() + static_cast<long>(k), nc.end()};
  return {};
}

// The first NC line that holds `text`; empty when none does.
std::string lineWith(const std::vector<std::string>& nc, const std::string& text) {
  const std::vector<std::string> rest = from(nc, text);
  return rest.empty() ? "" : rest.front();
}

// The block holds the word.
bool holds(const std::string& line, const std::string& word) {
  return (" " + line + " ").find(" " + word + " ") != std::string::npos;
}

// A thread's lead goes out in the units of the axes: with inch input and
// metric output the threads per inch and the pitch become millimetres, as
// the move's Z does.
TEST(SalquinWords, ThreadLeadsInTheUnitsOfTheAxes) {
  struct Case {
    std::string units, lead;
    double mm;  // millimetres (or inches) per unit of the part program
    double want;
  } cases[] = {
      {",UNITS,INCHES,OUT,MM", "THREAD/TURN,13\n", 25.4, 25.4 / 13},
      {",UNITS,INCHES,OUT,MM", "PITCH/0.0625\nTHREAD/TURN\n", 25.4, 0.0625 * 25.4},
      {"", "THREAD/TURN,16\n", 1.0, 1.0 / 16},
  };
  for (const Case& c : cases) {
    Lathe p("PARTNO LEAD\nMACHIN/L2" + c.units +
            "\nFROM/5,0,5\nTURRET/FACE,1,ADJUST,1\nSPINDL/RPM,600,CLW\nGOTO/0.5,0,0.2\n" + c.lead +
            "GOTO/0.5,0,-0.8\nFINI\n");
    ASSERT_EQ(p.res.exitCode, 0) << c.lead << p.res.console;
    const std::vector<LatheMove> moves = latheMoves(p.nc());
    ASSERT_FALSE(moves.empty()) << c.lead;
    const LatheMove& thread = moves.back();
    EXPECT_EQ(thread.motion, 32) << c.lead;
    EXPECT_NEAR(thread.z, -0.8 * c.mm, 0.0001) << c.lead;
    EXPECT_NEAR(thread.f, c.want, 0.0001) << c.lead;
  }
}

// The shipped configuration tells the control the units its words are in:
// G20 before the first move of an inch program, G21 (and no G20) before
// that of a metric one, whose moves and return home then fit the words'
// limits. Read back in the units the block said, every point is the
// programmed one.
TEST(SalquinWords, TheShippedConfigurationWritesTheUnitsOfItsWords) {
  struct Case {
    std::string units, code, other;
    double mm;  // output units per part-program unit
  } cases[] = {
      {"", "G20", "G21", 1.0},
      {",UNITS,MM,OUT,MM", "G21", "G20", 1.0},
      {",UNITS,INCHES,OUT,MM", "G21", "G20", 25.4},
  };
  for (const Case& c : cases) {
    const double s = c.units.find("UNITS,MM") != std::string::npos ? 25.4 : 1.0;  // part-program units per inch
    auto at = [&](double inches) { return std::to_string(inches * s); };
    Lathe p("PARTNO UNITS\nMACHIN/Salquin" + c.units + "\nFROM/" + at(5) + ",0," + at(5) +
                "\nTURRET/FACE,1,ADJUST,1\nSPINDL/RPM,600,CLW\nFEDRAT/" + std::to_string(0.01 * s) + ",IPR\nGOTO/" +
                at(1) + ",0," + at(0.1) + "\nGOTO/" + at(1) + ",0," + at(-2) + "\nFINI\n",
            "");
    ASSERT_EQ(p.res.exitCode, 0) << c.units << p.res.console;
    const std::vector<std::string> nc = p.nc();
    const std::vector<std::string> moved = from(nc, "X");
    const std::vector<std::string> coded = from(nc, c.code);
    EXPECT_GT(coded.size(), moved.size()) << c.units << ": the units code comes before the first move";
    EXPECT_TRUE(from(nc, c.other).empty()) << c.units;
    // The last cut ends at radius 1, Z -2 (inches), in the units written.
    const std::vector<LatheMove> moves = latheMoves(nc);
    bool reached = false;
    for (const LatheMove& m : moves)
      reached = reached || (std::fabs(m.r - 1 * s * c.mm) < 0.001 && std::fabs(m.z + 2 * s * c.mm) < 0.001);
    EXPECT_TRUE(reached) << c.units;
  }
}

// A restart takes the operation in force where it stands: a threading
// operation further on does not make an earlier constant surface speed (of
// a tool with no operation named yet) run as rpm; its own restart does.
TEST(SalquinWords, ARestartTakesTheOperationInForce) {
  Lathe p(
      "PARTNO OPS\nMACHIN/L2\nFROM/5,0,5\n"
      "TURRET/FACE,1,ADJUST,1\nSPINDL/SFM,300,CLW\nGOTO/1,0,0.1\nGOTO/1,0,-1\n"
      "$$ OPERATION NAME : Thread OD\n"
      "TURRET/FACE,3,ADJUST,3\nSPINDL/SFM,300,CLW\nGOTO/0.8,0,0.2\nGOTO/0.8,0,-1\nFINI\n");
  ASSERT_EQ(p.res.exitCode, 0) << p.res.console;
  const std::vector<std::string> rough = from(p.nc(), "T0101");
  const std::vector<std::string> thread = from(p.nc(), "T0303");
  const std::string roughSpeed = lineWith(rough, "S300");
  const std::string threadSpeed = lineWith(thread, "S300");
  EXPECT_TRUE(holds(roughSpeed, "G96")) << roughSpeed;
  EXPECT_TRUE(holds(threadSpeed, "G97")) << threadSpeed;
}

// The shipped configuration's restart writes the gear range in effect
// before the spindle starts: the range a SPINDL gives while the restart
// waits, or the one SET/RANGE asks for at the tool change; low when none
// was asked for.
TEST(SalquinWords, TheShippedRestartWritesTheGearRange) {
  struct Case {
    std::string before, spindle, range;
  } cases[] = {
      {"", "SPINDL/RPM,2000,CLW,RANGE,HIGH\n", "M42"},
      {"SET/RANGE,HIGH\n", "SPINDL/RPM,2000,CLW\n", "M42"},
      {"", "SPINDL/RPM,2000,CLW\n", "M41"},
  };
  for (const Case& c : cases) {
    Lathe p("PARTNO RANGE\nMACHIN/Salquin\nFROM/5,0,5\n" + c.before + "TURRET/FACE,1,ADJUST,1\n" + c.spindle +
                "GOTO/1,0,0.1\nFINI\n",
            "");
    ASSERT_EQ(p.res.exitCode, 0) << c.spindle << p.res.console;
    // Between the turret word and the spindle's start: the range, once.
    std::vector<std::string> change = from(p.nc(), "T0101");
    const std::vector<std::string> start = from(change, "S2000 M03");
    ASSERT_FALSE(start.empty()) << c.spindle;
    change.resize(change.size() - start.size());
    int ranges = 0;
    for (const std::string& l : change) {
      if (holds(l, "M41") || holds(l, "M42")) {
        ++ranges;
        EXPECT_TRUE(holds(l, c.range)) << l;
      }
    }
    EXPECT_EQ(ranges, 1) << c.spindle;
  }
}

// CUTCOM on the lathe: the code goes out on the next move (the shipped
// configuration's G41, G42, G40), with the offset number where the
// configuration has a D register: the one given, else the turret word.
TEST(SalquinWords, CutterCompensationGoesOutOnTheNextMove) {
  const std::string moves =
      "TURRET/FACE,1,ADJUST,1\nSPINDL/RPM,600,CLW\nFEDRAT/0.01,IPR\nGOTO/1,0,0.1\n"
      "CUTCOM/LEFT,7\nGOTO/1,0,-1\nCUTCOM/RIGHT\nGOTO/1.5,0,-1\nCUTCOM/OFF\nGOTO/2,0,-1\nFINI\n";
  Lathe shipped("PARTNO CDC\nMACHIN/Salquin\nFROM/5,0,5\n" + moves, "");
  ASSERT_EQ(shipped.res.exitCode, 0) << shipped.res.console;
  const std::vector<std::string> cut = from(shipped.nc(), "T0101");
  EXPECT_TRUE(holds(lineWith(cut, "Z-1."), "G41")) << lineWith(cut, "Z-1.");
  EXPECT_TRUE(holds(lineWith(cut, "X3."), "G42")) << lineWith(cut, "X3.");
  EXPECT_TRUE(holds(lineWith(cut, "X4."), "G40")) << lineWith(cut, "X4.");

  Install& in = shipped.in;
  writeFile(in.cfg("CDC.CFG"),
            replacedOnce(replacedOnce(l2(), "REGDEF/G8,", "REGDEF/G7,G,220,220,T,40,41,42\nREGDEF/G8,"),
                         "REGDEF/M3,", "REGDEF/D1,D,320,320,F,0,999\nREGDEF/M3,"));
  in.put("cdc.apt", "PARTNO CDC\nMACHIN/CDC\nFROM/5,0,5\n" + moves);
  const Result res = in.post("Salquin", {"cdc.apt"});
  ASSERT_EQ(res.exitCode, 0) << res.console;
  const std::vector<std::string> nc = from(lines(in.get("cdc.VRX")), "T0101");
  const std::string left = lineWith(nc, "Z-1."), right = lineWith(nc, "X3."), off = lineWith(nc, "X4.");
  EXPECT_TRUE(holds(left, "G41") && holds(left, "D007")) << left;
  EXPECT_TRUE(holds(right, "G42") && holds(right, "D101")) << right;
  EXPECT_TRUE(holds(off, "G40")) << off;
}

// A statement whose register the configuration lacks is reported with the
// missing-register text in every program (the lathe's own message 38 is
// its gear ranges), and the lathe's tail stock is such a statement: neither
// its length nor its codes are written.
TEST(SalquinWords, AMissingRegisterIsReportedInEveryProgram) {
  struct Case {
    std::string program, regs, stmt, word, isn;
  } cases[] = {
      {"Halvetor", "REGDEF/X1,X,434,533,T,-9999,9999\nREGDEF/Y1,Y,434,533,T,-9999,9999\n"
                   "REGDEF/Z1,Z,434,533,T,-9999,9999\n", "AUXFUN/8", "AUXFUN", "        4"},
      {"Drunmere", "REGDEF/X1,X,434,533,T,-9999,9999\nREGDEF/Y1,Y,434,533,T,-9999,9999\n"
                   "REGDEF/Z1,Z,434,533,T,-9999,9999\n", "AUXFUN/8", "AUXFUN", "        4"},
      {"Tovrick", "REGDEF/X1,X,434,533,T,-9999,9999\nREGDEF/Y1,Y,434,533,T,-9999,9999\n"
                  "REGDEF/Z1,Z,434,533,T,-9999,9999\n", "AUXFUN/8", "AUXFUN", "    4"},
      {"Salquin", "REGDEF/X1,X,414,513,T,-99,99\nREGDEF/Z1,Z,414,513,T,-99,99\n", "AUXFUN/8", "AUXFUN", "    4"},
      {"Salquin", "REGDEF/X1,X,414,513,T,-99,99\nREGDEF/Z1,Z,414,513,T,-99,99\n", "TLSTCK/IN,3.25", "TLSTCK",
       "    4"},
      {"Salquin", "REGDEF/X1,X,414,513,T,-99,99\nREGDEF/Z1,Z,414,513,T,-99,99\n", "TLSTCK/OUT", "TLSTCK", "    4"},
  };
  for (const Case& c : cases) {
    Install in;
    writeFile(in.cfg("NOM0.CFG"), "EOT\nREGDEF/N1,N,410,410,F,1,9999\n" + c.regs + "EOT\nEOT\nEOF\n");
    in.put("d.apt", "PARTNO/T\nMACHIN/NOM0\nFROM/0,0,10\n" + c.stmt + "\nFINI\n");
    const Result res = in.post(c.program, {"d.apt"});
    EXPECT_EQ(res.exitCode, 1) << c.program << " " << c.stmt << res.console;
    EXPECT_TRUE(has(lines(res.console), "!!! ERROR!  - CRITICAL DATA INVALID -----------  ISN = " + c.isn))
        << c.program << " " << c.stmt << res.console;
    EXPECT_EQ(res.console.find("CHUCK SPINDLE"), std::string::npos) << res.console;
    const std::string line = " ### THE CONFIGURATION HAS NO REGISTER M0: " + c.word + " IS NOT WRITTEN";
    EXPECT_TRUE(has(lines(in.get("d.NCList")), line)) << c.program << " " << c.stmt;
    EXPECT_TRUE(has(lines(in.get("d.NCStat")), line)) << c.program << " " << c.stmt;
    EXPECT_EQ(in.get("d.VRX").find("#56154"), std::string::npos) << c.stmt;
  }
}

// The turning centre holds its names in 6 characters: MACHIN/LATHE123 reads
// LATHE1.CFG, and the title line shows the program's name so held.
TEST(SalquinWords, NamesAreHeldInSixCharacters) {
  Install in;
  writeFile(in.cfg("LATHE1.CFG"), l2());
  writeFile(in.cfg("LATHE123.CFG"), "not a configuration\n");
  in.put("part.apt", "PARTNO NAMES\nMACHIN/LATHE123\nFROM/5,0,5\nFINI\n");
  const Result res = in.post("Salquin", {"part.apt"});
  ASSERT_EQ(res.exitCode, 0) << res.console;
  EXPECT_TRUE(has(lines(res.console), " ** OPENED AND READING CONFIGURATION FILE: LATHE1.CFG  ")) << res.console;
  EXPECT_TRUE(has(lines(res.console), pad("Salqui 2-Axis Horizontal Turning Center - Zemlot Salquin", 80)))
      << res.console;
}

// A spindle speed below the lowest (10) is raised to it with the warning the
// mills give: the lathe never writes S0.
TEST(SalquinWords, ASpeedBelowTheLowestIsRaisedWithAWarning) {
  struct Case {
    std::string stmt, block;
  } cases[] = {
      {"SPINDL/RPM,0,CLW", "S10 M03"},
      {"SPINDL/SFM,0.3", "G96 S10"},
      {"SPINDL/MAXRPM,0", "G92 S10"},
      {"SPINDL/RPM,-500,CLW", "S10 M03"},
  };
  for (const Case& c : cases) {
    Lathe p("PARTNO S\nMACHIN/L2\nFROM/5,0,5\nTURRET/FACE,1,ADJUST,1\nSPINDL/RPM,600,CLW\nGOTO/1,0,0.1\n" + c.stmt +
            "\nGOTO/1,0,0\nFINI\n");
    EXPECT_EQ(p.res.exitCode, 0) << c.stmt << p.res.console;
    EXPECT_TRUE(p.said("%%% WARNING - SPINDLE REQUESTED BELOW MINIMUM -  ISN =     7")) << c.stmt << p.res.console;
    const std::vector<std::string> after = from(p.nc(), "G0 X2. Z0.1");
    EXPECT_FALSE(lineWith(after, c.block).empty()) << c.stmt;
    for (const std::string& l : p.nc()) EXPECT_FALSE(holds(l, "S0")) << c.stmt << ": " << l;
  }
}

// A feed raised to the machine's lowest is a warning (as the mills give);
// a feed that is not above zero is refused with its error and the feed in
// force stays. A bare FEDRAT/f before any mode is chosen names no mode: it
// is refused, not dropped.
TEST(SalquinWords, FeedsAreRaisedWithAWarningOrRefused) {
  struct Case {
    std::string before, stmt;
    int exit;
    std::string report;
    double feed;  // the F word in force on the last move
    std::string mode;
  } cases[] = {
      {"FEDRAT/0.01,IPR\n", "FEDRAT/0.5,IPM", 0, "%%% WARNING - FEDRAT REQUESTED BELOW MINIMUM --  ISN =     9", 1.0,
       "G94"},
      {"FEDRAT/0.01,IPR\n", "FEDRAT/0.0005,IPR", 0, "%%% WARNING - FEDRAT REQUESTED BELOW MINIMUM --  ISN =     9",
       0.001, "G95"},
      {"FEDRAT/0.01,IPR\n", "FEDRAT/0,IPR", 1, "!!! ERROR!  - FEDRAT REQUESTED BELOW MINIMUM --  ISN =     9", 0.01,
       "G95"},
      {"FEDRAT/0.01,IPR\n", "FEDRAT/-3,IPR", 1, "!!! ERROR!  - FEDRAT REQUESTED BELOW MINIMUM --  ISN =     9", 0.01,
       "G95"},
      {"FEDRAT/0.01,IPR\n", "FEDRAT/0,IPM", 1, "!!! ERROR!  - FEDRAT REQUESTED BELOW MINIMUM --  ISN =     9", 0.01,
       "G95"},
      {"", "FEDRAT/0.004", 1, "!!! ERROR!  - INVALID COMMAND SYNTAX ----------  ISN =     8", 0.01, "G95"},
  };
  for (const Case& c : cases) {
    Lathe p("PARTNO F\nMACHIN/L2\nFROM/5,0,5\nTURRET/FACE,1,ADJUST,1\nSPINDL/RPM,600,CLW\n" + c.before +
            "GOTO/1,0,0.1\nGOTO/1,0,0\n" + c.stmt + "\nGOTO/1,0,-1\nFINI\n");
    EXPECT_EQ(p.res.exitCode, c.exit) << c.stmt << p.res.console;
    if (!c.report.empty()) {
      EXPECT_TRUE(p.said(c.report)) << c.stmt << p.res.console;
    }
    const std::vector<LatheMove> moves = latheMoves(p.nc());
    ASSERT_FALSE(moves.empty()) << c.stmt;
    EXPECT_NEAR(moves.back().z, -1.0, 0.0001) << c.stmt;
    EXPECT_NEAR(moves.back().f, c.feed, 1e-9) << c.stmt;
    // The feed mode in force on the last move.
    std::string mode;
    for (const std::string& l : p.nc())
      for (const std::string m : {"G94", "G95"})
        if (holds(l, m)) mode = m;
    EXPECT_EQ(mode, c.mode) << c.stmt;
  }
}

// A tool-nose quadrant outside 0-9 is an error: the nose offsets are not
// dropped silently. Quadrant 3 with the nose radius 0.03125 puts the point
// 0.03125 lower in radius and in Z.
TEST(SalquinWords, AQuadrantOutsideZeroToNineIsAnError) {
  struct Case {
    std::string stmt;
    int exit;
  } cases[] = {
      {"TURRET/QUADRT,3", 0},
      {"TURRET/QUADRT,12", 1},
      {"TURRET/QUADRT,2.5", 1},
      {"TURRET/QUADRT,-1", 1},
  };
  for (const Case& c : cases) {
    Lathe p("PARTNO Q\nMACHIN/L2\nFROM/5,0,5\nTURRET/FACE,1,ADJUST,1\n" + c.stmt +
            "\nCUTTER/0.0625\nSPINDL/RPM,600,CLW\nGOTO/1,0,-1\nFINI\n");
    EXPECT_EQ(p.res.exitCode, c.exit) << c.stmt << p.res.console;
    if (c.exit == 0) {
      const std::vector<LatheMove> moves = latheMoves(p.nc());
      ASSERT_EQ(moves.size(), 1u) << c.stmt;
      EXPECT_NEAR(moves[0].r, 1.0 - 0.03125, 0.0001) << c.stmt;
      EXPECT_NEAR(moves[0].z, -1.0 - 0.03125, 0.0001) << c.stmt;
    } else {
      EXPECT_TRUE(p.said("!!! ERROR!  - PARAMETER VALUE INVALID----------  ISN =     5")) << c.stmt << p.res.console;
    }
  }
  // Within the whole turret statement too.
  Lathe p("PARTNO Q\nMACHIN/L2\nFROM/5,0,5\nTURRET/FACE,1,ADJUST,1,QUADRT,12\nSPINDL/RPM,600,CLW\nGOTO/1,0,-1\nFINI\n");
  EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
  EXPECT_TRUE(p.said("!!! ERROR!  - PARAMETER VALUE INVALID----------  ISN =     4")) << p.res.console;
}

}  // namespace
}  // namespace zem::test
