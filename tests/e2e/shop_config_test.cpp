// A shop's own configuration: the shipped configuration of each machine
// with one edit a shop makes (its register lines reordered, block numbers
// dropped, a format changed, a register left out, its lengths in its own
// units), posted through the real program. Every register the core writes
// is found by its name; a register a statement needs and the configuration
// lacks is reported; a number its format cannot hold is an error, never
// another number; the lengths of the configuration's settings and of the
// part program follow their units.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

// A roughing pass, a straight cut, a corner and a quarter arc on the
// three-axis mill and on the table-table machine (inch).
std::string casePart(const std::string& machine) {
  return "PARTNO CASE\nMACHIN/" + machine +
         "\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\nRAPID\nGOTO/1,1,0.1\n"
         "FEDRAT/20,IPM\nGOTO/1,1,-0.25\nGOTO/12.5,1,-0.25\nGOTO/0.75,0.05,-0.25\n"
         "CIRCLE/0.75,0.3,-0.25,0,0,1,0.25,0.0005,0.5,0.25,0\nGOTO/0.5,0.3,-0.25\nEND\nFINI\n";
}

// The shipped configuration with an edit: each pair replaces the first
// occurrence of its text (a line taken out is replaced by nothing).
using Edit = std::vector<std::pair<std::string, std::string>>;

std::string edited(std::string cfg, const Edit& edit) {
  for (const auto& [from, to] : edit) {
    EXPECT_NE(cfg.find(from), std::string::npos) << from;
    cfg = replacedOnce(cfg, from, to);
  }
  return cfg;
}

struct Posted {
  Result res;
  std::string nc, listing, status;
  // The NC program's lines but the footer's program size, which counts
  // the characters of the blocks.
  std::vector<std::string> blocks() const {
    std::vector<std::string> out;
    for (const std::string& l : lines(nc))
      if (l.rfind("(PROGRAM SIZE", 0) != 0) out.push_back(l);
    return out;
  }
};

Posted post(const std::string& program, const std::string& cfgName, const Edit& edit, const std::string& part) {
  Install in;
  writeFile(in.cfg(cfgName), edited(readFile(in.cfg(cfgName)), edit));
  in.put("p.apt", part);
  Posted p{in.post(program, {"p.apt"}), "", "", ""};
  if (in.has("p.VRX")) p.nc = in.get("p.VRX");
  if (in.has("p.NCList")) p.listing = in.get("p.NCList");
  if (in.has("p.NCStat")) p.status = in.get("p.NCStat");
  return p;
}

// The lines from the first that begins with `from` on, `n` of them (fewer
// when the lines end).
std::vector<std::string> linesFrom(const std::vector<std::string>& all, const std::string& from, std::size_t n) {
  auto at = std::find_if(all.begin(), all.end(), [&](const std::string& l) { return l.rfind(from, 0) == 0; });
  std::vector<std::string> out(at, all.end());
  if (out.size() > n) out.resize(n);
  return out;
}

// A console message line of the milling programs: the text and the
// statement number in the program's field.
std::string message(const std::string& program, bool error, const std::string& text, int isn) {
  const std::size_t width = program == "Tovrick" ? 5 : 9;
  std::string n = std::to_string(isn);
  return std::string(error ? "!!! ERROR!  " : "%%% WARNING ") + text + " ISN = " + std::string(width - n.size(), ' ') + n;
}
const std::string kCritical = "- CRITICAL DATA INVALID ----------- ";

// The three-axis mill's blocks of the case from the rapid on with its
// shipped configuration (each keeps the blank at its end).
const std::vector<std::string> kTovrickMotion = {"N7 G0 X1. Y1. ",   "N8 G43 Z0.1 H1 ", "N9 G1 Z-0.25 F20. ",
                                                 "N10 X12.5 ",       "N11 X0.75 Y0.05 ",
                                                 "N12 G2 X0.5 Y0.3 I0. J0.25 "};

const std::string kN1 = "REGDEF/N1,N,410,410,F,1,9999\n";
const std::string kG1 = "REGDEF/G1,G,211,211,T,0,1,2,3,4,0,0\n";

// A block's words.
std::vector<std::string> words(const std::string& block) {
  std::istringstream in(block);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}
bool isWord(const std::string& w, char letter) {
  return w.size() >= 2 && w[0] == letter && w.find_first_not_of("0123456789.-", 1) == std::string::npos;
}

// The lines of a shipped run as they read without their sequence word:
// "N12 G2 X0.5" becomes "G2 X0.5", "N1 (CASE)" becomes "(CASE)".
std::vector<std::string> withoutNumbers(std::vector<std::string> nc) {
  for (std::string& l : nc)
    if (!l.empty() && isWord(words(l)[0], 'N')) l.erase(0, l.find(' ') + 1);
  return nc;
}

// ---------------------------------------------------------------- the sequence number

TEST(ShopConfig, TheSequenceNumberIsTheRegisterNamedN1) {
  for (const std::string program : {"Tovrick", "Halvetor"}) {
    SCOPED_TRACE(program);
    const std::string cfg = program + ".CFG";
    const std::vector<std::string> shipped = post(program, cfg, {}, casePart(program)).blocks();
    if (program == "Tovrick") {
      EXPECT_EQ(linesFrom(shipped, "N7 ", 6), kTovrickMotion);
    }

    // No block numbers: no N1 line, sequence numbers off. Every motion code
    // stays.
    Posted off = post(program, cfg, {{kN1, ""}, {"SEQNO/ON\n", "SEQNO/OFF\n"}}, casePart(program));
    EXPECT_EQ(off.res.exitCode, 0) << off.res.console;
    EXPECT_EQ(off.blocks(), withoutNumbers(shipped));

    // N1 after G1: the number goes into the N word, never into the G
    // word, and leads the block as the control reads it.
    Posted after = post(program, cfg, {{kN1, ""}, {kG1, kG1 + kN1}}, casePart(program));
    EXPECT_EQ(after.res.exitCode, 0) << after.res.console;
    EXPECT_EQ(after.blocks(), shipped);

    // No N1 line and sequence numbers left on: the configuration says why
    // it cannot be used.
    Posted on = post(program, cfg, {{kN1, ""}}, casePart(program));
    EXPECT_EQ(on.res.exitCode, 2) << on.res.console;
    EXPECT_TRUE(has(lines(on.res.console),
                    " ### SEQUENCE NUMBERS ON WITHOUT REGISTER N1: SEQNO/OFF OR REGDEF/N1 NEEDED"))
        << on.res.console;

    // A part program that asks for block numbers of a configuration without
    // them: reported, and no number is written.
    const std::string part = replacedOnce(casePart(program), "RAPID\n", "SEQNO/ON\nRAPID\n");
    Posted asked = post(program, cfg, {{kN1, ""}, {"SEQNO/ON\n", "SEQNO/OFF\n"}}, part);
    EXPECT_EQ(asked.res.exitCode, 1) << asked.res.console;
    EXPECT_TRUE(has(lines(asked.res.console), message(program, true, kCritical, 7))) << asked.res.console;
    EXPECT_TRUE(has(lines(asked.listing), " ### THE CONFIGURATION HAS NO REGISTER N1: SEQNO IS NOT WRITTEN"));
    EXPECT_EQ(asked.blocks(), withoutNumbers(shipped));
  }
}

