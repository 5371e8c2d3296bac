// Halvetor's outputs do not change by accident.
//
// The real program posts a set of part programs (the shipped example, the
// motion fixtures, every real part program of the shared samples folder
// with the listing on and off, generated 5-axis and 3-axis programs, a tour
// of every word and SET keyword against each test configuration,
// configurations with every section-one keyword, register name and macro
// name, and the documentation screens), and the NC program, listing,
// status file, console text and exit status of each are compared with
// checksums kept in fixtures/halvetor_outputs.txt. The converter's shipped
// example goes through Pelvato the same way (its APT and status files):
// the number formatting and reading it shares with the postprocessors is
// held to the byte there too.
//
// Those checksums are this program's own earlier outputs, recorded from the
// binary as it stood before the program table was reshaped for the other
// machines. They say nothing about whether an output is right (the
// hand-written golden tests do); they only say that it did not change. A
// change of output that is meant (a fault mended, a word built) is recorded
// again, after checking the new outputs by their own tests:
//
//   ZEM_RECORD_OUTPUTS=1 <build>/tests/e2e_tests --gtest_filter='HalvetorOutputs.*'
//
// which rewrites the file in the source tree. ZEM_KEEP_OUTPUTS=<folder>
// keeps the posted files of every case for a comparison by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/install.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

const std::string kSource = ZEM_SOURCE_DIR;
const std::string kDataFile = kSource + "/tests/e2e/fixtures/halvetor_outputs.txt";

