/*
 * Runs SET statements against a test run and compares two things: the console lines they print and
 * the fields they leave in the run. Most tests are tables handed to runCases, which builds a new
 * run for each row, loads it with registers, stores the statement text and calls doSet. Tests that
 * need several statements on one run, a preset flag or an altered program row build their TestRun
 * by hand. A few call PPSET and PPSETX directly, to see the answer doSet acts on. Since rows share
 * no run, each expected message carries statement number 1, and rows can be reordered freely.
 */
#include "core/output/set.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/kernel/help.h"
#include "core/kernel/routines.h"
#include "core/output/setrules.h"
#include "tests/support/program_row.h"
#include "tests/support/statement.h"

namespace zem {
namespace {

using test::kTxt2;
using test::kTxt3;
using test::kTxt41;
using test::kTxt47;
using test::kTxt5;
using test::kTxt7;
using test::msgLine;
using test::TestRun;

// Three registers with distinct inch and metric formats: X1, Y1, F1.
void defineRegisters(Run& r) {
  // Inch and metric numbers differ within each row and between rows, so a format taken from the
  // wrong column or the wrong register shows up in inchFormats or metricFormats.
  struct Def {
    RegName name;
    int fmi, fmm;
  } defs[] = {{RN_X1, 244, 243}, {RN_Y1, 234, 233}, {RN_F1, 312, 510}};
  int n = 0;
  for (const Def& d : defs) {
    // The count goes up before it is used, so the registers fill slots 1 to 3 and slot 0 is left
    // alone. REGIDX and nregs rely on the same numbering: after the loop n is 3, both the number
    // of registers and the last slot in use.
    ++n;
    r.reg.r[n].REGNAM.set(kRegNames[d.name]);
    r.reg.r[n].REGFMI = d.fmi;
    r.reg.r[n].REGFMM = d.fmm;
    // REGFMT is the format in force and starts as the inch one. A metric result therefore proves
    // that the statement switched it, while inchFormats also holds for a run nothing has touched,
    // as after the refused SET/UNITS,IN,OUT,MM.
    r.reg.r[n].REGFMT = d.fmi;
    r.reg.REGIDX[d.name] = n;
  }
  r.reg.nregs = n;
}

// The slots are written out by hand and follow the order of the rows in defineRegisters: 1 is X1,
// 2 is Y1, 3 is F1. Reordering or renumbering those rows means changing both of these checks as
// well.
bool inchFormats(const Run& r) { return r.reg.r[1].REGFMT == 244 && r.reg.r[2].REGFMT == 234 && r.reg.r[3].REGFMT == 312; }
bool metricFormats(const Run& r) { return r.reg.r[1].REGFMT == 243 && r.reg.r[2].REGFMT == 233 && r.reg.r[3].REGFMT == 510; }

// One row of a table. An empty console list demands silence rather than meaning "not checked". A
// check that just returns true marks a row where only the printed output is compared, such as a
// keyword that is accepted without a message.
struct Case {
  const char* stmt;
  std::vector<std::string> console;  // message lines, statement number 1
  std::function<bool(const Run&)> check;
};

// Each case a statement of the part program, or with `configLines` a
// setting line of the configuration.
void runCases(const std::vector<Case>& cases, ProgId prog = ProgId::Halvetor, bool configLines = false) {
  for (const Case& c : cases) {
    // A new run for each row keeps flags and error counts from leaking into the next one, and
    // starts the statement count again. A row must therefore state its result relative to the
    // start values, not to the row above it.
    TestRun t(prog);
    defineRegisters(t.r);
    // This has to be in place before doSet, because SET/TOOL,LIST, SET/PPRINT,LIST, SET/DATIME,
    // SET/VRXEXT and SET/FNAME take effect only from a configuration line. Without it, those
    // statements end in a warning and an unchanged field.
    if (configLines) t.r.loop.cfgUnits = 1.0;
    test::statement(t, c.stmt);
    doSet(t.r);
    std::vector<std::string> want;
    for (const std::string& s : c.console) want.push_back(s);
    // The whole console is compared, so an extra message fails the row just as a missing one does.
    // The statement text is added to both checks because a failure inside this loop would
    // otherwise not tell which row it came from.
    EXPECT_EQ(test::lines(t.con.out), want) << c.stmt;
    EXPECT_TRUE(c.check(t.r)) << c.stmt;
  }
}

// Expected error lines for a run's first statement. They fit the tables only; a test that feeds
// several statements to one run has to build its lines with the later statement number, as
// ShortStatementReadsNoOldWord does.
const std::string e5 = msgLine(-5, kTxt5, 1);
const std::string e2 = msgLine(-2, kTxt2, 1);
// The word is given as the message prints it, not always as it was typed: the 1 of SET/TLCOMP,1
// comes back as "1.".
std::string e3(const std::string& w) { return msgLine(-3, kTxt3, 1, w); }

TEST(Set, Units) {
  // The words are taken from left to right and each takes effect at once, so an error keeps what
  // came before it. The register formats and MCHTOL follow the output unit, not the input: MM out
  // gives the metric formats and 3, INCHES out gives the inch formats and 4. A plain number as
  // output becomes the factor itself, with unit NA and the inch side's formats. Longer spellings
  // such as MMX pass, while the shorter IN does not.
  runCases({
      {"SET/UNITS,INCHES,OUT,MM", {},
       [](const zem::Run& r) {
         return r.ch.UNITIN == "IN" && r.ch.UNITOT == "MM" && r.rs.UNITFC == 25.4 && r.is.MCHTOL == 3 && metricFormats(r);
       }},
      {"SET/UNITS,MM,OUT,MM", {},
       [](const zem::Run& r) { return r.ch.UNITIN == "MM" && r.rs.UNITFC == 1.0 && r.is.MCHTOL == 3 && metricFormats(r); }},
      {"SET/UNITS,MM,OUT,INCHES", {},
       [](const zem::Run& r) {
         // The factor turns input units into output units: 25.4 for inches to millimetres, and
         // here 1/25.4 = 0.03937007874015748. The comparison is exact, so a constant rounded to
         // fewer digits would fail.
         return r.ch.UNITOT == "IN" && r.rs.UNITFC == 0.03937007874015748 && r.is.MCHTOL == 4 && inchFormats(r);
       }},
      {"SET/UNITS,INCHES,OUT,2", {},
       [](const zem::Run& r) { return r.ch.UNITOT == "NA" && r.rs.UNITFC == 2.0 && r.is.MCHTOL == 4 && inchFormats(r); }},
      {"SET/UNITS,MMX,OUT,INCHESX", {}, [](const zem::Run& r) { return r.ch.UNITIN == "MM" && r.ch.UNITOT == "IN"; }},
      // IN is not INCHES; nothing changes.
      {"SET/UNITS,IN,OUT,MM", {e3("IN")},
       [](const zem::Run& r) { return r.ch.UNITIN == "" && r.ch.UNITOT == "IN" && r.rs.UNITFC == 1.0 && inchFormats(r); }},
      // What was set before the faulty word stays.
      {"SET/UNITS,MM,TO,MM", {e3("TO")}, [](const zem::Run& r) { return r.ch.UNITIN == "MM" && r.ch.UNITOT == "IN"; }},
      {"SET/UNITS,MM,OUT,CM", {e3("CM")}, [](const zem::Run& r) { return r.ch.UNITIN == "MM" && r.rs.UNITFC == 1.0; }},
      // A factor that would put every position on zero.
      {"SET/UNITS,INCHES,OUT,0", {msgLine(-41, kTxt41, 1)},
       [](const zem::Run& r) { return r.ch.UNITOT == "IN" && r.rs.UNITFC == 1.0; }},
      {"SET/UNITS,MM", {e5}, [](const zem::Run& r) { return r.ch.UNITIN == "MM" && r.ch.UNITOT == "IN"; }},
  });
}

TEST(Set, ToolLimits) {
  // The start values are tool 1 and a maximum of 18. A maximum of 501 is reported with error 47
  // but still stored as 500, so this error limits the value instead of refusing it. A word where
  // the number belongs, as in MAX,ALL, leaves the 18 alone. LIST,YES passes without a message and
  // leaves the switch off.
  runCases({
      {"SET/TOOLPT,1,2,3", {}, [](const zem::Run& r) { return r.rs.TLSET == 1.0; }},
      {"SET/TOOLPT,1,2", {e5}, [](const zem::Run& r) { return r.rs.TLSET == 1.0; }},
      {"SET/TOOL,7", {}, [](const zem::Run& r) { return r.rs.TLSET == 7.0 && r.rs.TLMAX == 18.0; }},
      // Tool 2.5 is in no pocket: error 41, the CUTTER's tool kept.
      {"SET/TOOL,2.5", {msgLine(-41, kTxt41, 1)}, [](const zem::Run& r) { return r.rs.TLSET == 1.0; }},
      {"SET/TOOL,MAX,500", {}, [](const zem::Run& r) { return r.rs.TLMAX == 500.0; }},
      {"SET/TOOL,MAX,501", {msgLine(-47, kTxt47, 1)}, [](const zem::Run& r) { return r.rs.TLMAX == 500.0; }},
      {"SET/TOOL,MAX,ALL", {e2}, [](const zem::Run& r) { return r.rs.TLMAX == 18.0; }},
      {"SET/TOOL,LIST,YES", {}, [](const zem::Run& r) { return !r.fl.LTLLST; }},
      {"SET/TOOL,NEXT", {e5}, [](const zem::Run& r) { return r.rs.TLSET == 1.0; }},
  });
  // The tool list is written by a pre-pass: its switch is set by the configuration.
  runCases({{"SET/TOOL,LIST,ON", {}, [](const zem::Run& r) { return r.fl.LTLLST; }}}, ProgId::Halvetor, true);
}

TEST(Set, Formats) {
  // EOB takes a character code and rounds it: 59 gives ";", and 41.6 becomes 42, which is "*".
  // Codes 0 and 300 are refused, and LEOB then stays off. COMMSG delimiters are cut to six
  // characters, so eight brackets leave six, and the text after $$ is no part of the closing one.
  // LBLANK and LSQCOM start on, which is why the refused statements expect them still set.
  runCases({
      {"SET/FORMAT,BLANKS,YES", {}, [](const zem::Run& r) { return !r.fl.LBLANK; }},
      {"SET/FORMAT,PLUS,ON", {}, [](const zem::Run& r) { return r.fl.LPLUS; }},
      {"SET/FORMAT,ZEROS,ONCE", {}, [](const zem::Run& r) { return r.fl.LZEROS; }},
      {"SET/FORMAT,LZERO,OFF", {}, [](const zem::Run& r) { return !r.fl.LLZERO; }},
      {"SET/FORMAT,DECPNT,ON", {}, [](const zem::Run& r) { return r.fl.LDECPT; }},
      {"SET/FORMAT,CIRXYM,ON", {}, [](const zem::Run& r) { return r.fl.LCXYM; }},
      {"SET/FORMAT,EOB,59", {}, [](const zem::Run& r) { return r.fl.LEOB && r.ch.EOBCH == ";"; }},
      {"SET/FORMAT,EOB,41.6", {}, [](const zem::Run& r) { return r.fl.LEOB && r.ch.EOBCH == "*"; }},
      {"SET/FORMAT,EOB,0", {msgLine(-41, kTxt41, 1)}, [](const zem::Run& r) { return !r.fl.LEOB; }},
      {"SET/FORMAT,EOB,300", {msgLine(-41, kTxt41, 1)}, [](const zem::Run& r) { return !r.fl.LEOB; }},
      {"SET/FORMAT,EOB,SEMI", {e2}, [](const zem::Run& r) { return !r.fl.LEOB; }},
      {"SET/FORMAT,SPACES,ON", {e5}, [](const zem::Run& r) { return r.fl.LBLANK; }},
      {"SET/FORMAT,PLUS", {e5}, [](const zem::Run& r) { return !r.fl.LPLUS; }},
      {"SET/COMMSG,(,)", {}, [](const zem::Run& r) { return r.ch.COMOPN == "(" && r.ch.COMCLS == ")"; }},
      // Characters the reader would split on can be delimiters.
      {"SET/COMMSG,/*,*/ $$ C style", {}, [](const zem::Run& r) { return r.ch.COMOPN == "/*" && r.ch.COMCLS == "*/"; }},
      {"SET/COMMSG,[[[[[[[[,]]]]]]]]", {},
       [](const zem::Run& r) { return r.ch.COMOPN == "[[[[[[" && r.ch.COMCLS == "]]]]]]"; }},
      {"SET/COMMSG,(", {e5}, [](const zem::Run& r) { return r.ch.COMOPN == "(" && r.ch.COMCLS == ")"; }},
      {"SET/SEQNO,COMMSG,OFF", {}, [](const zem::Run& r) { return !r.fl.LSQCOM; }},
      {"SET/SEQNO,COMMSG,NO", {e3("NO")}, [](const zem::Run& r) { return r.fl.LSQCOM; }},
      {"SET/SEQNO,BLOCKS,OFF", {e3("BLOCKS")}, [](const zem::Run& r) { return r.fl.LSQCOM; }},
  });
}

// The signature comment heads the NC program, written when the NC file is
// opened: SET/FNAME acts on a configuration line; in a part program it
// comes too late, and one that asks for what the head does not have is
// reported, the switch left as it is.
TEST(Set, SignatureSwitchActsInTheConfigurationOnly) {
  // Only a statement that would change the switch earns this line. These runs start with LFNAME
  // off, so ON is late while OFF agrees with the run and stays silent. A wrong word is an error
  // and leaves the warning count at 0.
  const std::string late = "%%% WARNING - SET/FNAME ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED";
  runCases({
      {"SET/FNAME,ON", {late}, [](const zem::Run& r) { return !r.fl.LFNAME && r.ctl.NWARN == 1; }},
      {"SET/FNAME,OFF", {}, [](const zem::Run& r) { return !r.fl.LFNAME && r.ctl.NWARN == 0; }},
      {"SET/FNAME,MAYBE", {e3("MAYBE")}, [](const zem::Run& r) { return !r.fl.LFNAME && r.ctl.NWARN == 0; }},
  });
  {
    // The opposite direction needs a run whose switch is already on, which a table row cannot set
    // up. Here OFF is the request that comes too late, and the switch must stay on.
    TestRun t(ProgId::Halvetor);
    t.r.fl.LFNAME = true;  // the head has its signature
    test::statement(t, "SET/FNAME,OFF");
    doSet(t.r);
    EXPECT_TRUE(t.r.fl.LFNAME);
    EXPECT_EQ(test::lines(t.con.out), std::vector<std::string>{late});
  }
  for (const char* s : {"SET/FNAME,ON", "SET/FNAME,OFF"}) {
    TestRun t(ProgId::Halvetor);
    t.r.loop.cfgUnits = 1.0;  // a setting line of the configuration
    t.r.fl.LFNAME = false;
    test::statement(t, s);
    doSet(t.r);
    // The expected value is read from the statement's own ending: "SET/FNAME,ON" ends with ON and
    // wants true, "SET/FNAME,OFF" does not and wants false. A statement added to the list must
    // keep to that form.
    EXPECT_EQ(t.r.fl.LFNAME, std::string_view(s).ends_with("ON")) << s;
    EXPECT_EQ(t.con.out, "") << s;
    EXPECT_EQ(t.r.ctl.NWARN, 0) << s;
  }
}

// The NC file's extension, its signature, the program header's date stamp,
// the set-up sheet and the tool list are read before the main pass: each
// acts from a configuration line, on every program. In a part program a
// statement that asks for another is reported and changes nothing; one
// that asks for what the run has is no news.
TEST(Set, SettingsReadBeforeTheMainPassActInTheConfigurationOnly) {
  // One setting with a pair of statements. Which of them is the silent one depends on the start
  // value: the switches start off and the extension starts as VRX. If a start value changes, ask
  // and keep must change places or take new words, and asked must test for the new request.
  struct Ahead {
    const char* ask;   // asks for another than the start value
    const char* keep;  // asks for the start value
    std::string warning;
    std::function<bool(const zem::Run&)> asked;
  };
  const Ahead settings[] = {
      {"SET/TOOL,LIST,ON", "SET/TOOL,LIST,OFF",
       "%%% WARNING - SET/TOOL,LIST ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED",
       [](const zem::Run& r) { return r.fl.LTLLST; }},
      {"SET/PPRINT,LIST,ON", "SET/PPRINT,LIST,OFF",
       "%%% WARNING - SET/PPRINT,LIST ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED",
       [](const zem::Run& r) { return r.fl.LPPLST; }},
      {"SET/DATIME,ON", "SET/DATIME,OFF",
       "%%% WARNING - SET/DATIME ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED",
       [](const zem::Run& r) { return r.fl.LDATIM; }},
      {"SET/VRXEXT,NC", "SET/VRXEXT,VRX",
       "%%% WARNING - SET/VRXEXT ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED",
       [](const zem::Run& r) { return r.ch.VRXEXT == "NC"; }},
      {"SET/FNAME,ON", "SET/FNAME,OFF",
       "%%% WARNING - SET/FNAME ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED",
       [](const zem::Run& r) { return r.fl.LFNAME; }},
  };
  // Each setting is tried on four programs and in three situations: a request for a change in a
  // part program, a request for the value already held, and the same change from a configuration
  // line. The warning text is the same for all four, although the three-axis machine has its own
  // form of error line.
  for (ProgId prog : {ProgId::Halvetor, ProgId::Drunmere, ProgId::Tovrick, ProgId::Salquin}) {
    for (const Ahead& s : settings) {
      SCOPED_TRACE(testing::Message() << "program " << static_cast<int>(prog) << ": " << s.ask);
      {
        TestRun t(prog);
        test::statement(t, s.ask);
        doSet(t.r);
        EXPECT_EQ(test::lines(t.con.out), std::vector<std::string>{s.warning});
        EXPECT_FALSE(s.asked(t.r));
        // The late request counts as a warning and not as an error, so both counters are checked.
        EXPECT_EQ(t.r.ctl.NWARN, 1);
        EXPECT_EQ(t.r.ctl.NERR, 0);
      }
      {
        TestRun t(prog);
        test::statement(t, s.keep);
        doSet(t.r);
        EXPECT_EQ(t.con.out, "");
        EXPECT_EQ(t.r.ctl.NWARN, 0);
      }
      {
        TestRun t(prog);
        t.r.loop.cfgUnits = 1.0;  // a setting line of the configuration
        test::statement(t, s.ask);
        doSet(t.r);
        EXPECT_TRUE(s.asked(t.r));
        EXPECT_EQ(t.con.out, "");
        EXPECT_EQ(t.r.ctl.NWARN, 0);
      }
    }
  }
}

TEST(Set, OutputOptions) {
  // ORIGIN numbers below the code range are offsets added to 53: 1 gives 54 and 50 gives 103,
  // while 54 and 58 are taken as codes unchanged. LOADPT needs three numbers and takes a fourth if
  // there are exactly four; with five, the fourth stays 0. A bad word in LOADPT,1,Y,3 stores
  // nothing, not even the 1 before it. Some keywords, such as VTOLER and CAT2PT, are accepted on
  // this program without changing their field.
  runCases({
      {"SET/ORIGIN,1", {}, [](const zem::Run& r) { return r.rs.FIXCOD == 54.0; }},
      {"SET/ORIGIN,50", {}, [](const zem::Run& r) { return r.rs.FIXCOD == 103.0; }},
      {"SET/ORIGIN,54", {}, [](const zem::Run& r) { return r.rs.FIXCOD == 54.0; }},
      {"SET/ORIGIN,58", {}, [](const zem::Run& r) { return r.rs.FIXCOD == 58.0; }},
      {"SET/CLIPZ,5", {}, [](const zem::Run& r) { return r.rs.CLIPZ == 98.0; }},
      {"SET/LOADPT,1,2,3", {},
       [](const zem::Run& r) {
         // LOADPT also sets CLAST: the three coordinates are copied and the remaining entries are
         // 0, 0, 1. A change to how the load point is stored has to keep both in step.
         return r.geo.LOADPT == std::array<double, 4>{1, 2, 3, 0} &&
                r.geo.CLAST == std::array<double, 6>{1, 2, 3, 0, 0, 1};
       }},
      {"SET/LOADPT,1,2,3,4", {}, [](const zem::Run& r) { return r.geo.LOADPT == std::array<double, 4>{1, 2, 3, 4}; }},
      {"SET/LOADPT,1,2,3,4,5", {}, [](const zem::Run& r) { return r.geo.LOADPT == std::array<double, 4>{1, 2, 3, 0}; }},
      {"SET/LOADPT,1,2", {e5}, [](const zem::Run& r) { return r.geo.LOADPT == std::array<double, 4>{0, 0, 10, 0}; }},
      {"SET/LOADPT,1,Y,3", {e2}, [](const zem::Run& r) { return r.geo.LOADPT == std::array<double, 4>{0, 0, 10, 0}; }},
      {"SET/PPRINT,LIST,MAYBE", {e3("MAYBE")}, [](const zem::Run& r) { return !r.fl.LPPLST; }},
      {"SET/PPRINT,TXTKEY,SETUP", {}, [](const zem::Run& r) { return r.ch.PPRKEY == "SETUP"; }},
      {"SET/PPRINT,KEY,SETUP", {e3("KEY")}, [](const zem::Run& r) { return r.ch.PPRKEY == ""; }},
      {"SET/DATIME,MAYBE", {e3("MAYBE")}, [](const zem::Run& r) { return !r.fl.LDATIM; }},
      {"SET/FOOTER,ON", {}, [](const zem::Run& r) { return r.fl.LFOOTR; }},
      {"SET/TLCOMP,ON", {}, [](const zem::Run& r) { return r.fl.LTLCMP; }},
      {"SET/TLCOMP,1", {e3("1.")}, [](const zem::Run& r) { return !r.fl.LTLCMP; }},
      // An extension that would lead the NC file elsewhere is refused.
      {"SET/VRXEXT,C:X", {e3("C:X")}, [](const zem::Run& r) { return r.ch.VRXEXT == "VRX"; }},
      {"SET/VRXEXT,..\\", {e3("..\\")}, [](const zem::Run& r) { return r.ch.VRXEXT == "VRX"; }},
      {"SET/MAXIT,OFF", {}, [](const zem::Run&) { return true; }},
      {"SET/XYCOMP,ON", {}, [](const zem::Run&) { return true; }},
      {"SET/CAT2PT,ON", {}, [](const zem::Run& r) { return !r.fl.LCAT2P; }},
      {"SET/VTOLER,.1", {}, [](const zem::Run& r) { return r.rs.VTOLER == 0.0; }},
      {"SET/RAPID,400", {}, [](const zem::Run& r) { return r.rs.RAPRAT == 400.0; }},
      {"SET/CUTDP,.25", {}, [](const zem::Run& r) { return r.rs.CUTDP == 0.25; }},
      {"SET/ZANAL,ON", {}, [](const zem::Run& r) { return r.fl.LZANAL; }},
      {"SET/ZANAL,MAYBE", {}, [](const zem::Run& r) { return !r.fl.LZANAL; }},
      {"SET/CUTCOM,REGSTR,ZERO,ON", {}, [](const zem::Run& r) { return r.rs.CCOFST == 0.0; }},
      {"SET/CUTCOM,OFFSET,20", {}, [](const zem::Run& r) { return r.rs.CCOFST == 20.0; }},
      {"SET/CUTCOM,OFFSET,TWENTY", {e2}, [](const zem::Run& r) { return r.rs.CCOFST == 0.0; }},
      {"SET/CUTCOM,LEFT", {e3("LEFT")}, [](const zem::Run&) { return true; }},
      {"SET/FEDRAT,MODE,IPM", {}, [](const zem::Run&) { return true; }},
      {"SET/FEDRAT,IPM", {e5}, [](const zem::Run&) { return true; }},
  });
  // Read before the main pass: set by the configuration.
  runCases({
      {"SET/PPRINT,LIST,ON", {}, [](const zem::Run& r) { return r.fl.LPPLST; }},
      {"SET/DATIME,ON", {}, [](const zem::Run& r) { return r.fl.LDATIM; }},
      {"SET/VRXEXT,NC", {}, [](const zem::Run& r) { return r.ch.VRXEXT == "NC"; }},
      {"SET/VRXEXT,NCPROG", {}, [](const zem::Run& r) { return r.ch.VRXEXT == "NCP"; }},
  }, ProgId::Halvetor, true);
}

TEST(Set, CirclesAndCycles) {
  // The word named in error 3 is part of what is checked, and it is not always the faulty one:
  // DEPTH,DEEP names DEEP, but EXPAND,YES names EXPAND and MODAL,NEVER names MODAL. SWAPXYZ is not
  // taken for SWAPXY, yet MCALL,ON ahead of it still counts. MODAL,OFF leaves LCYMOD on here,
  // whereas the three-axis machine ends with it off.
  runCases({
      {"SET/CIRCLE,QUADRT,OFFSET,ABS", {},
       [](const zem::Run& r) { return r.fl.LCQUAD && !r.fl.LCRAD && !r.fl.LCINCR; }},
      {"SET/CIRCLE,FULL,OFFSET", {}, [](const zem::Run& r) { return !r.fl.LCQUAD && !r.fl.LCRAD && r.fl.LCINCR; }},
      {"SET/CIRCLE,FULL,RADIUS", {}, [](const zem::Run& r) { return !r.fl.LCQUAD && r.fl.LCRAD; }},
      // QUADRT is taken before the fourth word is looked at.
      {"SET/CIRCLE,QUADRT,CENTER", {e3("CENTER")}, [](const zem::Run& r) { return r.fl.LCQUAD && !r.fl.LCRAD; }},
      {"SET/CIRCLE,HALF,RADIUS", {e3("HALF")}, [](const zem::Run& r) { return !r.fl.LCQUAD && !r.fl.LCRAD; }},
      {"SET/CYCLE,DEPTH,ABS", {}, [](const zem::Run& r) { return !r.fl.LCYDIN; }},
      {"SET/CYCLE,DEPTH,DEEP", {e3("DEEP")}, [](const zem::Run& r) { return r.fl.LCYDIN; }},
      {"SET/CYCLE,EXPAND,ON", {}, [](const zem::Run& r) { return r.fl.LCYEXP; }},
      {"SET/CYCLE,EXPAND,YES", {e3("EXPAND")}, [](const zem::Run& r) { return !r.fl.LCYEXP; }},
      {"SET/CYCLE,MODAL,OFF", {}, [](const zem::Run& r) { return r.fl.LCYMOD; }},
      {"SET/CYCLE,MODAL,NEVER", {e3("MODAL")}, [](const zem::Run&) { return true; }},
      {"SET/CYCLE,BORE", {e3("BORE")}, [](const zem::Run&) { return true; }},
      {"SET/CYCMAC,ON", {}, [](const zem::Run& r) { return r.fl.LCYMAC; }},
      {"SET/TLAXIS,MCALL,ON,SWAPXY,ON", {}, [](const zem::Run& r) { return r.fl.LTAMCL && r.fl.LSWPXY; }},
      {"SET/TLAXIS,MCALL,ON,SWAPXYZ,ON", {}, [](const zem::Run& r) { return r.fl.LTAMCL && !r.fl.LSWPXY; }},
      {"SET/TLAXIS,MCALL,OFF", {}, [](const zem::Run& r) { return !r.fl.LTAMCL; }},
      {"SET/TLAXIS,CALL,ON", {e5}, [](const zem::Run& r) { return !r.fl.LTAMCL; }},
  });
}

TEST(Set, RotaryTable) {
  // BDIRS and CDIRS start at -1 and PLUS alone turns them to 1, so the ZXROT row can show that
  // BDIRS is untouched. The axis names cross over in the fields: BAXIS writes ROTPR2 and CAXIS
  // writes ROTPR1. MAXDPM is held to 360 without a message, so 720 is stored as 360. A refused
  // TYPE leaves ROTTYP at 0.
  runCases({
      {"SET/XYROT,PLUS", {}, [](const zem::Run& r) { return r.rot.BDIRS == 1.0 && r.fl.LROTCW; }},
      {"SET/XYROT,PLUS,CCLW", {}, [](const zem::Run& r) { return r.rot.BDIRS == -1.0; }},
      {"SET/ZXROT,PLUS", {}, [](const zem::Run& r) { return r.rot.CDIRS == 1.0 && r.rot.BDIRS == -1.0; }},
      // One switch serves both rotations.
      {"SET/XYROT,OFF", {}, [](const zem::Run& r) { return !r.fl.LROTCW; }},
      {"SET/ZXROT,OFF", {}, [](const zem::Run& r) { return !r.fl.LROTCW; }},
      {"SET/XYROT,MINUS", {e5}, [](const zem::Run& r) { return r.fl.LROTCW && r.rot.BDIRS == -1.0; }},
      {"SET/BAXIS,PLUS,CCLW", {}, [](const zem::Run& r) { return r.rot.ROTPR2 == -1.0 && r.rot.ROTPR1 == 1.0; }},
      {"SET/CAXIS,PLUS,CCLW", {}, [](const zem::Run& r) { return r.rot.ROTPR1 == -1.0 && r.rot.ROTPR2 == 1.0; }},
      {"SET/BAXIS,MINUS", {}, [](const zem::Run& r) { return r.rot.ROTPR2 == 1.0; }},
      {"SET/ROTARY,TYPE,2", {}, [](const zem::Run& r) { return r.rot.ROTTYP == 2; }},
      {"SET/ROTARY,TYPE,4", {e5}, [](const zem::Run& r) { return r.rot.ROTTYP == 0; }},
      {"SET/ROTARY,SIGN,ON", {}, [](const zem::Run&) { return true; }},
      {"SET/ROTARY,SIGN,UP", {e3("UP")}, [](const zem::Run&) { return true; }},
      {"SET/ROTARY,SINGLE", {}, [](const zem::Run&) { return true; }},
      {"SET/ROTARY,DOUBLE", {e5}, [](const zem::Run&) { return true; }},
      {"SET/MAXDPM,720", {}, [](const zem::Run& r) { return r.rot.MAXDPM == 360.0; }},
      {"SET/PIVOTB,1,2,3", {}, [](const zem::Run&) { return true; }},
      {"SET/PIVOTC,1,2", {msgLine(-7, kTxt7, 1)}, [](const zem::Run&) { return true; }},
      // A keyword neither routine holds is reported once.
      {"SET/FOO,ON", {e3("FOO")}, [](const zem::Run&) { return true; }},
      {"SET", {e5}, [](const zem::Run&) { return true; }},
  });
}

TEST(Set, ResultTellsWhoseKeyword) {
  TestRun t;
  // Starts at a value PPSET does not report, so the 0 checked below must have been written by the
  // call.
  int result = -1;
  test::statement(t, "SET/XYROT,OFF");
  PPSET(t.r, result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(t.r.fl.LROTCW);
  test::statement(t, "SET/DATIME,MAYBE");
  PPSET(t.r, result);
  // Were this 0, doSet would pass the statement on to PPSETX, which would report DATIME a second
  // time as an unknown keyword.
  EXPECT_EQ(result, 1);  // its own keyword, though in error
  EXPECT_EQ(t.r.ctl.NERR, 1);
}

// A statement shorter than its form reads nothing that an earlier statement
// left in the record.
TEST(Set, ShortStatementReadsNoOldWord) {
  TestRun t;
  test::statement(t, "SET/TOOL,LIST,OFF");
  doSet(t.r);
  test::statement(t, "SET/FORMAT,PLUS");
  doSet(t.r);
  // A leftover OFF from the first statement would also leave LPLUS off, but silently. The proof is
  // in the message list at the end, where error 5 under statement 2 shows that the missing word
  // was noticed.
  EXPECT_FALSE(t.r.fl.LPLUS);
  test::statement(t, "SET/ORIGIN,5,SETUP");
  doSet(t.r);
  test::statement(t, "SET/RAPID,FAST");  // the word's value is not a number
  doSet(t.r);
  // The statement before had the number 5 in the same place. A rate of 5 here would mean that FAST
  // was read with the old number; 0 and error 2 under statement 4 show it was not.
  EXPECT_EQ(t.r.rs.RAPRAT, 0.0);
  EXPECT_EQ(test::lines(t.con.out), (std::vector<std::string>{msgLine(-5, kTxt5, 2), msgLine(-2, kTxt2, 4)}));
}

TEST(Set, Drunmere) {
  // The head-head machine has no FORMAT,CIRXYM and checks CUTCOM's words:
  // Halvetor's row under Drunmere's bit and with its SET column.
  SetRules set = kPrograms[0].set;
  // With this rule on, the word after ZERO is checked, so YES is reported by name. A wrong word in
  // place of ZERO is reported as REGSTR, the word ahead of it.
  set.cutcomChecked = true;
  // withGroup gives a copy of the row with one group replaced, so the shared table stays as it is
  // for other tests. The run holds only a pointer to this copy, which must therefore outlive every
  // run in the loop.
  Program drun = test::withGroup(kPrograms[0], set);
  drun.id = ProgId::Drunmere;
  struct C {
    const char* stmt;
    std::string msg;
  } cases[] = {
      {"SET/FORMAT,CIRXYM,ON", msgLine(-5, kTxt5, 1)},
      {"SET/CUTCOM,REGSTR,ZERO,ON", ""},
      {"SET/CUTCOM,REGSTR,ZERO,YES", msgLine(-3, kTxt3, 1, "YES")},
      {"SET/CUTCOM,REGSTR,ONE", msgLine(-3, kTxt3, 1, "REGSTR")},
  };
  for (const C& c : cases) {
    TestRun t;
    t.r.prog = &drun;
    test::statement(t, c.stmt);
    doSet(t.r);
    EXPECT_FALSE(t.r.fl.LCXYM) << c.stmt;
    EXPECT_EQ(t.con.out, c.msg.empty() ? "" : c.msg + "\n") << c.stmt;
  }
}

TEST(Set, MachineSetxTakesOverTheRotaryKeywords) {
  Routines slots = kPrograms[0].routines;
  // A static can be used by the lambda below without being captured. Its initializer runs only
  // once in the process, so the assignment that follows is needed when the test is repeated.
  static int calls = 0;
  calls = 0;
  slots.PPSETX = [](zem::Run&) { ++calls; };
  const Program other = test::withGroup(kPrograms[0], slots);
  TestRun t;
  t.r.prog = &other;
  test::statement(t, "SET/XYROT,OFF");
  doSet(t.r);
  test::statement(t, "SET/FOOTER,ON");
  doSet(t.r);
  // One call for two statements: XYROT reached the replacement, and FOOTER was settled by PPSET.
  // The replacement touches no flags, so LROTCW still being on shows that the standard PPSETX did
  // not run as well.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(t.r.fl.LROTCW);
  EXPECT_TRUE(t.r.fl.LFOOTR);
}

TEST(Set, HelpScreen) {
  TestRun t;
  // With LHELP on, the routines print their help screen instead of working on a statement, so none
  // is stored here.
  t.r.fl.LHELP = true;
  int result = 0;
  PPSET(t.r, result);
  // The answer 1 stops doSet from going on to PPSETX, which prints the same screen and would show
  // it twice.
  EXPECT_EQ(result, 1);
  std::vector<std::string> screen = test::lines(t.con.out);
  // An assertion that ends the test, because the lines are indexed below and a shorter screen
  // would be read past its end.
  ASSERT_GE(screen.size(), 3u);
  // 12 blanks of indent plus text padded to 80 columns make 92, so trailing blanks count as part
  // of each line.
  for (const std::string& l : screen) EXPECT_EQ(l.size(), 92u) << l;
  EXPECT_EQ(screen[0], std::string(12, ' ') + test::pad("SET specification.", 80));
  EXPECT_EQ(screen[1], std::string(12, ' ') + test::pad("==================", 80));
  // The syntax lines of TOOL, FORMAT, ORIGIN, CLIPZ, LOADPT and UNITS.
  for (const char* w : {"TOOL", "FORMAT", "ORIGIN", "CLIPZ", "LOADPT", "UNITS"}) {
    bool found = false;
    for (const std::string& l : screen) found = found || l.find(std::string(w) + ", ") != std::string::npos;
    EXPECT_TRUE(found) << w;
  }
  // Without clearing, the second screen would be added to the first and the comparison would see
  // both.
  t.con.out.clear();
  PPSETX(t.r);
  EXPECT_EQ(test::lines(t.con.out), screen);
  EXPECT_EQ(t.r.ctl.NERR, 0);
}

// ---------------------------------------------------------------- the three-axis machine

const std::string t5 = test::msgLine5(-5, kTxt5, 1);
// This machine's error lines come from msgLine5, so the earlier helpers cannot be used in its
// table.
std::string t3(const std::string& w) { return test::msgLine5(-3, kTxt3, 1, w); }

TEST(SetThreeAxis, Keywords) {
  // The rows concentrate on where this machine departs from the 5-axis programs. TOOL,MAX has no
  // upper limit, so 600 is stored as 600. CAT2PT really switches LCAT2P, and a word other than ON,
  // such as YES, leaves it off without a message. LNOSPW starts on, and only NOSPIN,WARNG,OFF
  // clears it. Keywords are matched in full, so AAXISX is unknown, although the option word OFFX
  // after MAXIT passes.
  runCases(
      {
          // An unknown keyword is error 3 with the keyword; so are the
          // 5-axis programs' keywords the machine lacks.
          {"SET/ZANAL,ON", {t3("ZANAL")}, [](const zem::Run& r) { return !r.fl.LZANAL; }},
          {"SET/ROTARY,SIGN,ON", {t3("ROTARY")}, [](const zem::Run&) { return true; }},
          {"SET/CUTDP,2", {t3("CUTDP")}, [](const zem::Run& r) { return r.rs.CUTDP == 0.0; }},
          // TOOLPT is taken as TOOL.
          {"SET/TOOLPT,7,2,3", {}, [](const zem::Run& r) { return r.rs.TLSET == 7.0; }},
          // TOOL,MAX is taken as given.
          {"SET/TOOL,MAX,600", {}, [](const zem::Run& r) { return r.rs.TLMAX == 600.0; }},
          // The trailing-zero switch under its own name; ZEROS and CIRXYM are no switches here.
          {"SET/FORMAT,TZERO,ON", {}, [](const zem::Run& r) { return r.fl.LZEROS; }},
          {"SET/FORMAT,ZEROS,ON", {t5}, [](const zem::Run& r) { return !r.fl.LZEROS; }},
          {"SET/FORMAT,CIRXYM,ON", {t5}, [](const zem::Run& r) { return !r.fl.LCXYM; }},
          // The work offset counts from the table's machine-coordinate code (0 here).
          {"SET/ORIGIN,1", {}, [](const zem::Run& r) { return r.rs.FIXCOD == 1.0; }},
          {"SET/ORIGIN,50", {}, [](const zem::Run& r) { return r.rs.FIXCOD == 50.0; }},
          {"SET/ORIGIN,54", {}, [](const zem::Run& r) { return r.rs.FIXCOD == 54.0; }},
          {"SET/CLIPZ,48", {}, [](const zem::Run& r) { return r.rs.CLIPZ == 48.0; }},
          {"SET/PPRINT,TXTKEY,ABC", {t3("TXTKEY")}, [](const zem::Run& r) { return r.ch.PPRKEY.blank(); }},
          {"SET/CYCLE,MODAL,OFF", {}, [](const zem::Run& r) { return !r.fl.LCYMOD; }},
          {"SET/MAXDPM,400", {}, [](const zem::Run&) { return true; }},
          {"SET/MAXIT,OFFX", {}, [](const zem::Run&) { return true; }},
          {"SET/AAXIS,PLUS,CCLW", {}, [](const zem::Run&) { return true; }},
          {"SET/AAXIS,TYPE,2", {}, [](const zem::Run&) { return true; }},
          {"SET/AAXIS,TYPE,3", {t5}, [](const zem::Run&) { return true; }},
          {"SET/AAXIS,PLUS,UP", {t5}, [](const zem::Run&) { return true; }},
          {"SET/AAXISX,PLUS,CLW", {t3("AAXISX")}, [](const zem::Run&) { return true; }},
          {"SET/CUTCOM,ZERO", {}, [](const zem::Run& r) { return r.fl.LDZERO; }},
          {"SET/CUTCOM,REGSTR,ZERO,ON", {t3("REGSTR")}, [](const zem::Run& r) { return !r.fl.LDZERO; }},
          {"SET/CUTCOM,OFFSET,20", {}, [](const zem::Run& r) { return r.rs.CCOFST == 20.0; }},
          {"SET/NOSPIN,WARNG,OFF", {}, [](const zem::Run& r) { return !r.fl.LNOSPW; }},
          {"SET/NOSPIN,WARNG,YES", {t3("WARNG")}, [](const zem::Run& r) { return r.fl.LNOSPW; }},
          {"SET/NOSPIN,OTHER,OFF", {t3("OTHER")}, [](const zem::Run& r) { return r.fl.LNOSPW; }},
          {"SET/CAT2PT,ON", {}, [](const zem::Run& r) { return r.fl.LCAT2P; }},
          {"SET/CAT2PT,YES", {}, [](const zem::Run& r) { return !r.fl.LCAT2P; }},
      },
      ProgId::Tovrick);
}

}  // namespace
}  // namespace zem
