// The outputs of the four postprocessors and the converter do not change by
// accident.
//
// The real programs post a set of part programs, and every file each run
// writes (NC program, listing, status file; the converter's APT and status
// files), its console text and its exit status are compared, to the byte,
// with the outputs recorded in fixtures/outputs/<part>/, one folder per case:
//
//   halvetor   the shipped example (listing on and off), the motion
//              fixtures, a generated 5-axis program, a tour of every word
//              and SET keyword against the shipped and each test
//              configuration, configurations with every section-one
//              keyword, register name and macro name, the documentation
//              screens
//   drunmere   the shipped example, the head-head fixtures, the word tour
//              against the shipped and the fixtures' configuration, the
//              documentation screens
//   tovrick    the shipped example, also through the fixtures'
//              configurations, the word tour, the documentation screens
//   salquin    the same for the turning centre
//   pelvato    the converter's shipped example and its test fixture: the
//              number formatting and reading it shares with the
//              postprocessors is held to the byte there too
//   streams    long generated 5-axis and 3-axis programs
//   samples/<program>
//              every real part program of the shared samples folder
//
// An output is kept as a file of the case's folder (console.txt for the
// console) and compared whole: a change shows as a unified diff of its
// first differing lines. The long generated streams, and any output over
// guard::kTextLimit, are kept as checksums in the part's index.txt, beside
// each case's exit status.
//
// These are the programs' own earlier outputs. They say nothing about
// whether an output is right (the hand-written golden tests and the
// read-back tests do); they only say that it did not change. A change of
// output that is meant (a fault mended, a word built) is recorded again,
// after checking the new outputs by their own tests:
//
//   ZEM_RECORD_OUTPUTS=1 <build>/tests/e2e_tests --gtest_filter='OutputGuard.*'
//
// which rewrites the folders of the parts in the source tree (git diff then
// shows what changed). ZEM_KEEP_OUTPUTS=<folder> writes every case's
// outputs under <folder>/<part>/<case>, the long ones too, for a
// comparison by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/output_guard.h"
#include "tests/support/samples.h"
#include "tests/support/text.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

const std::string kSource = ZEM_SOURCE_DIR;
const std::string kFixtures = kSource + "/tests/e2e/fixtures";
const std::string kOutputs = "tests/e2e/fixtures/outputs";  // in the source tree

// ---------------------------------------------------------------- generated part programs

// The statements of a change to ball mill t of the generated programs.
std::string toolChange(int t) {
  char buf[200];
  std::snprintf(buf, sizeof buf,
                "CUTTER/0.5,0.0625,0.1875,0.0625,0,0,2\nTPRINT/T%d BALL MILL D0.5\n"
                "LOADTL/%d,LENGTH,%.2f\nSPINDL/RPM,%d,CLW\nCOOLNT/FLOOD\n",
                t, t, 3 + t * 0.25, 6000 + t * 100);
  return buf;
}

// A simultaneous 5-axis program: a helix whose tool axis tilts and turns at
// every point, with tool changes, feeds, speeds and dwells along the way.
std::string helix(int n) {
  std::ostringstream o;
  o << "PARTNO/GENERATED HELIX\nMACHIN/BENCH5,UNITS,INCHES,OUT,INCHES\n";
  const int every = std::max(1, n / 8);
  char buf[200];
  for (int i = 0; i < n; ++i) {
    if (i % every == 0) o << toolChange(i / every % 6 + 1);
    if (i % 400 == 0) o << "FEDRAT/IPM," << 20 + i / 400 % 3 * 5 << "\n";
    if (i % 700 == 350) o << "SPINDL/RPM," << 7000 + i / 700 % 5 * 250 << "\nDWELL/0.5\n";
    if (i % 500 == 250) o << "RAPID\n";
    const double a = i * 0.02;
    const double b = (30 + 10 * std::sin(i * 0.007)) * 3.14159265358979 / 180;
    const double c = 2.5 * std::sin(i * 0.005);
    std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f\n", 4 * std::cos(a), 4 * std::sin(a),
                  1 + (i % 200) * 0.001, std::sin(b) * std::cos(c), std::sin(b) * std::sin(c), std::cos(b));
    o << buf;
  }
  o << "SPINDL/OFF\nCOOLNT/OFF\nEND\nFINI\n";
  return o.str();
}