// A shop that lists the sequence number's register after others (after
// the motion code, after the axes, last of all): every block of each
// machine's example starts with its N word, as a control reads it, and is
// the block of the shipped configuration.
TEST(ShopConfig, TheSequenceNumberLeadsEveryBlockWhereverItsLineStands) {
  const struct {
    std::string program, cfg, part, n1, after;
  } cases[] = {
      {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt", kN1, kG1},
      {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt", kN1, "REGDEF/Z1,Z,434,533,T,-9999,9999\n"},
      {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt", kN1, "REGDEF/M5,M,210,210,F,0,1,2,30\n"},
      {"Halvetor", "Halvetor.CFG", "halvetor/bracket.apt", kN1, kG1},
      {"Halvetor", "Halvetor.CFG", "halvetor/bracket.apt", kN1, "REGDEF/C1,C,433,433,T,-9999,9999\n"},
      {"Drunmere", "Drunmere.CFG", "drunmere/housing.apt", kN1, kG1},
      {"Drunmere", "Drunmere.CFG", "drunmere/housing.apt", kN1, "REGDEF/M5,M,210,210,F,0,1,2,30\n"},
      {"Salquin", "Salqui.CFG", "salquin/shaft.apt", "REGDEF/N1,N,120,120,F,1,9999\n",
       "REGDEF/G1,G,220,220,T,0,1,2,3,4,0,0\n"},
      {"Salquin", "Salqui.CFG", "salquin/shaft.apt", "REGDEF/N1,N,120,120,F,1,9999\n",
       "REGDEF/M5,M,220,220,F,0,1,2,30\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " N1 after " + c.after);
    const std::string part = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + c.part);
    const std::vector<std::string> shipped = post(c.program, c.cfg, {}, part).blocks();
    Posted moved = post(c.program, c.cfg, {{c.n1, ""}, {c.after, c.after + c.n1}}, part);
    EXPECT_EQ(moved.res.exitCode, 0) << moved.res.console;
    EXPECT_EQ(moved.blocks(), shipped);
  }
}

// ---------------------------------------------------------------- the arc's axes

// An arc's axis words are found by name: with Z1 before Y1 the arc writes
// its Y end in Y and keeps Z where the cut is.
TEST(ShopConfig, ArcAxesAreFoundByName) {
  for (const std::string program : {"Tovrick", "Halvetor"}) {
    SCOPED_TRACE(program);
    const std::string cfg = program + ".CFG";
    const std::string y1 = "REGDEF/Y1,Y,434,533,T,-9999,9999\n", z1 = "REGDEF/Z1,Z,434,533,T,-9999,9999\n";
    const std::vector<std::string> shipped = post(program, cfg, {}, casePart(program)).blocks();
    Posted zy = post(program, cfg, {{y1, ""}, {z1, z1 + y1}}, casePart(program));
    EXPECT_EQ(zy.res.exitCode, 0) << zy.res.console;
    // No block of the case writes Y and Z together: every block as before.
    EXPECT_EQ(zy.blocks(), shipped);
    if (program == "Tovrick") {
      EXPECT_EQ(linesFrom(zy.blocks(), "N7 ", 6), kTovrickMotion);
    }
  }
}

// ---------------------------------------------------------------- integer digits

// A format without a point that gives X one integer digit cannot write
// 12.5 (a control would read 1.25): an error and asterisks, the rest as
// the format writes it (leading zeros to one digit; all four decimals
// with the style that keeps them).
TEST(ShopConfig, ANumberTooLongForItsFormatIsAnError) {
  const struct {
    std::string program, format;
    std::vector<std::string> motion;
  } cases[] = {
      {"Tovrick", "124",
       {"N7 G0 X1 Y1. ", "N8 G43 Z0.1 H1 ", "N9 G1 Z-0.25 F20. ", "N10 X********** ", "N11 X075 Y0.05 ",
        "N12 G2 X05 Y0.3 I0. J0.25 "}},
      {"Tovrick", "164",
       {"N7 G0 X10000 Y1. ", "N8 G43 Z0.1 H1 ", "N9 G1 Z-0.25 F20. ", "N10 X********** ", "N11 X07500 Y0.05 ",
        "N12 G2 X05000 Y0.3 I0. J0.25 "}},
      {"Halvetor", "124", {}},
      {"Halvetor", "164", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.format);
    Posted p = post(c.program, c.program + ".CFG", {{"REGDEF/X1,X,434,", "REGDEF/X1,X," + c.format + ","}},
                    casePart(c.program));
    EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
    EXPECT_TRUE(has(lines(p.res.console), message(c.program, true, "- DATA GREATER THAN REGISTER LIMIT- ", 11)))
        << p.res.console;
    EXPECT_TRUE(has(lines(p.listing), " ADDRESS X          PROGRAMMED =      12.5000 DOES NOT FIT FORMAT " + c.format));
    if (!c.motion.empty()) {
      EXPECT_EQ(linesFrom(p.blocks(), "N7 ", 6), c.motion);
    }
    EXPECT_EQ(p.nc.find("X125"), std::string::npos) << p.nc;
    EXPECT_NE(p.nc.find("X**********"), std::string::npos) << p.nc;
  }
}

// ---------------------------------------------------------------- registers a statement needs

// A register a statement needs and the configuration lacks is reported:
// a feed without F1, a move without G1 (the configuration cannot be
// used), an arc without its centre words, an arc out of XY without G2,
// incremental positions without G3, a milling cycle without I1.
TEST(ShopConfig, ARegisterAStatementNeedsIsReported) {
  const std::string tovF1 = "REGDEF/F1,F,432,431,T,0,99999\n", halF1 = "REGDEF/F1,F,532,531,T,0,99999\n";
  const Edit noF1Macro = {{" F1()\n", "\n"}, {" F1()\n", "\n"}, {" F1()\n", "\n"}};
  for (const std::string program : {"Tovrick", "Halvetor"}) {
    SCOPED_TRACE(program);
    const std::string cfg = program + ".CFG";
    Edit noF1 = noF1Macro;
    noF1.push_back({program == "Tovrick" ? tovF1 : halF1, ""});
    Posted feed = post(program, cfg, noF1, casePart(program));
    EXPECT_EQ(feed.res.exitCode, 1) << feed.res.console;
    EXPECT_TRUE(has(lines(feed.res.console), message(program, true, kCritical, 9))) << feed.res.console;
    EXPECT_TRUE(has(lines(feed.listing), " ### THE CONFIGURATION HAS NO REGISTER F1: FEDRAT IS NOT WRITTEN"));

    Posted motion = post(program, cfg, {{kG1, ""}}, casePart(program));
    EXPECT_EQ(motion.res.exitCode, 2) << motion.res.console;
    EXPECT_TRUE(has(lines(motion.res.console), " ### THE CONFIGURATION HAS NO REGISTER G1: IT CANNOT WRITE A MOVE"))
        << motion.res.console;
    EXPECT_EQ(motion.nc.find("X1. Y1."), std::string::npos) << motion.nc;

    Posted centre = post(program, cfg, {{"REGDEF/I1,I,434,533,F,-9999,9999\n", ""}}, casePart(program));
    EXPECT_EQ(centre.res.exitCode, 1) << centre.res.console;
    EXPECT_TRUE(has(lines(centre.res.console), message(program, true, kCritical, 14))) << centre.res.console;
    EXPECT_TRUE(has(lines(centre.listing), " ### THE CONFIGURATION HAS NO REGISTER I1: CIRCLE IS NOT WRITTEN"));
    EXPECT_EQ(centre.nc.find(" G2 "), std::string::npos) << centre.nc;
  }
  // Incremental positions without the register of their code: refused,
  // and the moves after it stay absolute, as the control reads them.
  const std::string incr = "PARTNO CASE\nMACHIN/Tovrick\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1,LENGTH,4\n"
                           "SPINDL/RPM,3000,CLW\nRAPID\nGOTO/1,1,0.1\nFEDRAT/20,IPM\nGOTO/1,1,-0.25\nMODE/INCR\n"
                           "GOTO/2,1,-0.25\nGOTO/3,1,-0.25\nEND\nFINI\n";
  Posted absolute = post("Tovrick", "Tovrick.CFG",
                         {{"REGDEF/G3,G,211,211,T,90,91\n", ""}, {"G3(90) ", ""}, {"G3() G6()", "G6()"},
                          {"G3() G6()", "G6()"}},
                         incr);
  EXPECT_EQ(absolute.res.exitCode, 1) << absolute.res.console;
  EXPECT_TRUE(has(lines(absolute.res.console), message("Tovrick", true, kCritical, 11))) << absolute.res.console;
  EXPECT_TRUE(has(lines(absolute.listing), " ### THE CONFIGURATION HAS NO REGISTER G3: MODE IS NOT WRITTEN"));
  EXPECT_EQ(linesFrom(absolute.blocks(), "N10 ", 2), (std::vector<std::string>{"N10 X2. ", "N11 X3. "}))
      << absolute.nc;

  // The three-axis example's helical bore (CYCLE/MILL) cuts arcs about
  // centres in I and J.
  const std::string plate = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/tovrick/plate.apt");
  Posted bore = post("Tovrick", "Tovrick.CFG", {{"REGDEF/I1,I,434,533,F,-9999,9999\n", ""}}, plate);
  EXPECT_EQ(bore.res.exitCode, 1) << bore.res.console;
  EXPECT_TRUE(has(lines(bore.listing), " ### THE CONFIGURATION HAS NO REGISTER I1: CYCLE IS NOT WRITTEN"));
  EXPECT_EQ(bore.nc.find(" J0"), std::string::npos) << bore.nc;

  // A quarter arc in ZX about +Y (clockwise seen along Y: G2) from X1 to Z1
  // on the table-table machine: with its plane's code, or not at all.
  const std::string part = "PARTNO ZX\nMACHIN/Halvetor\nFROM/0,0,4\nLOADTL/1\nSPINDL/RPM,1000\nFEDRAT/10\n"
                           "GOTO/1,0,0\nCIRCLE/0,0,0,0,1,0\nGOTO/0,0,1\nFINI\n";
  Posted planes = post("Halvetor", "Halvetor.CFG", {}, part);
  EXPECT_EQ(planes.res.exitCode, 0) << planes.res.console;
  EXPECT_TRUE(inOrder(words(planes.nc), {"G18", "G2", "X0.", "Z1.", "I-1.", "K0."})) << planes.nc;
  Posted noPlane =
      post("Halvetor", "Halvetor.CFG", {{"REGDEF/G2,G,211,211,T,17,18,19\n", ""}, {"G2(17) ", ""}}, part);
  EXPECT_EQ(noPlane.res.exitCode, 1) << noPlane.res.console;
  EXPECT_TRUE(has(lines(noPlane.res.console), message("Halvetor", true, kCritical, 9))) << noPlane.res.console;
  EXPECT_TRUE(has(lines(noPlane.listing), " ### THE CONFIGURATION HAS NO REGISTER G2: CIRCLE IS NOT WRITTEN"));
  EXPECT_EQ(noPlane.nc.find(" G2 "), std::string::npos) << noPlane.nc;
}

// ---------------------------------------------------------------- every register a statement needs

// The configuration without the register `name`: its REGDEF line and the
// items of the sequence macros and user syntax that name it.
std::string withoutRegister(const std::string& cfg, const std::string& name) {
  std::string out;
  bool regsDone = false;
  bool inRegs = false;
  const std::regex item("(^|[ \\t])" + name + "\\([^)]*\\) ?");
  for (const std::string& l : lines(cfg)) {
    if (l.rfind("REGDEF/" + name + ",", 0) == 0) continue;
    if (l.rfind("REGDEF/", 0) == 0) inRegs = true;
    if (inRegs && l.rfind("EOT", 0) == 0) {
      inRegs = false;
      regsDone = true;
      out += l + "\n";
      continue;
    }
    out += (regsDone ? std::regex_replace(l, item, "$1") : l) + "\n";
  }
  return out;
}

// A tool change, the spindle, coolant, a cut with cutter compensation on
// the left, a dwell and a peck-drilling cycle (inch), on the three mills.
std::string needsPart(const std::string& machine) {
  return "PARTNO NEEDS\nMACHIN/" + machine +
         "\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/3,LENGTH,4\nSPINDL/RPM,3000,CLW\nCOOLNT/FLOOD\nRAPID\n"
         "GOTO/1,1,0.1\nFEDRAT/20,IPM\nGOTO/1,1,-0.25\nCUTCOM/LEFT,2\nGOTO/2,1,-0.25\nGOTO/2,2,-0.25\n"
         "CUTCOM/OFF\nGOTO/1,2,-0.25\nDWELL/1\nRAPID\nGOTO/1,2,0.5\nRAPID\nGOTO/2,2,0.5\n"
         "CYCLE/DEEP,STEP,.1,DEPTH,.6,CLEAR,.1,IPM,8\nGOTO/2,2,0\nGOTO/3,2,0\nCYCLE/OFF\nRAPID\nGOTO/3,2,1\n"
         "END\nFINI\n";
}

// The turning centre's example with a dwell after its first feed.
std::string latheNeedsPart() {
  const std::string shaft = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/salquin/shaft.apt");
  return replacedOnce(shaft, "FEDRAT/0.008,IPR\n", "FEDRAT/0.008,IPR\nDWELL/1\n");
}

// A shipped machine, its configuration and the part program its needs
// are posted with.
struct NeedsMachine {
  std::string program, cfg, folder;
  std::string part() const { return program == "Salquin" ? latheNeedsPart() : needsPart(program); }
};
const NeedsMachine kNeedsMachines[] = {{"Tovrick", "Tovrick.CFG", "tovrick"},
                                       {"Halvetor", "Halvetor.CFG", "halvetor"},
                                       {"Drunmere", "Drunmere.CFG", "drunmere"},
                                       {"Salquin", "Salqui.CFG", "salquin"}};

Posted postWithout(const NeedsMachine& m, const std::string& name, const std::string& part) {
  Install in;
  writeFile(in.cfg(m.cfg), withoutRegister(readFile(in.cfg(m.cfg)), name));
  in.put("p.apt", part);
  Posted p{in.post(m.program, {"p.apt"}), "", "", ""};
  if (in.has("p.VRX")) p.nc = in.get("p.VRX");
  if (in.has("p.NCList")) p.listing = in.get("p.NCList");
  if (in.has("p.NCStat")) p.status = in.get("p.NCStat");
  return p;
}

// Each register the part program needs, taken out of the configuration:
// the statement that needs it is refused with error 38 and the line that
// names the register and the statement.
TEST(ShopConfig, AStatementWhoseRegisterTheConfigurationLacksIsRefused) {
  const struct {
    std::string reg, statement;
    unsigned programs;  // 1 Tovrick, 2 Halvetor, 4 Drunmere, 8 Salquin
  } cases[] = {
      {"G9", "CYCLE", 15}, {"G0", "CYCLE", 7},   {"M3", "SPINDL", 15}, {"M1", "LOADTL", 7},
      {"T1", "LOADTL", 7}, {"T1", "TURRET", 8},  {"H1", "LOADTL", 3},  {"G8", "LOADTL", 3},
      {"G7", "CUTCOM", 7}, {"D1", "CUTCOM", 7},  {"Z2", "CYCLE", 15},  {"R1", "CYCLE", 15},
      {"Q1", "CYCLE", 7},  {"P1", "DWELL", 15},  {"S1", "SPINDL", 15}, {"M2", "COOLNT", 15},
      {"T2", "LOADTL", 3},
  };
  for (std::size_t i = 0; i < std::size(kNeedsMachines); ++i) {
    const NeedsMachine& m = kNeedsMachines[i];
    for (const auto& c : cases) {
      if ((c.programs & (1u << i)) == 0) continue;
      SCOPED_TRACE(m.program + " without " + c.reg);
      Posted p = postWithout(m, c.reg, m.part());
      EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
      EXPECT_TRUE(has(lines(p.listing),
                      " ### THE CONFIGURATION HAS NO REGISTER " + c.reg + ": " + c.statement + " IS NOT WRITTEN"))
          << p.listing;
      EXPECT_TRUE(has(lines(p.status),
                      " ### THE CONFIGURATION HAS NO REGISTER " + c.reg + ": " + c.statement + " IS NOT WRITTEN"))
          << p.status;
    }
  }
  // The table clamps of the 5-axis machines, whose shipped configurations
  // have no clamp codes.
  for (const std::string program : {"Halvetor", "Drunmere"}) {
    SCOPED_TRACE(program);
    const std::string part = "PARTNO CLAMP\nMACHIN/" + program +
                             "\nFROM/0,0,4\nLOADTL/1\nCLAMP/ON\nCLAMP/CAXIS,ON\nCLAMP/OFF\nFINI\n";
    Posted p = post(program, program + ".CFG", {}, part);
    EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
    const std::vector<std::string> l = lines(p.listing);
    EXPECT_EQ(std::count(l.begin(), l.end(), " ### THE CONFIGURATION HAS NO REGISTER M0: CLAMP IS NOT WRITTEN"), 3)
        << p.listing;
  }
}

// The words a block needs to be read as the programmed motion: each code
// with the words that must stand in its block (in the blocks the programs
// write, a code and its words go out together).
bool blockLacksAWord(const std::vector<std::string>& w, std::string& why) {
  auto hasLetter = [&](char c) {
    return std::any_of(w.begin(), w.end(), [&](const std::string& x) { return isWord(x, c); });
  };
  auto hasCode = [&](const std::string& code) { return std::find(w.begin(), w.end(), code) != w.end(); };
  const struct {
    std::vector<std::string> codes;
    std::string letters;
  } rules[] = {
      {{"G41", "G42"}, "D"},
      {{"G43", "G44"}, "H"},
      {{"G4", "G04"}, "P"},
      {{"M6", "M06"}, "T"},
      {{"G73", "G83"}, "ZRQF"},
      {{"G81", "G82", "G84", "G85", "G86", "G87", "G88", "G89", "G76"}, "ZRF"},
  };
  for (const auto& rule : rules)
    for (const std::string& code : rule.codes)
      if (hasCode(code))
        for (char c : rule.letters)
          if (!hasLetter(c)) {
            why = code + " without " + c;
            return true;
          }
  return false;
}

// The motion words of an NC program, in order: positions, centres, radius,
// peck, dwell, feeds, speeds, tools and offsets.
std::vector<std::string> motionWords(const std::vector<std::string>& blocks) {
  std::vector<std::string> out;
  for (const std::string& b : blocks) {
    const std::size_t c = b.find('(');
    for (const std::string& w : words(b.substr(0, c)))
      if (w.size() > 1 && std::string("XYZIJKRQPFSHD").find(w[0]) != std::string::npos) out.push_back(w);
  }
  return out;
}

// Every register of each shipped configuration taken out, one at a time,
// with the macro items that name it: every run either reports the missing
// register, or writes the motion words of the shipped configuration; no
// block lacks a word its code needs.
TEST(ShopConfig, EveryRegisterTakenOutIsReportedOrChangesNoMotion) {
  for (const NeedsMachine& m : kNeedsMachines) {
    const std::string part = m.part();
    const Posted shipped = post(m.program, m.cfg, {}, part);
    ASSERT_EQ(shipped.res.exitCode, 0) << shipped.res.console;
    const std::vector<std::string> cfg =
        lines(readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + m.folder + "/" + m.cfg));
    for (const std::string& l : cfg) {
      if (l.rfind("REGDEF/", 0) != 0) continue;
      const std::string name = l.substr(7, l.find(',') - 7);
      // The 5-axis machines' rotary axes are not yet asked for by their
      // moves (fixtures of a table-table mill without them rely on that).
      if ((m.program == "Halvetor" || m.program == "Drunmere") && (name == "B1" || name == "C1")) continue;
      // Nor is the work offset's and machine coordinates' code by the tool
      // change's sequences.
      if (name == "G10") continue;
      SCOPED_TRACE(m.program + " without " + name);
      Posted p = postWithout(m, name, part);
      const std::string all = p.res.console + p.listing + p.status;
      const bool reported = all.find("REGISTER " + name + ":") != std::string::npos ||
                            all.find("IN MACRO: " + name) != std::string::npos;
      if (!reported) {
        EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
        EXPECT_EQ(motionWords(p.blocks()), motionWords(shipped.blocks())) << p.nc;
      }
      for (const std::string& b : p.blocks()) {
        std::string why;
        EXPECT_FALSE(blockLacksAWord(words(b.substr(0, b.find('('))), why)) << why << ": " << b;
      }
    }
  }
}

// ---------------------------------------------------------------- a register given twice

const std::string kConfigStop = " POSTPROCESSOR TERMINATED ON CONFIGURATION ERROR !";

// A register name given by two REGDEF lines: the configuration cannot say
// which word the macros and the core mean, so the run stops on it, with
// both lines, before a block is written.
TEST(ShopConfig, ARegisterGivenTwiceStopsTheRun) {
  const struct {
    std::string program, cfg, part, line, twice, message;
  } cases[] = {
      {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt", "REGDEF/S1,S,510,510,T,0,99999\n",
       "REGDEF/S1,S,510,510,T,0,99999\nREGDEF/S1,S,510,510,T,0,99999\n",
       " ### REGISTER S1 DEFINED TWICE: CONFIGURATION LINES 100 AND 101"},
      {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt", "REGDEF/X1,X,434,533,T,-9999,9999\n",
       "REGDEF/X1,XX,434,533,T,-9999,9999\nREGDEF/X1,X,434,533,T,-9999,9999\n",
       " ### REGISTER X1 DEFINED TWICE: CONFIGURATION LINES 88 AND 89"},
      {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt", "REGDEF/M5,M,210,210,F,0,1,2,30\n",
       "REGDEF/M5,M,210,210,F,0,1,2,30\nREGDEF/M5,M,210,210,F,0,1,2,30\n",
       " ### REGISTER M5 DEFINED TWICE: CONFIGURATION LINES 115 AND 116"},
      {"Halvetor", "Halvetor.CFG", "halvetor/bracket.apt", "REGDEF/T1,T,210,210,F,0,99\n",
       "REGDEF/T1,T,210,210,F,0,99\nREGDEF/T1,T,210,210,F,0,99\n",
       " ### REGISTER T1 DEFINED TWICE: CONFIGURATION LINES 100 AND 101"},
      {"Drunmere", "Drunmere.CFG", "drunmere/housing.apt", "REGDEF/F1,F,532,531,T,0,99999\n",
       "REGDEF/F1,F,532,531,T,0,99999\nREGDEF/F1,F,532,531,T,0,99999\n",
       " ### REGISTER F1 DEFINED TWICE: CONFIGURATION LINES 120 AND 121"},
      {"Salquin", "Salqui.CFG", "salquin/shaft.apt", "REGDEF/X1,X,414,513,T,-999,999\n",
       "REGDEF/X1,XX,414,513,T,-999,999\nREGDEF/X1,X,414,513,T,-999,999\n",
       " ### REGISTER X1 DEFINED TWICE: CONFIGURATION LINES 89 AND 90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program + " " + c.message);
    const std::string part = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + c.part);
    Posted p = post(c.program, c.cfg, {{c.line, c.twice}}, part);
    EXPECT_EQ(p.res.exitCode, 2) << p.res.console;
    EXPECT_TRUE(inOrder(lines(p.res.console), {c.message, kConfigStop})) << p.res.console;
    EXPECT_TRUE(has(lines(p.listing), c.message)) << p.listing;
    EXPECT_TRUE(has(lines(p.status), c.message)) << p.status;
    EXPECT_EQ(p.nc.find(" X"), std::string::npos) << p.nc;
  }
}

// Every register line of each shipped configuration given twice, one at a
// time: each stops the run with its name and both lines.
TEST(ShopConfig, EveryRegisterGivenTwiceStopsTheRun) {
  const struct {
    std::string program, cfg, folder;
  } machines[] = {{"Tovrick", "Tovrick.CFG", "tovrick"},
                  {"Halvetor", "Halvetor.CFG", "halvetor"},
                  {"Drunmere", "Drunmere.CFG", "drunmere"},
                  {"Salquin", "Salqui.CFG", "salquin"}};
  const std::string part = "PARTNO TWICE\nFINI\n";
  for (const auto& m : machines) {
    const std::vector<std::string> cfg =
        lines(readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + m.folder + "/" + m.cfg));
    int tried = 0;
    for (std::size_t i = 0; i < cfg.size(); ++i) {
      if (cfg[i].rfind("REGDEF/", 0) != 0) continue;
      ++tried;
      const std::string name = cfg[i].substr(7, cfg[i].find(',') - 7);
      SCOPED_TRACE(m.program + " " + name);
      Posted p = post(m.program, m.cfg, {{cfg[i] + "\n", cfg[i] + "\n" + cfg[i] + "\n"}}, part);
      EXPECT_EQ(p.res.exitCode, 2) << p.res.console;
      const std::string message = " ### REGISTER " + name + " DEFINED TWICE: CONFIGURATION LINES " +
                                  std::to_string(i + 1) + " AND " + std::to_string(i + 2);
      EXPECT_TRUE(inOrder(lines(p.res.console), {message, kConfigStop})) << p.res.console;
    }
    EXPECT_GT(tried, 30);
  }
}

// ---------------------------------------------------------------- a configuration cut short

// The shipped configuration cut short: empty, or ending inside its first,
// second or third section. Every such run ends with the configuration
// stop: the line that says where the file ended, on the console and in the
// status file, then the termination line.
TEST(ShopConfig, AConfigurationCutShortEndsWithTheConfigurationStop) {
  const struct {
    std::string program, cfg;
  } machines[] = {
      {"Tovrick", "Tovrick.CFG"}, {"Halvetor", "Halvetor.CFG"}, {"Drunmere", "Drunmere.CFG"}, {"Salquin", "Salqui.CFG"}};
  for (const auto& m : machines) {
    Install in;
    const std::string whole = readFile(in.cfg(m.cfg));
    const std::size_t firstReg = whole.find("\nREGDEF/") + 1;
    const std::size_t secondEot = whole.find("\nEOT\n", firstReg) + 1;
    const std::size_t firstEnd = whole.find("\nEND\n", secondEot) + 5;
    const struct {
      std::string name, text, stop;
    } cuts[] = {
        {"empty", "", " ### END OF FILE IN SECTION ONE: NO EOT LINE"},
        {"section one", whole.substr(0, whole.find("\nEOT\n") + 1), " ### END OF FILE IN SECTION ONE: NO EOT LINE"},
        {"section two", whole.substr(0, whole.find("\n", firstReg) + 1), " ### END OF FILE IN SECTION TWO: NO EOT LINE"},
        {"section two at its end", whole.substr(0, secondEot), " ### END OF FILE IN SECTION TWO: NO EOT LINE"},
        {"section three", whole.substr(0, firstEnd), " ### END OF FILE IN SECTION THREE: NO EOT LINE"},
    };
    for (const auto& c : cuts) {
      SCOPED_TRACE(m.program + " " + c.name);
      writeFile(in.cfg(m.cfg), c.text);
      in.put("p.apt", "PARTNO CUT\nFINI\n");
      const Result res = in.post(m.program, {"p.apt"});
      EXPECT_EQ(res.exitCode, 2) << res.console;
      const std::vector<std::string> con = lines(res.console);
      EXPECT_TRUE(std::any_of(con.begin(), con.end(), [](const std::string& l) {
        return l.find("- ATTEMPED READ PAST END OF FILE -- ") != std::string::npos;
      })) << res.console;
      EXPECT_TRUE(inOrder(con, {c.stop, kConfigStop})) << res.console;
      EXPECT_TRUE(has(lines(in.get("p.NCStat")), c.stop)) << in.get("p.NCStat");
      EXPECT_TRUE(has(lines(in.get("p.NCList")), c.stop)) << in.get("p.NCList");
    }
  }
}

// ---------------------------------------------------------------- words where numbers belong

const struct {
  std::string program, cfg, part;
} kExamples[] = {
    {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt"},
    {"Halvetor", "Halvetor.CFG", "halvetor/bracket.apt"},
    {"Drunmere", "Drunmere.CFG", "drunmere/housing.apt"},
    {"Salquin", "Salqui.CFG", "salquin/shaft.apt"},
};

// A word where a number belongs (a word of letters, a number written with
// an exponent, which the reader takes as a word) in a part program: error 3
// naming it, and the statement is not carried out: the NC program is the
// one written without it.
TEST(ShopConfig, AWordWhereANumberBelongsIsAnErrorAndTheStatementIsSkipped) {
  const struct {
    std::string statement, message;
  } cases[] = {
      {"ORIGIN/ABC,0,0", "- INVALID COMMAND PARAMETER ====>   ABC   "},
      {"CLEARP/ABC", "- INVALID COMMAND PARAMETER ====>   ABC   "},
      {"CLEARP/-1E300", "- INVALID COMMAND PARAMETER ====>   -1E300"},
      {"CLEARP/1E9", "- INVALID COMMAND PARAMETER ====>   1E9   "},
  };
  for (const auto& m : kExamples) {
    const std::string part = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + m.part);
    const Posted shipped = post(m.program, m.cfg, {}, part);
    ASSERT_EQ(shipped.res.exitCode, 0) << shipped.res.console;
    for (const auto& c : cases) {
      SCOPED_TRACE(m.program + " " + c.statement);
      Posted p = post(m.program, m.cfg, {}, replacedOnce(part, "\nFROM/", "\n" + c.statement + "\nFROM/"));
      EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
      const std::vector<std::string> con = lines(p.res.console);
      EXPECT_TRUE(std::any_of(con.begin(), con.end(), [&](const std::string& l) {
        return l.rfind("!!! ERROR!  " + c.message + " ISN = ", 0) == 0;
      })) << p.res.console;
      EXPECT_EQ(p.nc, shipped.nc);
    }
  }
}

// The same in a configuration's setting line: the configuration stop.
TEST(ShopConfig, AWordWhereANumberBelongsInASettingStopsTheRun) {
  const struct {
    std::string line;
    bool lathe;  // the turning centre reads it among its settings too
  } settings[] = {{"CLEARP/ABC", true},          {"CLEARP/-1E300", true},       {"CLEARP/1E9", true},
                  {"FEDRAT/MAXIPM,-1E300", false}, {"SET/LOADPT,0,ABC,4", true}, {"SPINDL/MAXRPM,ABC", true}};
  for (const auto& m : kExamples) {
    const std::string part = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + m.part);
    for (const auto& [line, lathe] : settings) {
      if (m.program == "Salquin" && !lathe) continue;
      SCOPED_TRACE(m.program + " " + line);
      Posted p = post(m.program, m.cfg, {{"\nEOT\n", "\n" + line + "\nEOT\n"}}, part);
      EXPECT_EQ(p.res.exitCode, 2) << p.res.console;
      const std::string stop = " ### INVALID NUMBER IN CONFIGURATION LINE: " + line;
      EXPECT_TRUE(inOrder(lines(p.res.console), {stop, kConfigStop})) << p.res.console;
      EXPECT_TRUE(has(lines(p.status), stop)) << p.status;
      EXPECT_EQ(p.nc.find(" X"), std::string::npos) << p.nc;
    }
  }
}

