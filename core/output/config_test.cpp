/*
 * Runs the configuration reader on small files built in the tests and compares what it leaves
 * behind: the listing, status file and console lines, and the register, macro, syntax and unit
 * fields of the run. A test builds a CfgRun, gives it the file text with cfg and the MACHIN/
 * statement with machin, and only then calls read; the help test calls PPMACH directly instead.
 * read yields -1 when the reader comes back and kExitFatal when the run was stopped. Expected
 * lines carry their padding, so column widths are part of what is checked.
 */
#include <gtest/gtest.h>

#include "core/kernel/help.h"
#include "core/output/config.h"
#include "tests/support/cfg_run.h"

namespace zem {
namespace {

using test::CfgRun;
using test::config;
using test::kRegs;
using test::pad;

// After a configuration stop the console ends with the fault message, kStopLine, then this empty
// line and prompt, which is why the fault tests compare the last four console lines.
const std::vector<std::string> kPause = {"", " ENTER ANY CHARACTER TO CLOSE WINDOW"};
// Console only: in the fault tests the listing and the status file end with the fault message
// itself, not with this line.
const std::string kStopLine = " POSTPROCESSOR TERMINATED ON CONFIGURATION ERROR !";

// The count is clamped to the size, so asking for 4 lines of a 2-line output gives both lines and
// a readable mismatch instead of an iterator before the beginning.
std::vector<std::string> tail(const std::vector<std::string>& v, std::size_t n) {
  return std::vector<std::string>(v.end() - static_cast<std::ptrdiff_t>(std::min(n, v.size())), v.end());
}

// ---------------------------------------------------------------- the whole file

TEST(Config, SectionsListedAndStored) {
  CfgRun t;
  // The arguments are the texts of sections one to four. The comment line, with its $$ in the
  // first column, must leave no trace in any output.
  t.cfg("MILL5.CFG", config("$$ a comment line\n"
                            "UPDATE/ 2024 new spindle\n",
                            kRegs,
                            "MACRO/START\n"
                            "G1(0) X1(1)\n"
                            "END\n",
                            "SYNDEF/COOLNT,THRU $$\n"
                            "M2(8) $$\n"));
  t.machin("MACHIN/MILL5\n");
  EXPECT_EQ(t.read(), -1);
  EXPECT_EQ(t.listing(), (std::vector<std::string>{
                             "*** OPENED AND READING CONFIGURATION FILE: MILL5.CFG       ",
                             "<<<<<< BEGIN SECTION ONE PROCESSING >>>>>>",
                             pad(" 2024 new spindle", 73),
                             "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
                             "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
                             "<<<<< BEGIN SECTION FOUR PROCESSING >>>>>",
                             "**** FOUND END OF CONFIGURATION FILE ****",
                             std::string(64, '-'),
                         }));
  // The status file gets the opening line but neither the section headings nor the UPDATE text;
  // the console gets the opening line, in its own form, and the UPDATE text.
  EXPECT_EQ(t.status(), (std::vector<std::string>{"*** OPENED AND READING CONFIGURATION FILE: MILL5.CFG       "}));
  EXPECT_EQ(t.console(), (std::vector<std::string>{" ** OPENED AND READING CONFIGURATION FILE: MILL5.CFG       ",
                                                   pad(" 2024 new spindle", 73)}));
  EXPECT_EQ(t.r.ch.CFGNAM.trim(), "MILL5");
  EXPECT_EQ(t.r.reg.nregs, 7);
  // Registers are numbered from 1 in the order of their REGDEF lines, so idx can give 0 for a name
  // the file does not define, as for A1 on the next line.
  EXPECT_EQ(t.r.reg.idx(RN_X1), 3);
  EXPECT_EQ(t.r.reg.idx(RN_A1), 0);
  // Seven registers are stored, so the end mark is the blank letter field of entry 8, the one
  // after the last.
  EXPECT_EQ(t.r.reg.r[8].REGLTR.sv(), "        ");  // end mark
  // Macro lines also count from 1, and the END line is stored as part of the body.
  EXPECT_EQ(t.r.mac.body[MAC_START].line[1].trim(), "G1(0) X1(1)");
  EXPECT_EQ(t.r.mac.body[MAC_START].line[2].trim(), "END");
  EXPECT_EQ(t.r.is.NSYN, 1);
  EXPECT_EQ(t.r.mac.SYNFRM[1].trim(), "COOLNT,THRU $$");
  EXPECT_EQ(t.r.mac.SYNTO[1].trim(), "M2(8) $$");
  // Without units after the name the inch formats stay active.
  EXPECT_EQ(t.r.reg.r[3].REGFMT, 434);
  // The reader must close the configuration file itself once it has reached the end.
  EXPECT_FALSE(t.r.f.cfg.isOpen());
}

// ---------------------------------------------------------------- section one

TEST(Config, SectionOneLines) {
  CfgRun t;
  // Written without config() because the raw lines matter here: an unknown keyword, an empty line,
  // a $$ that is not in the first column, and EOTX, which ends the section without an
  // invalid-syntax line.
  t.cfg("M.CFG", "LIMIT/1,2\n"
                 "\n"
                 "  $$ indented\n"
                 "SETX/TOOL,5\n"
                 "SEQNOS/ON\n"
                 "EOTX\n" +
                     kRegs + "EOT\nEOT\nEOF\n");
  t.machin("MACHIN/M\n");
  // Cleared first, so that finding it true afterwards proves the SEQNOS/ON line reached its
  // handler.
  t.r.fl.LSEQNO = false;
  EXPECT_EQ(t.read(), -1);
  const std::string bad1 = pad(" %%% INVALID SYNTAX - LIMIT/1,2", 62);
  const std::string bad2 = pad(" %%% INVALID SYNTAX - ", 62);
  const std::string bad3 = pad(" %%% INVALID SYNTAX -   $$ indented", 62);
  // The first two listing lines, the opening line and the section one heading, are skipped below;
  // the size check keeps begin() + 10 within the vector.
  std::vector<std::string> lst = t.listing();
  ASSERT_GE(lst.size(), 10u);
  // SEQNOS/ON is the SEQNO statement (five characters compared): taken by
  // its handler without a message.
  EXPECT_EQ(std::vector<std::string>(lst.begin() + 2, lst.begin() + 10),
            (std::vector<std::string>{bad1, bad2, bad3, pad("SETX/TOOL,5", 120), pad("SEQNOS/ON", 120),
                                      "<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
                                      "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
                                      "<<<<< BEGIN SECTION FOUR PROCESSING >>>>>"}));
  // Refused lines go to the status file as well, while the accepted statements are echoed in the
  // listing only.
  EXPECT_EQ(t.status(), (std::vector<std::string>{"*** OPENED AND READING CONFIGURATION FILE: M.CFG           ", bad1,
                                                  bad2, bad3}));
  EXPECT_TRUE(t.r.fl.LSEQNO);
  // Invalid lines in section one are reported but raise neither the error nor the warning count,
  // and reading goes on.
  EXPECT_EQ(t.r.ctl.NERR + t.r.ctl.NWARN, 0);
  // SETX/... reaches the SET statement: the tool of CUTTER's tool load.
  EXPECT_EQ(t.r.rs.TLSET, 5.0);
  EXPECT_EQ(t.r.reg.nregs, 7);
}

// Section one has no EOT here: the first REGDEF line closes it and must also be stored as the
// first register. If that line were used up by the section change, N1 would not be register 1 and
// only six registers would remain.
TEST(Config, RegdefEndsSectionOne) {
  CfgRun t;
  t.cfg("M.CFG", kRegs + "EOT\nEOT\nEOF\n");
  t.machin("MACHIN/M\n");
  EXPECT_EQ(t.read(), -1);
  EXPECT_EQ(t.r.reg.nregs, 7);
  EXPECT_EQ(t.r.reg.idx(RN_N1), 1);
}

// ---------------------------------------------------------------- section two

struct RegCase {
  // The order of the fields is name, letter, inch format, metric format, modality, then a minimum
  // and maximum for a value register or the list of codes for a G or M group.
  const char* line;
  const char* message;  // empty: accepted
};

// The number of trailing values depends on the name. G13 is read as G1 and passes with 7 codes but
// not with 6; G9 has 13 here, one fewer than the 14 accepted in MoreThan64RegistersStop; M1 takes
// one code and G11 two limits, so an extra value is refused too. G11 keeps its three characters in
// the message where G13 is cut to G1.
TEST(Config, RegisterDefinitions) {
  const RegCase cases[] = {
      {"REGDEF/X10,X,244,243,T,-10,10", ""},
      {"REGDEF/G13,G,210,210,T,0,1,2,3,4,5,6", ""},
      {"REGDEF/G13,G,210,210,T,0,1,2,3,4,5", " ### INVALID # PARAMETERS REGISTER=G1 "},
      {"REGDEF/G9,G,210,210,T,80,73,74,75,76,81,82,83,84,85,86,87,88", " ### INVALID # PARAMETERS REGISTER=G9 "},
      {"REGDEF/G11,G,210,210,F,0,99,5", " ### INVALID # PARAMETERS REGISTER=G11"},
      {"REGDEF/QQ,Q,434,533,F,0,1", " ### INVALID REGISTER:QQ              "},
      {"REGDEF/X1,X,434,533,YES,-1,1", " ### INVALID MODALITY REGISTER=X1 "},
      {"REGDEF/X1,X,434,533,TRUE,-1,1", ""},
      {"REGDEF/X1,X,434,533,T,-1", " ### INVALID # PARAMETERS REGISTER=X1 "},
      {"REGDEF/X1,X,434,533,T,-1,ABC", " ### INVALID # PARAMETERS REGISTER=X1 "},
      {"REGDEF/X1,X,1-2,533,T,-1,1", " ### INVALID # PARAMETERS REGISTER=X1 "},
      {"REGDEF/X1,X,1000,533,T,-1,1", " ### INVALID FORMAT REGISTER=X1 "},
      {"REGDEF/X1,0,434,533,T,-1,1", " ### INVALID # PARAMETERS REGISTER=X1 "},
      {"REGDEF/M1,M,210,210,F,6,7", " ### INVALID # PARAMETERS REGISTER=M1 "},
  };
  for (const RegCase& c : cases) {
    CfgRun t;
    // The first EOT closes section one, and a valid N1 comes first so that the line under test is
    // the second definition. The remaining lines close sections two to four, so an accepted case
    // can run through to the end.
    t.cfg("M.CFG", std::string("EOT\nREGDEF/N1,N,410,410,F,1,9999\n") + c.line + "\nEOT\nEOT\nEOF\n");
    t.machin("MACHIN/M\n");
    int code = t.read();
    // An empty message marks a line that must be accepted.
    if (*c.message == 0) {
      EXPECT_EQ(code, -1) << c.line;
      continue;
    }
    EXPECT_EQ(code, kExitFatal) << c.line;
    // The same text has to arrive in all three outputs, blanks included.
    EXPECT_EQ(tail(t.listing(), 1), (std::vector<std::string>{c.message})) << c.line;
    EXPECT_EQ(tail(t.status(), 1), (std::vector<std::string>{c.message})) << c.line;
    EXPECT_EQ(tail(t.console(), 4), (std::vector<std::string>{c.message, kStopLine, kPause[0], kPause[1]})) << c.line;
  }
}

TEST(Config, RegisterFields) {
  // One valid file whose lines each bend a rule of the fields: a fractional format, an overlong
  // letter field, a number as letter, and a letter that differs from the register name.
  CfgRun t;
  t.cfg("M.CFG", config("", "REGDEF/N1,N,410,410,F,1,9999\n"
                            "REGDEF/X10,ABCDEFGHIJ,244.9,243,TRUE,-10,10.5\n"
                            "REGDEF/Y1,47,434,533,F,-20,20\n"
                            "REGDEF/Z1,X,434,533,T,-30,30\n"
                            "REGDEF/G10,G,211,211,T,52,53,154,155,156,157,158,159,92\n"
                            "REGDEF/M23,M,210,210,F,19,18,17,0,0,0,0\n"
                            "REGDEF/G13,G,210,210,T,10,11,12,13,14,0,0\n"));
  t.machin("MACHIN/M\n");
  ASSERT_EQ(t.read(), -1);
  const Registers& g = t.r.reg;
  EXPECT_EQ(g.r[2].REGNAM.sv(), "X1 ");
  // The letter field holds seven characters and a closing blank, so the ten given are cut after G.
  EXPECT_EQ(g.r[2].REGLTR.sv(), "ABCDEFG ");
  // The fraction of 244.9 is dropped, not rounded to 245.
  EXPECT_EQ(g.r[2].REGFMI, 244);
  // REGFMT is the format in use; with no units in the MACHIN/ statement it equals the inch format
  // 244, not the metric 243.
  EXPECT_EQ(g.r[2].REGFMT, 244);
  EXPECT_EQ(g.r[2].REGFMM, 243);
  EXPECT_TRUE(g.r[2].REGMOD);
  EXPECT_EQ(g.r[2].REGMIN, -10.0);
  EXPECT_EQ(g.r[2].REGMAX, 10.5);
  // A number in the letter field is a character code: 47 gives the slash.
  EXPECT_EQ(g.r[3].REGLTR.sv(), "/       ");
  EXPECT_FALSE(g.r[3].REGMOD);
  // X10 is read as X1 (its first two characters); each name has the
  // register of its line.
  EXPECT_EQ(g.idx(RN_X1), 2);
  // Z1 was given the letter X, yet it is found under its name and X1 still leads to entry 2.
  EXPECT_EQ(g.idx(RN_Z1), 4);
  EXPECT_EQ(g.r[4].REGMIN, -30.0);
  // Codes are assigned by their place in the list: of 52,53,154,...,159,92 the first becomes
  // GLOCAL, the third GWORK1, the eighth GWORK6 and the ninth GSETPO.
  EXPECT_EQ(t.r.gm.GLOCAL, 52);
  EXPECT_EQ(t.r.gm.GWORK1, 154);
  EXPECT_EQ(t.r.gm.GWORK6, 159);
  EXPECT_EQ(t.r.gm.GSETPO, 92);
  EXPECT_EQ(g.r[6].REGNAM.sv(), "M2 ");
  // M23 is read as M2, whose seven places must all be filled; zeros stand in the last four, and
  // the first and third values land here.
  EXPECT_EQ(t.r.gm.MCLOFF, 19);
  EXPECT_EQ(t.r.gm.MCLMST, 17);
  EXPECT_EQ(g.r[7].REGNAM.sv(), "G1 ");
  EXPECT_EQ(t.r.gm.GRAPID, 10);
  EXPECT_EQ(t.r.gm.GDWELL, 14);
  // A name the configuration did not define: setting it changes nothing.
  t.r.reg.set(RN_S1, 1200);
  EXPECT_EQ(t.r.reg.value(RN_S1), kUnset);
  // g refers to the live registers, so this looks through every entry after the set call: a write
  // through index 0 or a stray index would show up as a mark or as the value 1200.
  for (int k = 1; k <= kMaxRegs; ++k) {
    EXPECT_FALSE(g.marked(k)) << k;
    EXPECT_NE(g.r[k].VARNIC, 1200) << k;
  }
}

TEST(Config, MoreThan64RegistersStop) {
  // 64 names, each given once: the value registers, then the code groups
  // with their codes.
  std::string regs;
  // These 46 names and the 18 groups added below make exactly 64. Each name must differ within the
  // characters the reader keeps, otherwise fewer distinct registers would be defined.
  for (const char* n : {"N1", "O1", "A1", "B1", "C1", "A3", "B3", "C3", "H1", "H2", "D1", "D2", "X1", "Y1",
                        "Z1", "Z2", "I1", "J1", "K1", "R1", "Q1", "E1", "F1", "F2", "S1", "T1", "T2", "P1",
                        "P2", "L1", "U1", "V1", "W1", "M10", "M11", "M12", "M13", "M14", "M15", "M16", "M17",
                        "M18", "M19", "M20", "M21", "M22"})
    regs += std::string("REGDEF/") + n + ",A,210,210,F,0,99\n";
  regs += "REGDEF/G11,G,210,210,F,0,99\nREGDEF/G12,G,210,210,F,0,99\n"
          "REGDEF/G0,G,211,211,T,98,99\nREGDEF/G2,G,211,211,T,17,18,19\nREGDEF/G3,G,211,211,T,90,91\n"
          "REGDEF/G4,G,211,211,T,96,97\nREGDEF/G5,G,211,211,T,93,94,95\nREGDEF/G6,G,211,211,T,20,21\n"
          "REGDEF/G7,G,211,211,T,40,41,42\nREGDEF/G8,G,211,211,T,43,44,49\n"
          "REGDEF/G9,G,211,211,T,80,73,74,75,76,81,82,83,84,85,86,87,88,89\n"
          "REGDEF/G10,G,211,211,T,52,53,54,55,56,57,58,59,92\nREGDEF/G1,G,211,211,T,0,1,2,3,4,0,0\n"
          "REGDEF/M0,M,210,210,F,10,11,12,13\nREGDEF/M1,M,210,210,F,6\nREGDEF/M2,M,210,210,F,9,8,7,8,8,8,8\n"
          "REGDEF/M3,M,210,210,F,5,3,4,19,21,22,41,42\nREGDEF/M4,M,210,210,F,17,98,99\n";
  // Both sides of the limit: the first pass fills all 64 entries and must succeed, the second adds
  // M5 as the 65th and must stop with its name in the message.
  for (int extra : {0, 1}) {
    CfgRun t;
    t.cfg("M.CFG", config("", regs + (extra ? "REGDEF/M5,M,210,210,F,0,1,2,30\n" : "")));
    t.machin("MACHIN/M\n");
    if (!extra) {
      EXPECT_EQ(t.read(), -1);
      EXPECT_EQ(t.r.reg.nregs, 64);
      continue;
    }
    EXPECT_EQ(t.read(), kExitFatal);
    EXPECT_EQ(tail(t.listing(), 1), (std::vector<std::string>{" ### MORE THAN 64 REGISTERS, REGISTER=M5              "}));
  }
}

// ---------------------------------------------------------------- end of file in sections one to three

TEST(Config, EndOfFileInsideASection) {
  // The text simply ends in the section named by the number. A complete definition or macro is not
  // enough; without a following section start or EOT the end of the file is a fault.
  struct Case {
    std::string text;
    int section;
  };
  const Case cases[] = {
      {"SET/TOOL,1\n", 1},
      {"EOT\n", 2},
      {"EOT\nREGDEF/N1,N,410,410,F,1,9999\n", 2},
      {"EOT\nREGDEF/N1,N,410,410,F,1,9999\nEOT\n", 3},
      {"EOT\nREGDEF/N1,N,410,410,F,1,9999\nEOT\nMACRO/START\nEND\n", 3},
  };
  for (const Case& c : cases) {
    CfgRun t;
    t.cfg("M.CFG", c.text);
    t.machin("MACHIN/M\n");
    EXPECT_EQ(t.read(), kExitFatal) << c.text;
    // The warning comes before the stop message and is the one thing counted here, which is why
    // NWARN is 1 at the end of each case.
    const std::string warn = "%%% WARNING - ATTEMPED READ PAST END OF FILE --  ISN =         0";
    const std::string where = "*** ON CONFIGURATION FILE SECTION " + std::to_string(c.section) + " ***";
    const char* kSection[] = {"", "ONE", "TWO", "THREE"};
    const std::string stop = std::string(" ### END OF FILE IN SECTION ") + kSection[c.section] + ": NO EOT LINE";
    std::vector<std::string> lst = t.listing(), sta = t.status();
    // The section line goes to one file only: to the status file for section two, to the listing
    // for sections one and three. In the other file, and on the console, the warning is followed
    // directly by the stop message.
    if (c.section == 2) {
      EXPECT_EQ(tail(lst, 2), (std::vector<std::string>{warn, stop})) << c.text;
      EXPECT_EQ(tail(sta, 3), (std::vector<std::string>{warn, where, stop})) << c.text;
    } else {
      EXPECT_EQ(tail(lst, 3), (std::vector<std::string>{warn, where, stop})) << c.text;
      EXPECT_EQ(tail(sta, 2), (std::vector<std::string>{warn, stop})) << c.text;
    }
    EXPECT_EQ(tail(t.console(), 5), (std::vector<std::string>{warn, stop, kStopLine, kPause[0], kPause[1]}))
        << c.text;
    EXPECT_EQ(t.r.ctl.NWARN, 1);
  }
}

// ---------------------------------------------------------------- section three

std::string body(int lines) {
  // Gives numbered lines, so a stored line shows its place: body(2) is X1(1) and X1(2). There is
  // no END line; the caller adds one where the case needs it.
  std::string s;
  for (int i = 1; i <= lines; ++i) s += "X1(" + std::to_string(i) + ")\n";
  return s;
}

TEST(Config, MacroBodies) {
  CfgRun t;
  // The 30 lines and the END line fill the body to its limit of 31. Keywords are compared on their
  // leading characters only, so END OF TOOL CHANGE closes a body and MACROS/START opens one.
  t.cfg("M.CFG", config("", kRegs,
                        "MACRO/TLCHG1\n" + body(30) +
                            "END OF TOOL CHANGE\n"
                            "MACROS/START\n"
                            "$$ stored as it stands\n"
                            "\n"
                            "END\n"
                            "MACRO/RESTAR4X\n"
                            "END\n"
                            "MACRO/PRGEND\n"
                            "M5(30)\n"
                            "END\n"));
  t.machin("MACHIN/M\n");
  ASSERT_EQ(t.read(), -1);
  const MacroBody& tc = t.r.mac.body[MAC_TLCHG1];
  EXPECT_EQ(tc.line[1].trim(), "X1(1)");
  EXPECT_EQ(tc.line[30].trim(), "X1(30)");
  EXPECT_EQ(tc.line[31].trim(), "END OF TOOL CHANGE");
  const MacroBody& st = t.r.mac.body[MAC_START];
  // Inside a body nothing is skipped: comment and empty lines take up a line each, filled with
  // blanks to 80 columns, unlike the $$ line in section one that leaves no trace.
  EXPECT_EQ(st.line[1].sv(), pad("$$ stored as it stands", 80));
  EXPECT_EQ(st.line[2].sv(), std::string(80, ' '));
  EXPECT_EQ(st.line[3].trim(), "END");
  EXPECT_EQ(t.r.mac.body[MAC_RESTAR4].line[1].trim(), "END");
  // RESTAR4X matches RESTAR4, which is tested before RESTAR; with the two names in the other order
  // the body would land here.
  EXPECT_TRUE(t.r.mac.body[MAC_RESTAR].line[1].blank());
  EXPECT_EQ(t.r.mac.body[MAC_PRGEND].line[1].trim(), "M5(30)");
  // The reverse case: PRGEND is too short to match PRGEND4, so only the shorter name gets a body.
  EXPECT_TRUE(t.r.mac.body[MAC_PRGEND4].line[1].blank());
}

TEST(Config, FaultyMacroSectionStops) {
  struct Case {
    std::string macros;
    std::string message;
  };
  const Case cases[] = {
      {"MACRO/BEGIN\nEND\n", " ### UNKNOWN SEQUENCE MACRO=BEGIN           "},
      {"MACRO/TLCHG\n" + body(31) + "END\n", " ### NO END LINE WITHIN 31 LINES OF SEQUENCE MACRO=TLCHG           "},
  };
  for (const Case& c : cases) {
    CfgRun t;
    t.cfg("M.CFG", config("", kRegs, c.macros));
    t.machin("MACHIN/M\n");
    EXPECT_EQ(t.read(), kExitFatal) << c.message;
    EXPECT_EQ(tail(t.listing(), 1), (std::vector<std::string>{c.message}));
    EXPECT_EQ(tail(t.status(), 1), (std::vector<std::string>{c.message}));
    EXPECT_EQ(tail(t.console(), 4), (std::vector<std::string>{c.message, kStopLine, kPause[0], kPause[1]}));
  }
}

TEST(Config, EndOfFileInsideAMacroBodyStops) {
  CfgRun t;
  // The file ends before END, so the message names the macro. When it ends between macros, the
  // reader gives the section three message of EndOfFileInsideASection instead.
  t.cfg("M.CFG", "EOT\n" + kRegs + "EOT\nMACRO/START\nG1(0)\n");
  t.machin("MACHIN/M\n");
  EXPECT_EQ(t.read(), kExitFatal);
  const std::string msg = " ### END OF FILE INSIDE SEQUENCE MACRO=START           ";
  EXPECT_EQ(tail(t.console(), 4), (std::vector<std::string>{msg, kStopLine, kPause[0], kPause[1]}));
}

// ---------------------------------------------------------------- section four

TEST(Config, UserSyntax) {
  CfgRun t;
  std::string pairs;
  // Nineteen pairs follow the COOLNT pair, which brings the table to 20 entries, the most it
  // takes; one more is a fault in FaultySectionFourStops.
  for (int i = 1; i <= 19; ++i) pairs += "SYNDEF/DRILL" + std::to_string(i) + "/&1,&2 $$\nM2(8) $$\n";
  t.cfg("M.CFG", config("", kRegs, "",
                        "SYNDEF/COOLNT,THRU $$ through the spindle\n"
                        "G1(1) X1($1) Y1(2)\n" +
                            pairs));
  t.machin("MACHIN/M\n");
  ASSERT_EQ(t.read(), -1);
  EXPECT_EQ(t.r.is.NSYN, 20);
  // The text after the $$ is dropped, but the $$ itself is kept as the end of the stored form.
  EXPECT_EQ(t.r.mac.SYNFRM[1].sv(), pad("COOLNT,THRU $$", 80));
  // A replacement with a single "$" is cut one column after it.
  EXPECT_EQ(t.r.mac.SYNTO[1].sv(), pad("G1(1) X1($1", 80));
  // COOLNT holds entry 1, so DRILL19 is entry 20.
  EXPECT_EQ(t.r.mac.SYNFRM[20].trim(), "DRILL19/&1,&2 $$");
}

TEST(Config, SectionFourWithoutEot) {
  CfgRun t;
  // No EOT after sections two and three: the MACRO/ line ends the registers and the SYNDEF/ line
  // ends the macros, and both must still be processed as the first statement of the new section.
  t.cfg("M.CFG", "EOT\n" + kRegs + "MACRO/START\nEND\nSYNDEF/STOP\nM5(0)\nEOF\n");
  t.machin("MACHIN/M\n");
  ASSERT_EQ(t.read(), -1);
  std::vector<std::string> lst = t.listing();
  // The section four heading has six opening brackets when a SYNDEF/ line starts the section, but
  // five when EOT closed section three, as in SectionsListedAndStored.
  EXPECT_EQ(std::vector<std::string>(lst.begin() + 2, lst.end()),
            (std::vector<std::string>{"<<<<<< BEGIN SECTION TWO PROCESSING >>>>>>",
                                      "<<<<<< BEGIN SECTION THREE PROCESSING >>>>>>",
                                      "<<<<<< BEGIN SECTION FOUR PROCESSING >>>>>",
                                      "**** FOUND END OF CONFIGURATION FILE ****", std::string(64, '-')}));
  // No end mark when section two is not closed by EOT.
  EXPECT_EQ(t.r.is.NSYN, 1);
  EXPECT_EQ(t.r.mac.SYNFRM[1].trim(), "STOP");
  EXPECT_EQ(t.r.mac.SYNTO[1].trim(), "M5(0)");
}

TEST(Config, FaultySectionFourStops) {
  std::string pairs;
  // One pair more than the table holds.
  for (int i = 1; i <= 21; ++i) pairs += "SYNDEF/A" + std::to_string(i) + " $$\nM2(8) $$\n";
  struct Case {
    std::string syntax;
    bool eof;             // no EOF line at the end
    std::string message;  // to the listing, the status file and the console
  };
  // Section four is stricter than section one: an empty line or a $$ comment between pairs stops
  // the run. The end of the file is a fault both after half a pair and after a complete one,
  // because only an EOF line ends the section.
  const Case cases[] = {
      {"\n", false, " ### INVALID CONFIGURATION PARAMETER=                "},
      {"$$ remark\n", false, " ### INVALID CONFIGURATION PARAMETER=$$ remark       "},
      {"SYNDEF/A $$\n", true, " ### END OF FILE IN SECTION FOUR: NO EOF LINE"},
      {"SYNDEF/A $$\nM2(8)\n", true, " ### END OF FILE IN SECTION FOUR: NO EOF LINE"},
      {pairs, false, ""},
  };
  for (const Case& c : cases) {
    CfgRun t;
    // The three EOT lines close sections one to three, so the text of the case starts section
    // four.
    std::string text = "EOT\n" + kRegs + "EOT\nEOT\n" + c.syntax + (c.eof ? "" : "EOF\n");
    t.cfg("M.CFG", text);
    t.machin("MACHIN/M\n");
    EXPECT_EQ(t.read(), kExitFatal) << c.syntax;
    if (c.message.empty()) {
      // The 21st pair: listing only.
      EXPECT_EQ(tail(t.listing(), 1), (std::vector<std::string>{"%%%ERROR! EXCEEDED SYNDEF COUNT"}));
      EXPECT_EQ(tail(t.console(), 3), (std::vector<std::string>{kStopLine, kPause[0], kPause[1]}));
      // The 21st pair is refused before it is counted.
      EXPECT_EQ(t.r.is.NSYN, 20);
      continue;
    }
    EXPECT_EQ(tail(t.listing(), 1), (std::vector<std::string>{c.message})) << c.syntax;
    EXPECT_EQ(tail(t.status(), 1), (std::vector<std::string>{c.message})) << c.syntax;
    EXPECT_EQ(tail(t.console(), 4), (std::vector<std::string>{c.message, kStopLine, kPause[0], kPause[1]}));
  }
}

// ---------------------------------------------------------------- units of MACHIN/

struct UnitCase {
  const char* machin;
  const char* unitin;
  const char* unitot;
  // Output units per input unit: 25.4 for inches to millimetres, 1/25.4 for the reverse, 1 for
  // equal units, or the number given after OUT.
  double unitfc;
  int fmtX;                             // active format of X1 afterwards
  int mchtol, angtol, fedtol;
  int errors;
  // Error lines first, then the lines of the unit setting; empty when the units leave nothing to
  // report.
  std::vector<std::string> listing;     // lines after the end of the configuration
};

TEST(Config, UnitsOfMachin) {
  const std::string errU = "!!! ERROR!  - UNRECOGNIZED COMMAND MINOR WORD -  ISN =         0";
  const std::vector<std::string> inchLines = {" MCHTOL =  4", " ANGTOL =  2", " FEDTOL =  2"};
  // The limits are inch values whatever the input units are, so 10 inches is shown as 254.000 even
  // for MM in and MM out, where UNITFC is 1.
  const std::vector<std::string> metric = {"****** SETTING LIMITS METRIC ******", " XAXIS   -254.000  254.000",
                                           " YAXIS   -508.000  508.000", " ZAXIS   -762.000  762.000",
                                           " MAXUPM 25400.000"};
  // One extra value before UNITS costs an error but the units still take effect; two extra values
  // leave the defaults. IN is not accepted for INCHES. When only the OUT part is wrong, the input
  // units stay set and the output stays inch. A number after OUT gives the unit name NA, keeps the
  // inch formats and sets no ANGTOL.
  const UnitCase cases[] = {
      {"MACHIN/M", "  ", "IN", 1.0, 434, 4, 0, 2, 0, {}},
      {"MACHIN/M,UNITS,INCHES,OUT,MM", "IN", "MM", 25.4, 533, 3, 1, 1, 0, metric},
      {"MACHIN/M,UNITS,MM,OUT,INCHES", "MM", "IN", 1 / 25.4, 434, 4, 2, 2, 0, inchLines},
      {"MACHIN/M,UNITS,INCHES,OUT,INCHES", "IN", "IN", 1.0, 434, 4, 2, 2, 0, inchLines},
      {"MACHIN/M,UNITS,MM,OUT,MM", "MM", "MM", 1.0, 533, 3, 1, 1, 0, metric},
      {"MACHIN/M,UNITS,INCHES,OUT,2.0", "IN", "NA", 2.0, 434, 4, 0, 2, 0, {}},
      {"MACHIN/M,UNITS,IN,OUT,MM", "  ", "IN", 1.0, 434, 4, 0, 2, 1, {errU}},
      {"MACHIN/M,1,UNITS,INCHES,OUT,MM", "IN", "MM", 25.4, 533, 3, 1, 1, 1, [&] {
         // The error for the extra value is listed before the metric limits, so the expected lines
         // are joined in that order.
         std::vector<std::string> v = {errU};
         v.insert(v.end(), metric.begin(), metric.end());
         return v;
       }()},
      {"MACHIN/M,1,2,UNITS,INCHES,OUT,MM", "  ", "IN", 1.0, 434, 4, 0, 2, 1, {errU}},
      {"MACHIN/M,UNITS,INCHES,IN,MM", "IN", "IN", 1.0, 434, 4, 0, 2, 1,
       {"!!! ERROR!  - INVALID COMMAND PARAMETER ====>   IN     ISN =         0"}},
      // Words a statement does not have are not taken from an earlier one.
      {"MACHIN/M,UNITS,INCHES", "IN", "IN", 1.0, 434, 4, 0, 2, 1,
       {"!!! ERROR!  - INVALID COMMAND PARAMETER ====>          ISN =         0"}},
      {"MACHIN/M,UNITS,INCHES,OUT,$\nMM", "IN", "MM", 25.4, 533, 3, 1, 1, 0, metric},
  };
  for (const UnitCase& c : cases) {
    CfgRun t;
    t.cfg("M.CFG", config("", kRegs));
    // An earlier statement's words must not show through.
    t.r.st.WORD[5].set("OUT");
    t.machin(std::string(c.machin) + "\nFINI\n");
    ASSERT_EQ(t.read(), -1) << c.machin;
    EXPECT_EQ(t.r.ch.UNITIN.sv(), c.unitin) << c.machin;
    EXPECT_EQ(t.r.ch.UNITOT.sv(), c.unitot) << c.machin;
    EXPECT_EQ(t.r.rs.UNITFC, c.unitfc) << c.machin;
    EXPECT_EQ(t.r.reg.r[3].REGFMT, c.fmtX) << c.machin;
    // A second register with formats of its own, to show that the change of units reaches more
    // than X1.
    EXPECT_EQ(t.r.reg.r[6].REGFMT, c.fmtX == 533 ? 431 : 432) << c.machin;
    EXPECT_EQ(t.r.is.MCHTOL, c.mchtol) << c.machin;
    EXPECT_EQ(t.r.is.ANGTOL, c.angtol) << c.machin;
    EXPECT_EQ(t.r.is.FEDTOL, c.fedtol) << c.machin;
    EXPECT_EQ(t.r.ctl.NERR, c.errors) << c.machin;
    std::vector<std::string> lst = t.listing();
    auto end = std::find(lst.begin(), lst.end(), std::string(64, '-'));
    // Guards the end + 1 below, which needs the dashed line that closes the configuration listing.
    ASSERT_NE(end, lst.end());
    EXPECT_EQ(std::vector<std::string>(end + 1, lst.end()), c.listing) << c.machin;
    // Compared exactly, so the factor matters: 25.4f widened to double is slightly below 25.4 and
    // gives about 25399.9996, not the 25400 that the double constant would give.
    EXPECT_EQ(t.r.rs.FEDMAX, c.fmtX == 533 ? 1000 * static_cast<double>(25.4f) : 1000) << c.machin;
  }
}

// The lengths and feeds of the settings are in inches, as the travel
// limits: converted with them into metric output units as they are read,
// left as they stand for inch output or a plain factor.
TEST(Config, SettingLengthsAreInchesLikeTheLimits) {
  // f follows the output units alone. MM in with MM out still has 25.4, although UNITFC is 1
  // there, so these settings cannot simply be multiplied by UNITFC.
  const struct {
    const char* machin;
    double f;
  } units[] = {
      {"MACHIN/M", 1.0},
      {"MACHIN/M,UNITS,INCHES,OUT,MM", 25.4},
      {"MACHIN/M,UNITS,MM,OUT,MM", 25.4},
      {"MACHIN/M,UNITS,MM,OUT,INCHES", 1.0},
      {"MACHIN/M,UNITS,INCHES,OUT,2.0", 1.0},
  };
  for (const auto& u : units) {
    SCOPED_TRACE(u.machin);
    CfgRun t;
    t.cfg("M.CFG", config("FEDRAT/MAXIPM,100\nSET/RAPID,10\nFEDRAT/MINIPM,2\nFEDRAT/20\nCLEARP/1.5\n"
                          "CLEARP/XAXIS,-4,4\nSET/LOADPT,1,2,3,45\nSET/CUTDP,0.5\nPIVOTZ/1,2,3\n",
                          kRegs));
    t.machin(std::string(u.machin) + "\nFINI\n");
    ASSERT_EQ(t.read(), -1);
    const zem::Run& r = t.r;
    EXPECT_DOUBLE_EQ(r.rs.RAPRAT, 10 * u.f);
    EXPECT_DOUBLE_EQ(r.rs.FEDMIN, 2 * u.f);
    EXPECT_DOUBLE_EQ(r.rs.FEED, 20 * u.f);
    EXPECT_DOUBLE_EQ(r.rs.CLRPLN, 1.5 * u.f);
    // The CLEARP/XAXIS pair is kept in fields of its own and leaves the plane set by the earlier
    // CLEARP/1.5 untouched.
    EXPECT_DOUBLE_EQ(r.rs.CLRYZ1, -4 * u.f);
    EXPECT_DOUBLE_EQ(r.rs.CLRYZ2, 4 * u.f);
    EXPECT_EQ(r.geo.LOADPT, (std::array<double, 4>{1 * u.f, 2 * u.f, 3 * u.f, 45}));  // b is an angle
    EXPECT_DOUBLE_EQ(r.rs.CUTDP, 0.5 * u.f);
    EXPECT_EQ(r.geo.PIVOTZ, (Vec3{1 * u.f, 2 * u.f, 3 * u.f}));
    // The largest feed, with the limits, by the single-precision factor.
    EXPECT_EQ(r.rs.FEDMAX, 100 * (u.f == 1.0 ? 1.0 : static_cast<double>(25.4f)));
  }
  // The small machines' clearance plane and tool-change height alike.
  for (const auto& u : units) {
    SCOPED_TRACE(u.machin);
    // Takes no console answers and selects another program, whose settings must be converted by
    // the same rule.
    CfgRun t({}, ProgId::Tovrick);
    t.cfg("M.CFG", config("CLEARP/1.5\nSET/CLIPZ,4\n", kRegs));
    t.machin(std::string(u.machin) + "\nFINI\n");
    ASSERT_EQ(t.read(), -1);
    EXPECT_DOUBLE_EQ(t.r.rs.CLRPLN, 1.5 * u.f);
    EXPECT_DOUBLE_EQ(t.r.rs.CLIPZ, 4 * u.f);
  }
}

// ---------------------------------------------------------------- finding the file

TEST(Config, FileNames) {
  struct Case {
    const char* machin;
    const char* file;  // the file that is there and found
  };
  // The name is cut to twelve characters, a name made of digits is still taken as a name, and
  // lower case is kept as written.
  const Case cases[] = {
      {"MACHIN/ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL.CFG"},
      {"MACHIN/5100", "5100.CFG"},
      {"MACHIN/mill5", "mill5.CFG"},
  };
  for (const Case& c : cases) {
    CfgRun t;
    t.cfg(c.file, config("", kRegs));
    t.machin(std::string(c.machin) + "\n");
    EXPECT_EQ(t.read(), -1) << c.machin;
    // The opening line has to be the first one on the console, which shows that the file was found
    // without falling back to the default.
    EXPECT_EQ(t.console().front(), pad(" ** OPENED AND READING CONFIGURATION FILE: " + std::string(c.file), 59))
        << c.machin;
  }
}

TEST(Config, DefaultConfiguration) {
  struct Case {
    const char* machin;
    const char* shown;  // the name in the not-found line
  };
  // Names that would reach out of the cfg folder are not looked for.
  const Case cases[] = {
      {"MACHIN/NOSUCH", "NOSUCH"},
      {"MACHIN/..\\cfg\\M", "..\\cfg\\M"},
      {"MACHIN/C:M", "C:M"},
  };
  for (const Case& c : cases) {
    CfgRun t;
    // M.CFG does exist, so a name with a path or drive that was followed after all would open it,
    // and the expected fallback to the default would fail.
    t.cfg("M.CFG", config("", kRegs));
    t.cfg("Halvetor.CFG", config("", kRegs));
    t.machin(std::string(c.machin) + "\n");
    EXPECT_EQ(t.read(), -1);
    EXPECT_EQ(t.console(), (std::vector<std::string>{
                               "** MACHIN/" + std::string(c.shown) + " CONFIGURATION NOT FOUND!",
                               "** LOOKING FOR Halvetor    .CFG AS DEFAULT",
                               " ** OPENED AND READING CONFIGURATION FILE: Halvetor.CFG    ",
                           }));
    // CFGNAM holds the name of the file that was opened, not the one asked for.
    EXPECT_EQ(t.r.ch.CFGNAM.trim(), "Halvetor");
  }
}

TEST(Config, Prompt) {
  const std::string notFound = "** DEFAULT CONFIGURATION FILE Halvetor.CFG     NOT FOUND!";
  // No line end follows the question, so in the expected console the answer to it continues on the
  // same line.
  const std::string ask = "** Enter machine configuration file name: ";
  const std::string again = "** Try again, or quit ...";
  struct Case {
    std::vector<std::string> answers;
    int code;
    std::vector<std::string> console;  // after the two not-found lines
  };
  // Trailing blanks after a name are ignored, but further text is not. Lower-case q and quit end
  // the run, while a capital Q is tried as a file name. Running out of answers counts as quitting,
  // as the last case shows: its refused path is followed by the termination line.
  const Case cases[] = {
      {{"Q", "mill.cfg", "", "  ", "MILL5"},
       -1,
       {notFound, ask + again, ask + again, ask + again, ask + again,
        ask + " ** OPENED AND READING CONFIGURATION FILE: MILL5.CFG       "}},
      {{"MILL5      "}, -1, {notFound, ask + " ** OPENED AND READING CONFIGURATION FILE: MILL5.CFG       "}},
      {{"MILL5  X", "q"}, kExitFatal, {notFound, ask + again, ask + "*** TERMINATING POSTPROCESSING ***"}},
      {{"nope", "quit"}, kExitFatal, {notFound, ask + again, ask + "*** TERMINATING POSTPROCESSING ***"}},
      {{"q"}, kExitFatal, {notFound, ask + "*** TERMINATING POSTPROCESSING ***"}},
      {{}, kExitFatal, {notFound, ask + "*** TERMINATING POSTPROCESSING ***"}},
      {{"..\\cfg\\MILL5"}, kExitFatal, {notFound, ask + again, ask + "*** TERMINATING POSTPROCESSING ***"}},
  };
  for (const Case& c : cases) {
    CfgRun t(c.answers);
    // The default file is left out on purpose: both the named file and the default must be missing
    // before the reader asks.
    t.cfg("MILL5.CFG", config("", kRegs));
    t.machin("MACHIN/NOSUCH\n");
    EXPECT_EQ(t.read(), c.code);
    std::vector<std::string> con = t.console();
    ASSERT_GE(con.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(con.begin() + 2, con.end()), c.console);
    // Quitting at the question must close the input, listing and status files before the run ends.
    if (c.code == kExitFatal) {
      EXPECT_FALSE(t.r.f.apt.isOpen());
      EXPECT_FALSE(t.r.f.lst.isOpen());
      EXPECT_FALSE(t.r.f.sta.isOpen());
    }
  }
}

// ---------------------------------------------------------------- documentation

TEST(Config, HelpScreen) {
  CfgRun t;
  // In help mode PPMACH needs neither a statement nor a configuration file; it writes its 15 lines
  // to the console and leaves the listing empty.
  t.r.fl.LHELP = true;
  PPMACH(t.r);
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 15u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("MACHIN statement.", 80));
  EXPECT_EQ(con[13], std::string(12, ' ') + pad("MACHIN / Merrowin, UNITS,INCHES, OUT,INCHES, OFF", 80));
  EXPECT_TRUE(t.listing().empty());
}

}  // namespace
}  // namespace zem