// Long streams whose numbers come from +, -, * and / alone (no library
// trigonometry), so that every machine writes the same text: n motion
// statements round a helix of radius 4 (inch) or 100 (metric) whose
// parameter runs half a turn each way, the tool axis changing at every
// point when fiveAxis (both by the rational parametrisations of the circle
// and the sphere); a tool change every n/8 statements, a new feed every
// 500, a new speed and a dwell every 1000.
std::string stream(int n, bool fiveAxis, const std::string& machin, double scale) {
  std::string out = "PARTNO/GENERATED " + std::string(fiveAxis ? "5" : "3") + "-AXIS HELIX\n";
  out += machin + "\n";
  char buf[200];
  const int every = std::max(1, n / 8);
  for (int i = 0; i < n; ++i) {
    if (i % every == 0) out += toolChange(i / every % 6 + 1);
    if (i % 500 == 0) {
      std::snprintf(buf, sizeof buf, "FEDRAT/IPM,%d\n", 20 + i / 500 % 3 * 5);
      out += buf;
    }
    if (i % 1000 == 500) {
      std::snprintf(buf, sizeof buf, "SPINDL/RPM,%d\nDWELL/0.5\n", 7000 + i / 1000 % 5 * 250);
      out += buf;
    }
    const int m = i % 4000;
    const double t = (m < 2000 ? m - 1000 : 3000 - m) / 1000.0;
    const double q = 1 + t * t;
    const double x = 4 * scale * (1 - t * t) / q, y = 4 * scale * 2 * t / q;
    const double z = scale * (1 + (i % 2000) * 0.0001);
    if (fiveAxis) {
      const double u = 0.18 + 0.09 * ((i % 700) / 700.0), v = 0.25 * ((i % 900) - 450) / 450.0;
      const double r = 1 + u * u + v * v;
      std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f\n", x, y, z, 2 * u / r, 2 * v / r,
                    (1 - u * u - v * v) / r);
    } else {
      std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f\n", x, y, z);
    }
    out += buf;
  }
  out += "SPINDL/OFF\nCOOLNT/OFF\nEND\nFINI\n";
  return out;
}