// 64-bit FNV-1a: enough to tell one output from another.
std::string digest(const std::string& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// One recorded item: "<case> <what> <bytes> <digest>".
using Record = std::map<std::string, std::string>;  // "<case> <what>" -> "<bytes> <digest>"

void note(Record& rec, const std::string& name, const std::string& what, const std::string& bytes) {
  rec[name + " " + what] = std::to_string(bytes.size()) + " " + digest(bytes);
}

// Posts `apt` (already in the work folder) and records its four outputs and
// the exit status.
void postAndNote(Record& rec, const std::string& name, const Install& in, const std::string& apt,
                 const std::vector<std::string>& more = {}) {
  std::vector<std::string> args{apt};
  args.insert(args.end(), more.begin(), more.end());
  const Result res = in.post("Halvetor", args);
  const std::string stem = fs::path(apt).stem().string();
  rec[name + " exit"] = "status " + std::to_string(res.exitCode);
  note(rec, name, "console", res.console);
  // The NC extension may be changed by SET/VRXEXT: take whatever NC file the
  // run wrote beside the input.
  std::string nc;
  for (const fs::directory_entry& e : fs::directory_iterator(in.work())) {
    const std::string f = e.path().filename().string();
    if (f.rfind(stem + ".", 0) != 0) continue;
    const std::string ext = e.path().extension().string();
    if (ext == ".NCList" || ext == ".NCStat" || f == apt) continue;
    nc += "[" + ext + "]\n" + in.get(f);
  }
  note(rec, name, "nc", nc);
  note(rec, name, "listing", in.get(stem + ".NCList"));
  note(rec, name, "status", in.get(stem + ".NCStat"));
  // ZEM_KEEP_OUTPUTS=<folder> keeps every case's files there, so that two
  // builds' outputs can be compared line by line.
  if (const char* keep = std::getenv("ZEM_KEEP_OUTPUTS"); keep && *keep) {
    const fs::path to = fs::path(keep) / name;
    fs::create_directories(to);
    fs::copy(in.work(), to, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    writeFile((to / "console.txt").string(), res.console);
  }
}

// Posts `input` (already in the work folder) through Pelvato and records
// its APT and status files and the exit status.
void convertAndNote(Record& rec, const std::string& name, const Install& in, const std::string& nci) {
  const Result res = in.post("Pelvato", {nci});
  const std::string stem = fs::path(nci).stem().string();
  rec[name + " exit"] = "status " + std::to_string(res.exitCode);
  note(rec, name, "console", res.console);
  note(rec, name, "apt", in.has(stem + ".apt") ? in.get(stem + ".apt") : std::string());
  note(rec, name, "status", in.has(stem + ".ncs") ? in.get(stem + ".ncs") : std::string());
}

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

// ---------------------------------------------------------------- the cases

Record postEverything() {
  Record rec;
  const std::string fixtures = kSource + "/tests/e2e/fixtures";

  // The shipped example.
  {
    Install in;
    in.put("bracket.apt", readFile(kSource + "/examples/halvetor/bracket.apt"));
    postAndNote(rec, "example", in, "bracket.apt");
  }
  {
    Install in;
    in.put("bracket.apt", readFile(kSource + "/examples/halvetor/bracket.apt"));
    postAndNote(rec, "example-off", in, "bracket.apt", {"off"});
  }

  // The motion fixtures.
  for (const char* f : {"blimit", "restart", "single", "tilt", "windup"}) {
    Install in;
    fs::copy_file(fixtures + "/motion/MOT5.CFG", in.cfg("MOT5.CFG"));
    in.put(std::string(f) + ".apt", readFile(fixtures + "/motion/" + f + ".apt"));
    postAndNote(rec, std::string("motion-") + f, in, std::string(f) + ".apt");
  }

  // A generated 5-axis program.
  {
    Install in;
    fs::copy_file(kSource + "/bench/BENCH5.CFG", in.cfg("BENCH5.CFG"));
    in.put("helix.apt", helix(3000));
    postAndNote(rec, "helix", in, "helix.apt");
  }

  // The word tour against the shipped configuration and every test
  // configuration (their macro files beside them).
  std::vector<std::string> machines = {"Halvetor"};
  for (const char* c : {"CYC1", "OUT1", "ROT", "SETUP", "WORDS", "XFORM"}) machines.push_back(c);
  for (const std::string& m : machines) {
    Install in;
    for (const char* f : {"CYC1.CFG", "OUT1.CFG", "ROT.CFG", "SETUP.CFG", "WORDS.CFG", "XFORM.CFG", "DRILL1.MAC",
                          "NOMORE.MAC"})
      fs::copy_file(fixtures + "/" + f, in.cfg(f));
    in.put("tour.apt", tour(m));
    postAndNote(rec, "tour-" + m, in, "tour.apt");
  }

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
    in.put("EVERY.CFG", allNamesConfig(v.settings, v.registers, v.macros));
    fs::rename(in.file("EVERY.CFG"), in.cfg("EVERY.CFG"));
    in.put("tour.apt", tour("EVERY"));
    postAndNote(rec, v.name, in, "tour.apt");
  }

  // The documentation screens.
  for (const char* topic : {"ALL", "LOAD", "LOADTL", "GOTO", "SET", "MODE", "CYCLE", "LEVEL", "RAPID", ""}) {
    Install in;
    const Result res = in.post("Halvetor", {std::string("?") + topic}, "\n");
    rec[std::string("docu-") + (*topic ? topic : "blank") + " exit"] = "status " + std::to_string(res.exitCode);
    note(rec, std::string("docu-") + (*topic ? topic : "blank"), "console", res.console);
  }
  return rec;
}

// The samples: real part programs of other CAM systems, keyed by their own
// checksum so that a changed sample is not mistaken for a changed output.
std::vector<fs::path> samples() {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(ZEM_SAMPLES_DIR, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext == ".txt" || ext == ".md") continue;
    out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

Record postSamples() {
  Record rec;
  for (const fs::path& p : samples()) {
    const std::string text = readFile(p.string());
    const std::string name = p.filename().string();
    for (const bool listing : {true, false}) {
      Install in;
      in.put(name, text);
      const std::string key = "sample-" + name + "-" + digest(text);
      if (listing)
        postAndNote(rec, key, in, name);
      else
        postAndNote(rec, key + "-off", in, name, {"off"});
    }
  }
  return rec;
}

// The long generated streams (the benchmark's inch machine with the
// listing, the shipped metric configuration without it, a 3-axis stream)
// and the converter's shipped example.
Record postStreams() {
  Record rec;
  struct Stream {
    const char* name;
    const char* file;
    int statements;
    bool fiveAxis;
    const char* machin;
    double scale;
    bool listing;
  };
  const Stream streams[] = {
      {"stream-5axis-inch", "helix5.apt", 12000, true, "MACHIN/BENCH5,UNITS,INCHES,OUT,INCHES", 1.0, true},
      {"stream-5axis-metric", "helix5m.apt", 6000, true, "MACHIN/Halvetor,UNITS,MM,OUT,MM", 25.4, false},
      {"stream-3axis-metric", "helix3.apt", 6000, false, "MACHIN/Halvetor,UNITS,MM,OUT,MM", 25.4, true},
  };
  for (const Stream& g : streams) {
    Install in;
    fs::copy_file(kSource + "/bench/BENCH5.CFG", in.cfg("BENCH5.CFG"));
    in.put(g.file, stream(g.statements, g.fiveAxis, g.machin, g.scale));
    postAndNote(rec, g.name, in, g.file, g.listing ? std::vector<std::string>{} : std::vector<std::string>{"off"});
  }
  Install in;
  in.put("example.nci", readFile(kSource + "/examples/pelvato/example.nci"));
  convertAndNote(rec, "pelvato-example", in, "example.nci");
  return rec;
}

Record readRecord() {
  Record rec;
  std::istringstream in(readFile(kDataFile));
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream f(line);
    std::string name, what, bytes, dig;
    f >> name >> what >> bytes >> dig;
    rec[name + " " + what] = bytes + " " + dig;
  }
  return rec;
}

void writeRecord(const Record& rec) {
  std::ostringstream o;
  o << "# Halvetor's outputs as this program wrote them: <case> <output> <bytes> <FNV-1a 64>.\n"
       "# Recorded by tests/e2e/unchanged_test.cpp (ZEM_RECORD_OUTPUTS=1); a regression guard\n"
       "# made from the program's own earlier output, not a statement of what is right.\n";
  for (const auto& [key, value] : rec) o << key << " " << value << "\n";
  writeFile(kDataFile, o.str());
}

bool recording() {
  const char* e = std::getenv("ZEM_RECORD_OUTPUTS");
  return e && *e && std::string(e) != "0";
}

const char* kHowToRecord =
    "Halvetor's output changed. If the change is meant, check the new output by its own tests and record "
    "it again: ZEM_RECORD_OUTPUTS=1 <build>/tests/e2e_tests --gtest_filter='HalvetorOutputs.*'";

// The file holds three parts, each recorded by its own test: the samples,
// the long streams with the converter's example, and everything else.
enum class Part { kMain, kSamples, kStreams };

Part partOf(const std::string& key) {
  const auto starts = [&key](const char* p) { return key.rfind(p, 0) == 0; };
  if (starts("sample-")) return Part::kSamples;
  if (starts("stream-") || starts("pelvato-")) return Part::kStreams;
  return Part::kMain;
}

// Records one part of the file and keeps the others as they were.
void recordPart(const Record& now, Part part) {
  Record all;
  for (const auto& [key, value] : readRecord())
    if (partOf(key) != part) all[key] = value;
  all.insert(now.begin(), now.end());
  writeRecord(all);
}

// Under ZEM_RECORD_OUTPUTS, records `now` as its part of the file (the test
// is skipped); otherwise every output posted now must match its recorded
// checksum. A whole part must match both ways: nothing unrecorded posted,
// nothing recorded left out. The samples only where they were recorded: a
// sample added to the folder or changed since has no recorded output and is
// left out here (the crash test still posts it).
void recordOrCompare(const Record& now, Part part) {
  if (recording()) {
    recordPart(now, part);
    GTEST_SKIP() << "recorded into " << kDataFile;
  }
  const bool whole = part != Part::kSamples;
  const Record recorded = readRecord();
  std::size_t matched = 0;
  for (const auto& [key, value] : now) {
    auto it = recorded.find(key);
    if (it == recorded.end()) {
      if (whole) ADD_FAILURE() << "no recorded output for " << key << "\n" << kHowToRecord;
      continue;
    }
    ++matched;
    EXPECT_EQ(it->second, value) << key << "\n" << kHowToRecord;
  }
  if (!whole) {
    EXPECT_GT(matched, 0u) << "none of the samples was recorded";
    return;
  }
  for (const auto& [key, value] : recorded)
    if (partOf(key) == part && !now.count(key)) ADD_FAILURE() << "recorded but not posted: " << key;
}

TEST(HalvetorOutputs, ExampleFixturesGeneratedProgramsAndScreens) { recordOrCompare(postEverything(), Part::kMain); }

TEST(HalvetorOutputs, LongStreamsAndConverterExample) { recordOrCompare(postStreams(), Part::kStreams); }

TEST(HalvetorOutputs, SharedSamples) {
  if (!fs::is_directory(ZEM_SAMPLES_DIR)) GTEST_SKIP() << "no samples folder " << ZEM_SAMPLES_DIR;
  const Record now = postSamples();
  if (now.empty()) GTEST_SKIP() << "no samples in " << ZEM_SAMPLES_DIR;
  recordOrCompare(now, Part::kSamples);
}

}  // namespace
}  // namespace zem::test