// ---------------------------------------------------------------- a control that takes arcs by their radius

// A control that takes arcs by their radius (no I, J, K registers,
// SET/CIRCLE,FULL,RADIUS): an arc the radius tells is written with R; a
// whole turn, or a helix of whole turns, cannot be told by a radius and
// its centre words are missing, so it is refused, and no arc block is
// written for it.
TEST(ShopConfig, ARadiusOnlyControlRefusesArcsThatNeedTheirCentre) {
  const Edit noCentre = {{"REGDEF/I1,I,434,533,F,-9999,9999\n", ""},
                         {"REGDEF/J1,J,434,533,F,-9999,9999\n", ""},
                         {"REGDEF/K1,K,434,533,F,-9999,9999\n", ""}};
  const struct {
    std::string arc;
    bool written;
  } arcs[] = {
      {"CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/0,10,0\n", true},
      {"CIRCLE/0,0,0,0,0,1,10,0,0,0,0\nGOTO/-10,0,0\n", true},
      {"CIRCLE/0,0,0,0,0,-1,10,0,0,0,0\nGOTO/10,0,0\n", false},
      {"INDIRV/0,1,0\nGOFWD/(CIRCLE/0,0,0,10),ON,2,INTOF,(LINE/0,0,0,10,0,-2)\n", false},
  };
  for (const std::string program : {"Tovrick", "Halvetor", "Drunmere"}) {
    for (const auto& a : arcs) {
      SCOPED_TRACE(program + " " + a.arc);
      const std::string part = "PARTNO R\nMACHIN/" + program +
                               "\nFROM/0,0,4\nLOADTL/1\nSPINDL/RPM,1000\nFEDRAT/10\nGOTO/10,0,0,0,0,1\n"
                               "SET/CIRCLE,FULL,RADIUS\n" +
                               a.arc + "GOTO/10,0,1\nFINI\n";
      Posted p = post(program, program + ".CFG", noCentre, part);
      std::vector<std::string> arcBlocks;
      for (const std::string& l : p.blocks()) {
        const std::vector<std::string> w = words(l);
        if (std::find(w.begin(), w.end(), "G2") != w.end() || std::find(w.begin(), w.end(), "G3") != w.end())
          arcBlocks.push_back(l);
      }
      if (a.written) {
        EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
        ASSERT_EQ(arcBlocks.size(), 1u) << p.nc;
        EXPECT_NE(arcBlocks[0].find(" R10."), std::string::npos) << p.nc;
      } else {
        EXPECT_EQ(p.res.exitCode, 1) << p.res.console;
        EXPECT_TRUE(has(lines(p.listing), " ### THE CONFIGURATION HAS NO REGISTER I1: CIRCLE IS NOT WRITTEN"))
            << p.listing;
        EXPECT_EQ(arcBlocks, std::vector<std::string>{}) << p.nc;
      }
    }
  }
}