// Every word of the main loop and of the dispatch chain, prefix cases and
// words of other programs included, every SET keyword, MODE forms, circles
// and cycles; the machine named by `machine`.
std::string tour(const std::string& machine) {
  std::string t = "PARTNO/TOUR OF THE WORDS\n";
  t += "MACHIN/" + machine + ",UNITS,MM,OUT,MM\n";
  t += R"TXT(INTOL/0.01
OUTTOL/0.01
COPY/1
INDEX/2
SYNCTR/ON
END-OF-PATH
TOOLPATH/A
MSYS/0,0,0
PAINT/COLOR,3
AUTOPS
PSIS/(PLANE/0,0,1,0)
PPLIST/MIXED
FROM/0,0,100
SET/TOOLPT,1,2,3
SET/TOOL,5
SET/TOOL,MAX,501
SET/TOOL,LIST,ON
SET/TOOL,XX
SET/FORMAT,BLANKS,ON
SET/FORMAT,PLUS,OFF
SET/FORMAT,ZEROS,OFF
SET/FORMAT,LZERO,ON
SET/FORMAT,DECPNT,OFF
SET/FORMAT,CIRXYM,OFF
SET/FORMAT,TZERO,ON
SET/FORMAT,XX
SET/ORIGIN,2
SET/CLIPZ,5
SET/LOADPT,0,0,200,0
SET/CIRCLE,FULL,OFFSET,INCR
SET/CIRCLE,QUADRT,RADIUS
SET/CIRCLE,FULL,OFFSET
SET/CIRCLE,XX
SET/CYCLE,DEPTH,INCR
SET/CYCLE,EXPAND,OFF
SET/CYCLE,MODAL,ON
SET/CYCLE,XX
SET/PPRINT,TXTKEY,NOTE
SET/PPRINT,LIST,OFF
SET/FOOTER,ON
SET/DATIME,ON
SET/VRXEXT,ABC
SET/CUTDP,0.5
SET/SEQNO,COMMSG,ON
SET/TLCOMP,OFF
SET/MAXIT,OFF
SET/COMMSG,(,)
SET/ZANAL,ON
SET/XYCOMP,ON
SET/CUTCOM,REGSTR,ZERO,ON
SET/CUTCOM,OFFSET,10
SET/CUTCOM,ZERO
SET/CAT2PT,ON
SET/FNAME,OFF
SET/CYCMAC,OFF
SET/FEDRAT,MODE,IPM
SET/FEDRAT,XX
SET/TLAXIS,MCALL,OFF
SET/VTOLER,0.001
SET/RAPID,5000
SET/MAXDPM,360
SET/ROTARY,TYPE,2
SET/ROTARY,SIGN,ON
SET/ROTARY,SINGLE
SET/ROTARY,XX
SET/XYROT,PLUS
SET/ZXROT,PLUS
SET/BAXIS,PLUS
SET/CAXIS,PLUS
SET/PIVOTB,0,0,0
SET/PIVOTC,1,2
SET/HOLD,ON
SET/XCOORD,RADIUS
SET/NOSPIN,WARNG,ON
SET/AAXIS,PLUS,CLW
SET/STROKE,1
SET/RANGE,HIGH
SETUP/TOOL,3
SET
MODE/INCHES
MODE/MM
MODE/XYPLAN
MODE/ZXPLAN
MODE/BAXIS,PLUS
MODE/CAXIS,UNWIND,ON
MODEX/ABSOL
UNITS/MM
UNITS/INCHES
PITCH/2
PITCHX/2
RESET
RESETX
CLAMP/ON
CLAMP/OFF
CLAMP/AUTO
CLAMP/BAXIS,ON
CLAMP/TIGHT
CLEARP/ZAXIS,0,40
CLEARP/5.5
LIMITS/XAXIS,-900,900,YAXIS,-900,900,ZAXIS,-900,900
LIMITS/OFF
LINTOL/0.01
MCHTOL/BAXIS,3
MCHTOL/ZAXIS
SELECT/TOOL,AUTO
SELECT/TOOL,3
PREFUN/17
AUXFUN/8
DISPLY/TOUR OF THE WORDS
DISPLY/ON
PPRINT/(OPERATOR MESSAGE)
PPRINT/NOTE THIS GOES OUT
DISPLY/OFF
PPRINT/PLAIN TEXT
DPRINT/HELLO
INSERT/G65P9000
INSERT/(INSERTED)
TPRINT/T1 FACE MILL D50
IPRINT/ANYTHING
TOOLNO/1
CUTTER/50,0,0,0,0,0,40
TLDATA/MILL,50,0,40
LOADTL/1,LENGTH,120
SPINDL/RPM,2000,CLW
COOLNT/FLOOD
SEQNO/100,INCR,5
SEQNO/OFF
SEQNO/ON
OPSKIP/ON
GOTO/-80,-15,5,0,0,1
OPSKIP/OFF
FEDRAT/MMPM,300
GOTO/-80,-15,0
CUTCOM/LEFT,5
GOTO/80,-15,0
CUTCOM/OFF
GOTO/80,15,0
GODLTA/0,0,5
DWELL/1.5
DELAY/2
OPSTOP
STOP
NOCYCL
RAPID
GOTO/0,0,50
GOTO/0,0,45,0,-0.5,0.866025
GOTO/10,10,45
MULTAX/ON
ROTATE/BAXIS,30
ROTABL/CAXIS,ATANGL,90,CCLW
ROTATE/BAXIS,0
ROTATE/CAXIS,0
TLAXIS/0,0,1
PIVOTZ/0,6,4
TRANS/.5,.5,0
TRANS/0,0,0
ORIGIN/1,1
ORIGIN/DATUM,1,2,3
ORIGIN/FIXTUR,2
ORIGIN/0,0,0
TRACUT/TRANSL,1,2,3
TRACUT/NOMORE
GOTO/0,0,20,0,0,1
FEDRAT/MMPM,500
GOTO/10,0,0
INDIRV/0,1,0
CIRCLE/0,0,0,0,0,1,10
GOTO/0,10,0
CIRCLE/0,0,0,0,0,1,10,0,0,0,0
GOTO/-10,0,0
MOVARC/0,0,0,0,0,1,10
GOTO/0,-10,0
TLON,GOFWD/(CIRCLE/0,0,0,10),ON,(LINE/0,0,0,1,0,0)
TLON
RAPID
GOTO/20,20,10
CYCLE/DRILL,DEPTH,5,CLEAR,2,MMPM,100
GOTO/20,20,0
GOTO/30,20,0
CYCLE/OFF
CYCLE/DEEP,STEP,1,DEPTH,7.5,CLEAR,1,MMPM,80
GOTO/40,20,0
GOTO/50,20,0
CYCLE/OFF
CYCLE/TAP,DEPTH,5,CLEAR,1,UPR,1
GOTO/60,20,0
CYCLE/OFF
CYCLE/ON
GOTO/70,20,0
CYCLE/OFF
CYCLE/MILL,DIAMTR,20,DEPTH,5,PITCH,1,MMPM,100,CLEAR,1
GOTO/80,20,0
CYCLE/OFF
CYCLE/PULBOR
PROBE/BORE,DIAMTR,20
PROBE/ACTIVE,ON
PROBE/ACTIVE,OFF
RESTAR
RESTAR4
GOTO/0,0,30,0,0,1
RETRCT
RETRCT/AUTO,ON
RETRCT/50
ZHOME
GOHOME
GOHOME/ZAXIS
RELOAD
TPRINT/T2 BALL MILL D10
CUTTER/10,5,0,5,0,0,30
LOAD/TOOL,2
LOADX/TOOL,3
SPINDL/RPM,3000,CCLW
SPINDL/OFF
SPINDL/LOCK
SPINDL/MAXRPM,8000
COOLNT/MIST
COOLNT/OFF
COOLNT/THRU
FEDRAT/INVERS,ON
FEDRAT/MAXIPM,300
FEDRAT/MINIPM,1
FEDRAT/IPR,0.1
FEDRAT/INVERS,OFF
FEDRAT/XX
GOTO/5,5,5,0,0,1
FIXTUR/55
SPINDL/ORIENT
SPLINE/1
LOOP/START
LOOP/END,5
MOVE/WAXIS,1
TURRET/FACE,1
THREAD/TURN,1
TAPER/ON
TLSTCK/IN,1
PCUT/OFF
GOTO/1,1,1
PCUT/ON
DEBUG/SEC4,3
GOTO/2,2,2
GOTO/3,3,3,0,0.5,0.866025
DEBUG/SEC4,OFF
DEBUG/ON
SET/FORMAT,EOB,59
GOTO/4,4,4
ENDX
END
REWIND
PLABEL/M2(9) M3(5)
FINI
)TXT";
  return t;
}

