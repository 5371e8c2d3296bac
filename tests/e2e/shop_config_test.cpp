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
  std::string nc, listing;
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
  Posted p{in.post(program, {"p.apt"}), "", ""};
  if (in.has("p.VRX")) p.nc = in.get("p.VRX");
  if (in.has("p.NCList")) p.listing = in.get("p.NCList");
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

// The lines of a shipped run with the N word after the motion code (the
// G1 register's G0 to G4), where a table with N1 after G1 puts it.
std::vector<std::string> numberAfterMotion(std::vector<std::string> nc) {
  for (std::string& l : nc) {
    const std::vector<std::string> w = words(l);
    if (w.size() < 2 || !isWord(w[0], 'N') || !isWord(w[1], 'G') || w[1].size() != 2 || w[1][1] > '4') continue;
    l = w[1] + " " + w[0] + l.substr(w[0].size() + w[1].size() + 1);
  }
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

    // N1 after G1: the number goes into the N word where the table puts
    // it, never into the G word.
    Posted after = post(program, cfg, {{kN1, ""}, {kG1, kG1 + kN1}}, casePart(program));
    EXPECT_EQ(after.res.exitCode, 0) << after.res.console;
    EXPECT_EQ(after.blocks(), numberAfterMotion(shipped));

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
  for (const std::string& w : words(line.substr(0, textAt(line)))) {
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
// values, in the order of the shuffled table.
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
      Posted p{res, in.get("p.VRX"), ""};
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