// ---------------------------------------------------------------- lengths in their units

// The configuration's lengths are inches, as its travel limits: the three-
// axis mill's clearance plane of 1 inch is Z25.4 in a metric NC program.
TEST(ShopConfig, TheConfigurationsClearancePlaneIsInInches) {
  const std::string part = "PARTNO CASE\nMACHIN/Tovrick,UNITS,INCHES,OUT,MM\nFROM/0,0,4\nCUTTER/0.5,0\nLOADTL/1\n"
                           "SPINDL/RPM,3000,CLW\nRAPID\nGOTO/1,1,0.1\nFEDRAT/20,IPM\nGOTO/1,1,-0.25\nRETRCT\nEND\nFINI\n";
  Posted p = post("Tovrick", "Tovrick.CFG", {}, part);
  EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
  EXPECT_EQ(linesFrom(p.blocks(), "N9 ", 2), (std::vector<std::string>{"N9 G1 Z-6.35 F508. ", "N10 Z25.4 "}))
      << p.nc;
}

// A part program's clearance plane follows the part program's units on the
// 5-axis machines too: the automatic retract before the tables turn goes
// to 1.5 inches (38.1 mm) above the part, or to 38.1 mm (1.5 inches).
TEST(ShopConfig, APartProgramsClearancePlaneFollowsItsUnits) {
  const struct {
    std::string units, clearp, retract;
  } cases[] = {
      {"UNITS,INCHES,OUT,MM", "1.5", "N9 Z38.1(AUTOMATIC TOOL RETRACT)"},
      {"UNITS,MM,OUT,INCHES", "38.1", "N9 Z1.5(AUTOMATIC TOOL RETRACT)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    const std::string part = "PARTNO T\nMACHIN/Halvetor," + c.units +
                             "\nFROM/0,0,4\nLOADTL/1\nSPINDL/RPM,1000\nFEDRAT/10\nCLEARP/" + c.clearp +
                             "\nRETRCT/AUTO,ON\nGOTO/0,0,0,0,0,1\nRAPID\nGOTO/0,0,0,0,0.5,0.866025\nFINI\n";
    Posted p = post("Halvetor", "Halvetor.CFG", {}, part);
    EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
    EXPECT_TRUE(has(p.blocks(), c.retract)) << p.nc;
  }
}

// The head-head machine's pivot, 150 mm up the spindle, given in the
// configuration's inches: a point 1 mm up is written at Z151 in a metric
// NC program and at 5.9449 inches (1 mm and 150 mm) in an inch one. Its
// listing shows the real travel of the machine.
TEST(ShopConfig, TheHeadPivotAndTravelAreTheMachines) {
  const struct {
    std::string units, block;
  } cases[] = {
      {"UNITS,MM,OUT,MM", "N8 G49 Z151. "},
      {"UNITS,MM,OUT,INCHES", "N8 G49 Z5.9449 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.units);
    const std::string part = "PARTNO T\nMACHIN/Drunmere," + c.units +
                             "\nFROM/0,0,100\nLOADTL/1\nSPINDL/RPM,1000\nFEDRAT/MMPM,100\nGOTO/0,0,1\nFINI\n";
    Posted p = post("Drunmere", "Drunmere.CFG", {}, part);
    EXPECT_EQ(p.res.exitCode, 0) << p.res.console;
    EXPECT_TRUE(has(p.blocks(), c.block)) << p.nc;
  }
  const std::string metric = "PARTNO T\nMACHIN/Drunmere,UNITS,MM,OUT,MM\nFINI\n";
  Posted p = post("Drunmere", "Drunmere.CFG", {}, metric);
  EXPECT_TRUE(inOrder(lines(p.listing), {"****** SETTING LIMITS METRIC ******", " XAXIS   -600.000  600.000",
                                         " YAXIS   -400.000  400.000", " ZAXIS   -500.000  500.000",
                                         " MAXUPM 10160.000"}))
      << p.listing;
}

// ---------------------------------------------------------------- register lines in any order

// The configuration with its REGDEF lines in another order (a fixed
// shuffle of the seed; comment lines keep their places).
std::string shuffledRegisters(const std::string& cfg, std::uint32_t seed) {
  std::vector<std::string> all = lines(cfg);
  std::vector<std::size_t> at;
  for (std::size_t i = 0; i < all.size(); ++i)
    if (all[i].rfind("REGDEF/", 0) == 0) at.push_back(i);
  std::vector<std::string> regs;
  for (std::size_t i : at) regs.push_back(all[i]);
  for (std::size_t i = regs.size(); i > 1; --i) {
    seed = seed * 1664525u + 1013904223u;
    std::swap(regs[i - 1], regs[(seed >> 8) % i]);
  }
  for (std::size_t k = 0; k < at.size(); ++k) all[at[k]] = regs[k];
  std::string out;
  for (const std::string& l : all) out += l + "\n";
  return out;
}

// The letter addresses of a configuration's registers, in table order.
std::vector<std::string> letters(const std::string& cfg) {
  std::vector<std::string> out;
  for (const std::string& l : lines(cfg))
    if (l.rfind("REGDEF/", 0) == 0) {
      const std::size_t a = l.find(',') + 1;
      out.push_back(l.substr(a, l.find(',', a) - a));
    }
  return out;
}

// Where the text appended to a block begins: a comment in parentheses, or
// the head's one-character "_"; the line's end when it has none.
std::size_t textAt(const std::string& line) {
  const std::size_t c = line.find('(');
  if (c != std::string::npos) return c;
  return !line.empty() && line.back() == '_' ? line.size() - 1 : line.size();
}

// A block's words before any text, sorted, and the text.
std::pair<std::vector<std::string>, std::string> content(const std::string& line) {
  const std::size_t c = textAt(line);
  std::vector<std::string> w = words(line.substr(0, c));
  std::sort(w.begin(), w.end());
  return {w, line.substr(c)};
}

// A line of register words (a text line or a line the program writes as
// it stands, "%" or a "#" variable, has none).
bool isBlock(const std::string& line) {
  const std::vector<std::string> w = words(line.substr(0, textAt(line)));
  return !w.empty() && std::all_of(w.begin(), w.end(), [](const std::string& x) {
    return x[0] >= 'A' && x[0] <= 'Z' && x.find_first_of("0123456789") != std::string::npos;
  });
}

// The words of a block stand in the order of the table: each is the word
// of a register after the one of the word before it.
bool inTableOrder(const std::string& line, const std::vector<std::string>& table) {
  std::size_t reg = 0;
  std::vector<std::string> ws = words(line.substr(0, textAt(line)));
  // The sequence number leads the block wherever its line stands.
  if (!ws.empty() && isWord(ws[0], 'N')) ws.erase(ws.begin());
  for (const std::string& w : ws) {
    if (isWord(w, 'N')) return false;
    while (reg < table.size() && !(w.rfind(table[reg], 0) == 0 &&
                                   w.find_first_not_of("0123456789.-", table[reg].size()) == std::string::npos))
      ++reg;
    if (reg == table.size()) return false;
    ++reg;
  }
  return true;
}

// Each machine's example posted through its configuration with the
// register lines shuffled: every block holds the same words with the same
// values, in the order of the shuffled table (the sequence number first).
TEST(ShopConfig, RegisterLinesInAnyOrderWriteTheSameWords) {
  const struct {
    std::string program, cfg, part;
  } machines[] = {
      {"Tovrick", "Tovrick.CFG", "tovrick/plate.apt"},
      {"Halvetor", "Halvetor.CFG", "halvetor/bracket.apt"},
      {"Drunmere", "Drunmere.CFG", "drunmere/housing.apt"},
      {"Salquin", "Salqui.CFG", "salquin/shaft.apt"},
  };
  for (const auto& m : machines) {
    const std::string part = readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + m.part);
    const Posted shipped = post(m.program, m.cfg, {}, part);
    ASSERT_EQ(shipped.res.exitCode, 0) << shipped.res.console;
    for (std::uint32_t seed : {1u, 7u, 38u}) {
      SCOPED_TRACE(m.program + " shuffle " + std::to_string(seed));
      Install in;
      const std::string cfg = shuffledRegisters(readFile(in.cfg(m.cfg)), seed);
      writeFile(in.cfg(m.cfg), cfg);
      in.put("p.apt", part);
      const Result res = in.post(m.program, {"p.apt"});
      EXPECT_EQ(res.exitCode, 0) << res.console;
      Posted p{res, in.get("p.VRX"), "", ""};
      const std::vector<std::string> a = shipped.blocks(), b = p.blocks();
      ASSERT_EQ(a.size(), b.size()) << p.nc;
      const std::vector<std::string> table = letters(cfg);
      int differ = 0, unordered = 0;
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (content(a[i]) != content(b[i]) && ++differ <= 3) ADD_FAILURE() << a[i] << "\n" << b[i];
        if (isBlock(b[i]) && !inTableOrder(b[i], table) && ++unordered <= 3)
          ADD_FAILURE() << "out of the table's order: " << b[i];
      }
      EXPECT_EQ(differ, 0);
      EXPECT_EQ(unordered, 0);
    }
  }
}

}  // namespace
}  // namespace zem::test