// A configuration with every section-one keyword (those this program does
// not hold among them), every register name, and macros of every name; an
// extra section-one line `extra` goes before EOT.
std::string allNamesConfig(const std::string& extraSettings, const std::string& extraRegisters,
                           const std::string& extraMacros) {
  std::string c = R"TXT($$ Every keyword, register and macro name the reader knows.
UPDATE/ every name
INCLUD/.
LIMITS/XAXIS,-900,900,YAXIS,-900,900,ZAXIS,-900,900,BAXIS,-110,110
PIVOTZ/0,6,4
FEDRAT/MAXIPM,400
DISPLY/EVERY NAME MACHINE
SPINDL/MAXRPM,12000
CLEARP/ZAXIS,0,40
SEQNO/ON
MCHTOL/BAXIS,3
SELECT/TOOL,AUTO
SET/FORMAT,BLANKS,ON
SET/MAXDPM,360
SET/ZZZZ,1
MODE/BAXIS,PLUS
FOO/BAR
)TXT";
  c += extraSettings;
  c += R"TXT(EOT
REGDEF/N1,N,410,410,F,1,9999
REGDEF/G0,G,211,211,T,98,99
REGDEF/G2,G,211,211,T,17,18,19
REGDEF/G3,G,211,211,T,90,91
REGDEF/G5,G,211,211,T,93,94,95
REGDEF/G6,G,211,211,T,20,21
REGDEF/G7,G,211,211,T,40,41,42
REGDEF/G8,G,211,211,T,43,44,49
REGDEF/G9,G,211,211,T,80,73,74,75,76,81,82,83,84,85,86,87,88,89
REGDEF/G10,G,211,211,T,52,53,54,55,56,57,58,59,92
REGDEF/G11,G,211,211,T,0,99
REGDEF/G12,G,211,211,T,0,99
REGDEF/G1,G,211,211,T,0,1,2,3,4,0,0
REGDEF/A1,A,433,433,T,-360,360
REGDEF/B1,B,433,433,T,-360,360
REGDEF/C1,C,433,433,T,-9999,9999
REGDEF/A3,A,433,433,T,-360,360
REGDEF/B3,B,433,433,T,-360,360
REGDEF/C3,C,433,433,T,-360,360
REGDEF/H1,H,210,210,F,0,99
REGDEF/D1,D,210,210,F,0,99
REGDEF/X1,X,434,533,T,-9999,9999
REGDEF/Y1,Y,434,533,T,-9999,9999
REGDEF/Z1,Z,434,533,T,-9999,9999
REGDEF/Z2,Z,434,533,F,-9999,9999
REGDEF/I1,I,434,533,F,-9999,9999
REGDEF/J1,J,434,533,F,-9999,9999
REGDEF/K1,K,434,533,F,-9999,9999
REGDEF/R1,R,434,533,F,-9999,9999
REGDEF/Q1,Q,434,533,F,0,9999
REGDEF/F1,F,532,531,T,0,99999
REGDEF/F2,F,532,531,T,0,99999
REGDEF/S1,S,510,510,T,0,99999
REGDEF/T1,T,210,210,F,0,99
REGDEF/T2,T,210,210,F,0,99
REGDEF/P1,P,433,433,F,0,999
REGDEF/W1,W,434,533,T,-9999,9999
REGDEF/M0,M,210,210,F,10,11,12,13
REGDEF/M3,M,210,210,F,5,3,4,19,21,22,41,42
REGDEF/M4,M,210,210,F,17,98,99
REGDEF/M5,M,210,210,F,0,1,2,30
REGDEF/M10,M,210,210,F,0,999
REGDEF/M11,M,210,210,F,0,999
REGDEF/M12,M,210,210,F,0,999
REGDEF/M13,M,210,210,F,0,999
REGDEF/M14,M,210,210,F,0,999
REGDEF/M15,M,210,210,F,0,999
REGDEF/M16,M,210,210,F,0,999
REGDEF/M17,M,210,210,F,0,999
REGDEF/M18,M,210,210,F,0,999
REGDEF/M19,M,210,210,F,0,999
REGDEF/M20,M,210,210,F,0,999
REGDEF/M21,M,210,210,F,0,999
REGDEF/M22,M,210,210,F,0,999
REGDEF/M1,M,210,210,F,6
REGDEF/M2,M,210,210,F,9,8,7,8,8,8,8
)TXT";
  c += extraRegisters;
  c += R"TXT(EOT
MACRO/START
"(EVERY NAME MACHINE)"
PARTNO
G2(17) G7(40) G8(49) G9(80) G3(90) G5(94)
END
MACRO/RETRCT
G7(40) M3(5) M2(9)
G1(0) G10(53) G8(49) Z1(0)
END
MACRO/TLCHG1
TPRINT>
T1() M1()
END
MACRO/GOHOME
G1(0) G10(53) Z1(0)
END
MACRO/RESTAR4
G10() T2()
S1() M3()
G1(0) X1() Y1() A1() B1() C1()
G8() H1() Z1() M2()
END
MACRO/RESTAR
G10() T2()
S1() M3()
G1(0) X1() Y1() B1() C1()
G8() H1() Z1() M2()
RESET
END
MACRO/PRGEND4
G7(40) M3(5) M2(9)
G1(0) B1(0) C1(0)
M5()
END
MACRO/PRGEND
G7(40) M3(5) M2(9)
M5()
END
MACRO/CYCLE
G9() G0() X1() Y1() Z2() R1() F1()
G9() G0() X1() Y1() Z2() R1() Q1() F1()
G9() G0() X1() Y1() Z2() R1() F1()
G9()
END
MACRO/TLCHG
TPRINT>
T1() M1()
M10(1) M22(2) A3(1) B3(2) C3(3)
END
MACRO/FROM4
G6() G3() A1(0)
END
MACRO/FROM
G6() G3()
END
)TXT";
  c += extraMacros;
  c += R"TXT(EOT
