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
    if (program == "Tovrick") EXPECT_EQ(linesFrom(shipped, "N7 ", 6), kTovrickMotion);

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

}  // namespace
}  // namespace zem::test