SYNDEF/COOLNT,THRU $$
M2(8) $$
SYNDEF/SPINDL,ORIENT $$
M3(19) $$
SYNDEF/FIXTUR,&1 $$
G10(&1) $$
EOF
)TXT";
  return c;
}

// ---------------------------------------------------------------- posting

bool recording() {
  const char* e = std::getenv("ZEM_RECORD_OUTPUTS");
  return e && *e && std::string(e) != "0";
}

// Runs `prog` in the install's work folder with `args` (standard input
// `input`) and takes the case: its exit status, its console text and every
// file of the work folder but the part program `source` it was given.
guard::Case run(const std::string& name, const Install& in, const std::string& prog, const std::string& source,
                const std::vector<std::string>& args, const std::string& input = "") {
  const Result res = in.post(prog, args, input);
  guard::Case c;
  c.name = name;
  c.exitCode = res.exitCode;
  c.outputs.push_back({"console.txt", res.console});
  std::vector<std::string> files;
  for (const fs::directory_entry& e : fs::directory_iterator(in.work()))
    if (e.is_regular_file() && e.path().filename() != source) files.push_back(e.path().filename().string());
  std::sort(files.begin(), files.end());
  for (const std::string& f : files) c.outputs.push_back({f, in.get(f)});
  return c;
}

// Posts `file` (already in the work folder) with `prog`; `more` after its
// name on the command line ("off").
guard::Case post(const std::string& name, const Install& in, const std::string& prog, const std::string& file,
                 const std::vector<std::string>& more = {}) {
  std::vector<std::string> args{file};
  args.insert(args.end(), more.begin(), more.end());
  return run(name, in, prog, file, args);
}

// Copies the test configurations (and macro files) `files` of the fixtures
// folder into the install's cfg folder.
void addCfg(const Install& in, const std::vector<std::string>& files) {
  for (const std::string& f : files) fs::copy_file(kFixtures + "/" + f, in.cfg(fs::path(f).filename().string()));
}

using Sink = std::function<void(guard::Case)>;

// The shipped example of `prog` (listing on and off).
void example(const Sink& take, const std::string& prog, const std::string& apt) {
  const std::string file = fs::path(apt).filename().string();
  for (const bool listing : {true, false}) {
    Install in;
    in.put(file, readFile(kSource + "/" + apt));
    take(listing ? post("example", in, prog, file) : post("example-off", in, prog, file, {"off"}));
  }
}

// The shipped example of `prog` through the test configuration `cfg` of the
// fixtures folder: its MACHIN statement names the configuration.
void exampleThrough(const Sink& take, const std::string& prog, const std::string& apt, const std::string& machin,
                    const std::string& cfg) {
  Install in;
  addCfg(in, {cfg});
  const std::string file = fs::path(apt).filename().string();
  const std::string machine = fs::path(cfg).stem().string();
  const std::string text = readFile(kSource + "/" + apt);
  ASSERT_TRUE(text.find(machin) != std::string::npos) << apt << " has no " << machin;
  in.put(file, replacedOnce(text, machin, "MACHIN/" + machine));
  take(post("example-" + machine, in, prog, file));
}

// The word tour against each machine of `machines`, the configurations
// `cfgs` of the fixtures folder in the install.
void tours(const Sink& take, const std::string& prog, const std::vector<std::string>& machines,
           const std::vector<std::string>& cfgs) {
  for (const std::string& m : machines) {
    Install in;
    addCfg(in, cfgs);
    in.put("tour.apt", tour(m));
    take(post("tour-" + m, in, prog, "tour.apt"));
  }
}

// The documentation screens ("?" alone asks for a topic on the console).
void screens(const Sink& take, const std::string& prog) {
  for (const char* topic : {"ALL", "LOAD", "LOADTL", "GOTO", "SET", "MODE", "CYCLE", "LEVEL", "RAPID", ""}) {
    Install in;
    take(run(std::string("docu-") + (*topic ? topic : "blank"), in, prog, "", {std::string("?") + topic}, "\n"));
  }
}

// Each sample of the shared folder (real part programs of other CAM
// systems) through `prog`, with the listing, and without it where
// `listingOff` (one program is enough for that: the listing is the core's).
// The case holds the sample itself, so that a sample changed since it was
// recorded is not mistaken for a changed output.
void postSamples(const Sink& take, const std::string& prog, bool listingOff) {
  for (const fs::path& p : sampleFiles()) {
    const std::string name = p.filename().string();
    for (const bool listing : {true, false}) {
      if (!listing && !listingOff) continue;
      Install in;
      in.put(name, readFile(p.string()));
      guard::Case c = listing ? post(name, in, prog, name) : post(name + "-off", in, prog, name, {"off"});
      c.input = in.get(name);
      take(std::move(c));
    }
  }
}

// ---------------------------------------------------------------- the parts

void halvetor(const Sink& take) {
  example(take, "Halvetor", "examples/halvetor/bracket.apt");
  for (const char* f : {"blimit", "restart", "single", "tilt", "windup"}) {
    Install in;
    addCfg(in, {"motion/MOT5.CFG"});
    in.put(std::string(f) + ".apt", readFile(kFixtures + "/motion/" + f + ".apt"));
    take(post(std::string("motion-") + f, in, "Halvetor", std::string(f) + ".apt"));
  }
  {
    Install in;
    fs::copy_file(kSource + "/bench/BENCH5.CFG", in.cfg("BENCH5.CFG"));
    in.put("helix.apt", helix(3000));
    guard::Case c = post("helix", in, "Halvetor", "helix.apt");
    c.checksumsOnly = true;
    take(std::move(c));
  }
  tours(take, "Halvetor", {"Halvetor", "CYC1", "OUT1", "ROT", "SETUP", "WORDS", "XFORM"},
        {"CYC1.CFG", "OUT1.CFG", "ROT.CFG", "SETUP.CFG", "WORDS.CFG", "XFORM.CFG", "DRILL1.MAC", "NOMORE.MAC"});

  // Configurations with every name, and with the names only other
  // programs know (each a configuration stop or an invalid line here).
  struct Variant {
    const char* name;
    const char* settings;
    const char* registers;
    const char* macros;
  };
  const Variant variants[] = {
      {"names", "", "", ""},
      {"names-movew", "", "", "MACRO/MOVEW\nW1()\nEND\n"},
      {"names-gohomx", "", "", "MACRO/GOHOMX\nX1()\nEND\n"},
      {"names-regx", "", "REGDEF/Y3,Y,434,533,T,-9999,9999\n", ""},
      {"names-m1x", "", "REGDEF/M1X,M,210,210,F,6\n", ""},
      {"names-tlstck", "TLSTCK/STROKE,1\nMODE/CAXIS,UNWIND,ON\n", "", ""},
  };
  for (const Variant& v : variants) {
    Install in;
    writeFile(in.cfg("EVERY.CFG"), allNamesConfig(v.settings, v.registers, v.macros));
    in.put("tour.apt", tour("EVERY"));
    take(post(v.name, in, "Halvetor", "tour.apt"));
  }
  screens(take, "Halvetor");
}

void drunmere(const Sink& take) {
  example(take, "Drunmere", "examples/drunmere/housing.apt");
  for (const char* f : {"holes", "rightangle", "solutions", "subdiv", "tilt", "unwind", "wmove"}) {
    Install in;
    addCfg(in, {"head/HH5.CFG"});
    in.put(std::string(f) + ".apt", readFile(kFixtures + "/head/" + f + ".apt"));
    take(post(std::string("head-") + f, in, "Drunmere", std::string(f) + ".apt"));
  }
  tours(take, "Drunmere", {"Drunmere", "HH5"}, {"head/HH5.CFG"});
  screens(take, "Drunmere");
}

void tovrick(const Sink& take) {
  example(take, "Tovrick", "examples/tovrick/plate.apt");
  for (const char* cfg : {"tovrick/T3.CFG", "tovrick/T3M.CFG"})
    exampleThrough(take, "Tovrick", "examples/tovrick/plate.apt", "MACHIN/Tovrick", cfg);
  tours(take, "Tovrick", {"Tovrick", "T3", "T3M"}, {"tovrick/T3.CFG", "tovrick/T3M.CFG"});
  screens(take, "Tovrick");
}

void salquin(const Sink& take) {
  example(take, "Salquin", "examples/salquin/shaft.apt");
  exampleThrough(take, "Salquin", "examples/salquin/shaft.apt", "MACHIN/Salquin", "salquin/L2.CFG");
  tours(take, "Salquin", {"Salquin", "L2"}, {"salquin/L2.CFG"});
  screens(take, "Salquin");
}

void pelvato(const Sink& take) {
  for (const char* nci : {"examples/pelvato/example.nci", "tests/e2e/fixtures/pelvato/planes.nci"}) {
    Install in;
    const std::string file = fs::path(nci).filename().string();
    in.put(file, readFile(kSource + "/" + nci));
    take(post(fs::path(nci).stem().string(), in, "Pelvato", file));
  }
}

// The long generated streams: the benchmark's inch machine with the
// listing, the shipped metric configurations without it, 3-axis streams.
void streams(const Sink& take) {
  struct Stream {
    const char* name;
    const char* prog;
    const char* file;
    int statements;
    bool fiveAxis;
    const char* machin;
    double scale;
    bool listing;
  };
  const Stream all[] = {
      {"halvetor-5axis-inch", "Halvetor", "helix5.apt", 12000, true, "MACHIN/BENCH5,UNITS,INCHES,OUT,INCHES", 1.0,
       true},
      {"halvetor-5axis-metric", "Halvetor", "helix5m.apt", 6000, true, "MACHIN/Halvetor,UNITS,MM,OUT,MM", 25.4, false},
      {"halvetor-3axis-metric", "Halvetor", "helix3.apt", 6000, false, "MACHIN/Halvetor,UNITS,MM,OUT,MM", 25.4, true},
      {"drunmere-5axis-metric", "Drunmere", "helix5m.apt", 6000, true, "MACHIN/Drunmere,UNITS,MM,OUT,MM", 25.4, true},
      {"tovrick-3axis-metric", "Tovrick", "helix3.apt", 6000, false, "MACHIN/Tovrick,UNITS,MM,OUT,INCHES", 25.4,
       true},
  };
  for (const Stream& g : all) {
    Install in;
    fs::copy_file(kSource + "/bench/BENCH5.CFG", in.cfg("BENCH5.CFG"));
    in.put(g.file, stream(g.statements, g.fiveAxis, g.machin, g.scale));
    guard::Case c = post(g.name, in, g.prog, g.file, g.listing ? std::vector<std::string>{} : std::vector<std::string>{"off"});
    c.checksumsOnly = true;
    take(std::move(c));
  }
}

// ---------------------------------------------------------------- record or compare

// ZEM_KEEP_OUTPUTS=<folder>: every case's outputs under <folder>/<part>/<case>.
void keep(const std::string& part, const guard::Case& c) {
  const char* keep = std::getenv("ZEM_KEEP_OUTPUTS");
  if (!keep || !*keep) return;
  const fs::path to = fs::path(keep) / part / c.name;
  fs::create_directories(to);
  for (const guard::Output& o : c.outputs) writeFile((to / o.file).string(), o.bytes);
}

// Posts the cases of a part and records them (ZEM_RECORD_OUTPUTS; the test
// is then skipped) or compares them with the recording. The first few
// differences are shown whole, the others by the file's name. `whole`:
// see guard::Part.
void guardPart(const std::string& part, bool whole, const std::function<void(const Sink&)>& cases) {
  guard::Part g(kSource + "/" + kOutputs + "/" + part, kOutputs + "/" + part, recording(), whole);
  constexpr std::size_t kShownWhole = 4, kNamed = 20;
  std::vector<std::string> found;
  cases([&](guard::Case c) {
    keep(part, c);
    for (std::string& d : g.take(c)) found.push_back(std::move(d));
  });
  for (std::string& d : g.finish()) found.push_back(std::move(d));
  if (recording()) GTEST_SKIP() << "recorded into " << kOutputs << "/" << part;
  if (!whole) {
    for (const std::string& s : g.skipped()) std::printf("not compared: %s\n", s.c_str());
    EXPECT_GT(g.compared(), 0u) << "none of the cases of " << part << " was recorded";
  }
  if (found.empty()) return;
  std::string report;
  for (std::size_t i = 0; i < found.size(); ++i) {
    if (i < kShownWhole) {
      report += found[i];
    } else if (i < kShownWhole + kNamed) {
      report += "also: " + found[i].substr(0, found[i].find('\n')) + "\n";
    } else {
      report += "and " + std::to_string(found.size() - i) + " more\n";
      break;
    }
  }
  ADD_FAILURE() << report
                << "The output changed. If the change is meant, check the new output by its own tests and record it "
                   "again: ZEM_RECORD_OUTPUTS=1 <build>/tests/e2e_tests --gtest_filter='OutputGuard.*'";
}

TEST(OutputGuard, Halvetor) { guardPart("halvetor", true, halvetor); }
TEST(OutputGuard, Drunmere) { guardPart("drunmere", true, drunmere); }
TEST(OutputGuard, Tovrick) { guardPart("tovrick", true, tovrick); }
TEST(OutputGuard, Salquin) { guardPart("salquin", true, salquin); }
TEST(OutputGuard, Pelvato) { guardPart("pelvato", true, pelvato); }
TEST(OutputGuard, LongStreams) { guardPart("streams", true, streams); }

// The samples live outside the repository: only those recorded, and
// unchanged since, are compared (a sample added to the folder is still
// posted by the crash test). Without the samples folder the tests skip.
void guardSamples(const std::string& prog, const std::string& part, bool listingOff) {
  if (!fs::is_directory(ZEM_SAMPLES_DIR)) GTEST_SKIP() << "no samples folder " << ZEM_SAMPLES_DIR;
  if (sampleFiles().empty()) GTEST_SKIP() << "no samples in " << ZEM_SAMPLES_DIR;
  guardPart("samples/" + part, false, [&](const Sink& take) { postSamples(take, prog, listingOff); });
}

TEST(OutputGuard, SamplesThroughHalvetor) { guardSamples("Halvetor", "halvetor", true); }
TEST(OutputGuard, SamplesThroughDrunmere) { guardSamples("Drunmere", "drunmere", false); }
TEST(OutputGuard, SamplesThroughTovrick) { guardSamples("Tovrick", "tovrick", false); }
TEST(OutputGuard, SamplesThroughSalquin) { guardSamples("Salquin", "salquin", false); }

// ---------------------------------------------------------------- what a failing guard shows

// The NC block "N<n><words>".
std::string block(int n, const std::string& words) {
  char buf[80];
  std::snprintf(buf, sizeof buf, "N%d%s\n", n, words.c_str());
  return buf;
}

// A part recorded in a temporary folder with one case "c" (exit status 0,
// a console text, an NC program of ten numbered blocks and a status file),
// and compared with that case changed by `change`.
struct Guarded {
  TempDir dir;
  guard::Case recorded{"c", 0, "", false, {{"console.txt", "done\n"}, {"p.VRX", ""}, {"p.NCStat", "0 ERRORS\n"}}};

  Guarded() {
    for (int n = 1; n <= 10; ++n) recorded.outputs[1].bytes += block(n, n == 5 ? " X1." : "");
  }
  std::vector<std::string> compare(const std::function<void(guard::Case&)>& change, bool checksums = false,
                                   bool whole = true) {
    recorded.checksumsOnly = checksums;
    {
      guard::Part rec(dir.path(), "out", true, whole);
      rec.take(recorded);
      rec.finish();
    }
    guard::Case now = recorded;
    change(now);
    guard::Part cmp(dir.path(), "out", false, whole);
    std::vector<std::string> found = cmp.take(now);
    for (std::string& f : cmp.finish()) found.push_back(std::move(f));
    return found;
  }
};

guard::Output& file(guard::Case& c, const std::string& name) {
  for (guard::Output& o : c.outputs)
    if (o.file == name) return o;
  throw std::logic_error("no output " + name);
}

TEST(OutputGuardReport, AChangedBlockIsShownWithThreeLinesAroundIt) {
  Guarded g;
  const auto found = g.compare([](guard::Case& c) { file(c, "p.VRX").bytes = replacedOnce(file(c, "p.VRX").bytes, "X1.", "X2."); });
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0],
            "--- out/c/p.VRX\n"
            "+++ now\n"
            "@@ -2,7 +2,7 @@\n"
            " N2\n N3\n N4\n"
            "-N5 X1.\n"
            "+N5 X2.\n"
            " N6\n N7\n N8\n");
}

TEST(OutputGuardReport, EveryKindOfDifferenceNamesItsFile) {
  const struct {
    const char* what;
    std::function<void(guard::Case&)> change;
    bool checksums;
    std::vector<std::string> found;
  } cases[] = {
      {"the exit status", [](guard::Case& c) { c.exitCode = 1; }, false, {"out/c: exit status 1 now, recorded 0\n"}},
      {"a file no longer written", [](guard::Case& c) { c.outputs.pop_back(); }, false,
       {"recorded, not written now: out/c/p.NCStat\n"}},
      {"a file written now", [](guard::Case& c) { c.outputs.push_back({"p.TAP", "x"}); }, false,
       {"written now, not recorded: out/c/p.TAP\n"}},
      {"a case not recorded", [](guard::Case& c) { c.name = "d"; }, false,
       {"not recorded: out/d\n", "recorded, not posted now: out/c\n"}},
      {"blanks at a line's end", [](guard::Case& c) { file(c, "console.txt").bytes = "done  \n"; }, false,
       {"--- out/c/console.txt\n+++ now\n@@ -1,1 +1,1 @@\n-done\n+done  \n"
        "(these lines differ only in blanks at their ends)\n"}},
      {"the last line end", [](guard::Case& c) { file(c, "p.NCStat").bytes = "0 ERRORS"; }, false,
       {"--- out/c/p.NCStat\n+++ now\n@@ -1,1 +1,1 @@\n-0 ERRORS\n+0 ERRORS\n\\ No newline at end of file\n"}},
      {"an output kept as its checksum", [](guard::Case& c) { file(c, "p.NCStat").bytes = "1 ERROR\n"; }, true,
       {"out/c/p.NCStat (kept as its checksum) differs: 8 " + guard::digest("1 ERROR\n") + " now, recorded 9 " +
        guard::digest("0 ERRORS\n") + " (bytes, checksum)\n"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    Guarded g;
    EXPECT_EQ(g.compare(k.change, k.checksums), k.found);
  }
}

TEST(OutputGuardReport, ALongChangeIsCutToAFewLines) {
  Guarded g;
  const auto found = g.compare([](guard::Case& c) {
    std::string& nc = file(c, "p.VRX").bytes;
    for (int n = 11; n <= 3000; ++n) nc += block(n, " X" + std::to_string(n) + ".");
  });
  ASSERT_EQ(found.size(), 1u);
  const std::vector<std::string> shown = lines(found[0]);
  EXPECT_LE(shown.size(), 35u) << found[0];
  EXPECT_EQ(shown[2], "@@ -8,3 +8,1003 @@");  // the hunk as far as the diff lined the texts up
  EXPECT_EQ(shown[6], "+N11 X11.");
  EXPECT_EQ(shown.back(), "... (diff cut; out/c/p.VRX has 10 lines, now 3000)");
}

// Inputs outside the repository (the samples): a case whose input is not
// the recorded one, or that was never recorded, is left out, not failed.
TEST(OutputGuardReport, ACaseWhoseInputChangedIsLeftOut) {
  Guarded g;
  g.recorded.input = "GOTO/1,2,3\n";
  EXPECT_TRUE(g.compare([](guard::Case& c) { c.input = "GOTO/1,2,4\n"; }, false, false).empty());
  EXPECT_TRUE(g.compare([](guard::Case& c) { c.name = "d"; }, false, false).empty());
  EXPECT_EQ(g.compare([](guard::Case& c) { c.exitCode = 2; }, false, false),
            std::vector<std::string>{"out/c: exit status 2 now, recorded 0\n"});
}

}  // namespace
}  // namespace zem::test
