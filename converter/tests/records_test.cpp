// Record handlers: a short NCI text runs through the record loop in memory
// and the APT lines it gives are compared with the lines worked out by
// hand from the record rules.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "converter/cnv.h"
#include "converter/tests/testutil.h"

namespace zem::cnv {
namespace {

// What one run leaves behind: the APT text, the status text, the console text and the value
// RUNLOOP returns. The texts are string members, so they stay valid after the sinks of convert are
// gone.
struct Result {
  std::string apt, sta, con;
  int rc;
};

// Runs one NCI text from start to end with its own Run, source and sinks, so the loaded tool,
// feed, cycle in force and tool plane of one case cannot reach the next. R holds only pointers to
// the local objects, which therefore have to live until RUNLOOP has returned. The answers stand in
// for typed input, in the order the prompts ask for them; a run without prompts needs none.
Result convert(const std::string& nci, const CNVCFG& cfg = {}, std::vector<std::string> answers = {}) {
  MemSource src(nci);
  StringSink apt, sta;
  ScriptConsole con(std::move(answers));
  Run R;
  R.nci = &src;
  R.apt = &apt;
  R.sta = &sta;
  R.con = &con;
  R.cfg = cfg;
  const int rc = RUNLOOP(R);
  // The values follow the member order of Result. The first three are texts of one type, so a swap
  // here would still compile and would show only as failing comparisons.
  return {apt.text(), sta.text(), con.out, rc};
}

// Ends each line with a newline, the last one too, and gives an empty text for an empty list. The
// APT text must therefore end with a newline to compare equal.
std::string join(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// Fills s with blanks on the right up to n columns, as the fixed-width text fields are written. s
// must not be longer than n: the difference is unsigned and would wrap to a huge count.
// pad("JOB7.NCI", 68) adds 60 blanks.
std::string pad(const std::string& s, std::size_t n) { return s + std::string(n - s.size(), ' '); }

// The end record with the point (0, 0, 0). The point matters only in prompt mode, where the answer
// to the return-home question can turn it into a last move.
const std::string kEnd = "1003\n0 0 0\n";
// The move to (1, 2, 3) in its short form, without a tool axis. Coordinate fields are 11 columns
// wide with five decimals, so the blanks are part of what is compared.
const std::string G123 = "GOTO/    1.00000,    2.00000,    3.00000";

// An NCI text (ended by record 1003), the APT lines before "END" and
// "FINI", and the exit status.
struct AptCase {
  // Goes into the failure messages, the only way to tell which row of a table failed.
  const char* name;
  // Code lines and parameter lines in turn, without the end record, which runCases adds.
  std::string nci;
  // The expected lines up to but not including END and FINI. These two follow in the cases with
  // status 1 as well, because a dropped record does not stop the run.
  std::vector<std::string> apt;
  // 0 for a run without complaint, 1 when something was reported but the run still reached its end
  // record.
  int rc;
};

// An arc's INDIRV is the vector from centre to start, turned a quarter in the sense of travel and
// divided by the end point's radius. From (0,2) about the origin, counter-clockwise with radius 2,
// (-2,0)/2 gives (-1,0); a start at 1.0005 on radius 1 gives -1.0005, so the vector is not brought
// to length one. Compensation and feed are written before the radius check and stay when the arc
// is dropped. In the case of two arcs the position remains (1,0): taken from the dropped end
// (0,2), the second arc would fail with 2 against 1.
const AptCase kMotion[] = {
    {"compensation: 40 at start writes nothing, 140 and 40 both write OFF",
     "1\n40 1 2 3 0\n1\n41 1 2 3 0\n1\n41 1 2 3 0\n1\n140 1 2 3 0\n1\n40 1 2 3 0\n1\n43 1 2 3 0\n",
     {G123, "CUTCOM/ LEFT", G123, G123, "CUTCOM/ OFF", G123, "CUTCOM/ OFF", G123, G123},
     0},
    {"compensation right", "1\n42 1 2 3 0\n", {"CUTCOM/ RIGHT", G123}, 0},
    {"feed: once per change; 0 and -1 write nothing; -2 is rapid",
     "1\n40 1 2 3 20\n1\n40 1 2 3 20\n1\n40 1 2 3 0\n1\n40 1 2 3 -1\n1\n40 1 2 3 -2\n1\n40 1 2 3 7.5\n",
     {"FEDRAT/ IPM,    20.000", G123, G123, G123, G123, "RAPID", G123, "FEDRAT/ IPM,     7.500", G123},
     0},
    {"coordinates of -10000 and 100000 give up a decimal, not a digit",
     "0\n40 -10000 100000 5\n1\n40 -99999.5 0 0 1234567.25\n",
     {"RAPID", "GOTO/-10000.0000,100000.0000,    5.00000", "FEDRAT/ IPM,1234567.25",
      "GOTO/-99999.5000,    0.00000,    0.00000"},
     0},
    {"a coordinate that shows as zero is written without a sign",
     "0\n40 -0.0000049 0.0000049 -0.000005\n",
     {"RAPID", "GOTO/    0.00000,    0.00000,   -0.00001"},
     0},
    {"rapid comes before the compensation and keeps the feed",
     "1\n40 1 2 3 20\n0\n41 4 5 6\n1\n41 1 2 3 20\n",
     {"FEDRAT/ IPM,    20.000", G123, "RAPID", "CUTCOM/ LEFT", "GOTO/    4.00000,    5.00000,    6.00000", G123},
     0},
    {"clockwise arc from (1,0) about the origin starts along -Y",
     "0\n40 1 0 0\n2\n0 40 0 -1 0 0 0 10\n",
     {"RAPID", "GOTO/    1.00000,    0.00000,    0.00000", "FEDRAT/ IPM,    10.000", "MODE/ XYPLAN", "AUTOPS",
      "INDIRV/  0.000000, -1.000000,  0.000000",
      "TLON,GOFWD/    (CIRCLE/     0.00000,     0.00000,     0.00000,$",
      "     1.00000),ON,(LINE/     0.00000,     0.00000,     0.00000,$",
      std::string(23, ' ') + "   0.00000,  -1.00000,   0.00000)"},
     0},
    {"counter-clockwise arc in the YZ plane code; plane 3 writes no mode",
     "0\n40 0 2 1\n3\n1 40 -2 0 0 0 1 0\n3\n3 40 0 -2 0 0 1 0\n",
     {"RAPID", "GOTO/    0.00000,    2.00000,    1.00000", "MODE/ YZPLAN", "AUTOPS",
      "INDIRV/ -1.000000,  0.000000,  0.000000",
      "TLON,GOFWD/    (CIRCLE/     0.00000,     0.00000,     1.00000,$",
      "     2.00000),ON,(LINE/     0.00000,     0.00000,     1.00000,$",
      std::string(23, ' ') + "  -2.00000,   0.00000,   1.00000)", "AUTOPS",
      "INDIRV/  0.000000, -1.000000,  0.000000",
      "TLON,GOFWD/    (CIRCLE/     0.00000,     0.00000,     1.00000,$",
      "     2.00000),ON,(LINE/     0.00000,     0.00000,     1.00000,$",
      std::string(23, ' ') + "   0.00000,  -2.00000,   1.00000)"},
     0},
    {"start 0.0005 off the circle passes",
     "0\n40 1.0005 0 0\n2\n0 40 0 -1 0 0 0 0\n",
     {"RAPID", "GOTO/    1.00050,    0.00000,    0.00000", "MODE/ XYPLAN", "AUTOPS",
      "INDIRV/  0.000000, -1.000500,  0.000000",
      "TLON,GOFWD/    (CIRCLE/     0.00000,     0.00000,     0.00000,$",
      "     1.00000),ON,(LINE/     0.00000,     0.00000,     0.00000,$",
      std::string(23, ' ') + "   0.00000,  -1.00000,   0.00000)"},
     0},
    {"start 0.002 outside the circle: the arc is dropped",
     "0\n40 1.002 0 0\n2\n0 41 0 -1 0 0 0 10\n",
     {"RAPID", "GOTO/    1.00200,    0.00000,    0.00000", "CUTCOM/ LEFT", "FEDRAT/ IPM,    10.000",
      "$$ERROR - Current position not at same radius from center as circle end point",
      "$$ End point radius   =     1.0000", "$$ Start point radius =     1.0020",
      "$$" + pad("0,41,0,-1,0,0,0,10", 72)},
     1},
    {"start 0.002 inside the circle: the arc is dropped",
     "0\n40 0.998 0 0\n2\n0 40 0 -1 0 0 0 0\n",
     {"RAPID", "GOTO/    0.99800,    0.00000,    0.00000",
      "$$ERROR - Current position not at same radius from center as circle end point",
      "$$ End point radius   =     1.0000", "$$ Start point radius =     0.9980", "$$" + pad("0,40,0,-1,0,0,0,0", 72)},
     1},
    {"an arc after a dropped arc starts where the tool was",
     "0\n40 1 0 0\n2\n0 40 0 2 0 0 0 0\n2\n0 40 0 -1 0 0 0 0\n",
     {"RAPID", "GOTO/    1.00000,    0.00000,    0.00000",
      "$$ERROR - Current position not at same radius from center as circle end point",
      "$$ End point radius   =     2.0000", "$$ Start point radius =     1.0000", "$$" + pad("0,40,0,2,0,0,0,0", 72),
      "MODE/ XYPLAN", "AUTOPS", "INDIRV/  0.000000, -1.000000,  0.000000",
      "TLON,GOFWD/    (CIRCLE/     0.00000,     0.00000,     0.00000,$",
      "     1.00000),ON,(LINE/     0.00000,     0.00000,     0.00000,$",
      std::string(23, ' ') + "   0.00000,  -1.00000,   0.00000)"},
     1},
    {"arc of radius zero is dropped",
     "0\n40 3 4 0\n2\n0 40 3 4 3 4 0 10\n",
     {"RAPID", "GOTO/    3.00000,    4.00000,    0.00000", "FEDRAT/ IPM,    10.000",
      "$$ERROR - ARC OF RADIUS ZERO, ARC DROPPED"},
     1},
    {"dwell: spindle counter-clockwise, clockwise, off",
     "4\n2 -1200\n4\n1 300\n4\n0.5 0\n",
     {"SPINDL/ RPM,   1200.0000 ,CCLW", "DELAY/      2.0000", "SPINDL/ RPM,    300.0000 ,CLW", "DELAY/      1.0000",
      "SPINDL/ OFF", "DELAY/      0.5000"},
     0},
    {"five-axis: MULTAX once; a move of zero length is dropped",
     "11\n1 2 3 1 2 3 10\n11\n1 2 3 1 2 4 10\n11\n4 2 3 4 5 7 -2\n",
     {"$$ERROR - FIVE-AXIS MOVE OF ZERO LENGTH, MOVE DROPPED", "MULTAX", "FEDRAT/ IPM,    10.000",
      "GOTO/    1.00000,    2.00000,    3.00000,    0.00000,    0.00000,    1.00000", "RAPID",
      "GOTO/    4.00000,    2.00000,    3.00000,    0.00000,    0.60000,    0.80000"},
     1},
};

// Retract and clearance are levels, measured from the hole's second point. For the hole with
// bottom -3, second point 1, retract 1.5 and clearance 4, this gives retract 1.5 - 1 = 0.5,
// clearance 4 - 1 = 3, depth 4 - 0.5 = 3.5, and a GOTO at 1 - 0.5 = 0.5. Bottom and second point
// in the same place leave no direction, hence the dropped holes. A DRILL line fills 72 columns
// exactly; the 14 of STEP do not fit, so a pecking cycle continues after a $.
const AptCase kDrill[] = {
    {"hole 1 below its second point: depth 0.9 from the retract level 0.1",
     "81\n0 5 6 -1 0 10 0 0 0 0 0.1 1 0 0 5 6 0\n80\n0\n",
     {"CYCLE/ DRILL ,DEPTH,  0.9000,CLEAR,  1.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    5.00000,    6.00000,   -0.10000", "CYCLE/ OFF"},
     0},
    {"pecking cycle on two lines; a further hole 3.5 deep, 3 clear, 0.5 retract states its own",
     "81\n1 0 0 -1 0 10 0 0.25 0 0 0.1 1 0 0 0 0 0\n100\n0 2 0 -3 1.5 4 0 0 2 0 1 0 0 1\n",
     {"CYCLE/ DEEP  ,DEPTH,  0.9000,CLEAR,  1.0000,IPM, 10.0000,STEP,  0.2500,$", "RTRCTO,  0.1000",
      "GOTO/    0.00000,    0.00000,   -0.10000",
      "CYCLE/ DEEP  ,DEPTH,  3.5000,CLEAR,  3.0000,IPM, 10.0000,STEP,  0.2500,$", "RTRCTO,  0.5000",
      "GOTO/    2.00000,    0.00000,    0.50000"},
     0},
    {"further holes: the same levels drill with the cycle in force, another depth, clearance or "
     "retract states its own, one after CYCLE/ OFF is a point",
     "81\n0 0 0 -1 0 10 0 0 0 0 0.1 1 0 0 0 0 0\n"
     "100\n0 2 0 -1 0.1 1 0 0 2 0 0 0 0 0\n"    // as the first: 0.9 deep
     "100\n0 4 0 -2 0.1 1 0 0 4 0 0 0 0 0\n"    // 1.9 deep
     "100\n0 6 0 -2 0.1 2 0 0 6 0 0 0 0 0\n"    // clearance 2
     "100\n0 8 0 -2 0.2 2 0 0 8 0 0 0 0 0\n"    // retract 0.2: 1.8 deep
     "100\n0 9 0 -2 0.2 2 0 0 9 0 0 0 0 0\n"    // as the one before
     "80\n0\n"
     "100\n0 1 1 -3 0.2 2 0 0 1 1 0 0 0 0\n",
     {"CYCLE/ DRILL ,DEPTH,  0.9000,CLEAR,  1.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    0.00000,    0.00000,   -0.10000", "GOTO/    2.00000,    0.00000,   -0.10000",
      "CYCLE/ DRILL ,DEPTH,  1.9000,CLEAR,  1.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    4.00000,    0.00000,   -0.10000",
      "CYCLE/ DRILL ,DEPTH,  1.9000,CLEAR,  2.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    6.00000,    0.00000,   -0.10000",
      "CYCLE/ DRILL ,DEPTH,  1.8000,CLEAR,  2.0000,IPM, 10.0000,RTRCTO,  0.2000",
      "GOTO/    8.00000,    0.00000,   -0.20000", "GOTO/    9.00000,    0.00000,   -0.20000", "CYCLE/ OFF",
      "GOTO/    1.00000,    1.00000,   -0.20000"},
     0},
    {"tap on one line; an unknown type keeps the last cycle",
     "81\n3 0 0 -1 0 10 0 0 0 0 0.1 1 0 0 0 0 0\n81\n4 0 0 -1 0 10 0 0 0 0 0.1 1 0 0 0 0 0\n"
     "81\n9 0 0 -1 0 10 0 0 0 0 0.1 1 0 0 0 0 0\n",
     {"CYCLE/ TAP   ,DEPTH,  0.9000,CLEAR,  1.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    0.00000,    0.00000,   -0.10000",
      "CYCLE/ CBORE ,DEPTH,  0.9000,CLEAR,  1.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    0.00000,    0.00000,   -0.10000",
      "CYCLE/ CBORE ,DEPTH,  0.9000,CLEAR,  1.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    0.00000,    0.00000,   -0.10000"},
     0},
    {"first drilling record of an unknown type is dropped",
     "81\n8 0 0 -1 0 10 0 0 0 0 0.1 1 0 0 0 0 0\n",
     {"$$ERROR - DRILL CYCLE TYPE NOT KNOWN, HOLE DROPPED"},
     1},
    {"hole without drilling axis is dropped",
     "81\n0 5 6 -1 0 10 0 0 0 0 0.1 1 0 0 5 6 -1\n100\n0 2 0 -3 1.5 4 0 0 2 0 -3 0 0 1\n",
     {"$$ERROR - HOLE WITHOUT DRILLING AXIS, HOLE DROPPED", "$$ERROR - HOLE WITHOUT DRILLING AXIS, HOLE DROPPED"},
     1},
    {"records 82 and 83 write nothing", "82\n1 2 3\n83\n4 5 6\n", {}, 0},
    {"a feed of 1200 and a depth of 1000 give up a decimal, not a digit",
     "81\n0 0 0 -1000.1 0 1200 0 0 0 0 0.1 1 0 0 0 0 0\n",
     {"CYCLE/ DRILL ,DEPTH,1000.000,CLEAR,  1.0000,IPM,1200.000,RTRCTO,  0.1000",
      "GOTO/    0.00000,    0.00000,   -0.10000"},
     0},
    {"a depth no field holds drops the whole record, both lines of its cycle and its hole; the next "
     "record finds no cycle from it",
     "81\n1 0 0 -123456789 0 10 0 0.5 0 0 0.1 1 0 0 0 0 0\n80\n\n"
     "81\n8 0 0 -1 0 10 0 0 0 0 0.1 1 0 0 0 0 0\n",
     {"$$ERROR - NUMBER TOO WIDE FOR ITS APT FIELD, RECORD DROPPED: 123456789.", "CYCLE/ OFF",
      "$$ERROR - DRILL CYCLE TYPE NOT KNOWN, HOLE DROPPED"},
     1},
};

// The tool number is compared with its fraction but stored without it. After 3.7 is loaded as 3,
// another 3.7 differs and loads again, while the 3 that follows is equal and writes nothing. The
// number field is five columns wide: "9999." fits, 10000 gives up its point and 100000 cannot be
// written, which drops the LOAD line together with the spindle and move lines of that record. A
// sign on the spindle speed selects CCLW, and speed 0 gives SPINDL/ OFF.
const AptCase kTools[] = {
    {"a change to the tool loaded writes nothing (tool 0 before any load)",
     "1002\n0 0 0 0 0 0 0 0 0 0 0 0 0\n1000\n0 0 0 0 0 0 0 0 0 0 0 0 0\n", {}, 0},
    {"manual load: tool 3.7 is written as 4, loaded as 3, so it loads again",
     "1000\n0 0 0 3.7 0 1 0 0 0 4 1 2 3\n1000\n0 0 0 3.7 0 1 0 0 0 0 1 2 3\n1000\n0 0 0 3 0 1 0 0 0 0 1 2 3\n",
     {"LOAD/ TOOL,   4.,ADJUST,   1.,MANUAL", "SPINDL/ OFF", "RAPID",
      "GOTO/    1.00000,    2.00000,    3.00000,    0.00000,    0.00000,    1.00000",
      "LOAD/ TOOL,   4.,ADJUST,   1.,MANUAL", "SPINDL/ OFF", "RAPID",
      "GOTO/    1.00000,    2.00000,    3.00000,    0.00000,    0.00000,    1.00000"},
     0},
    {"tool change: cutter, spindle counter-clockwise, coolant",
     "1002\n0 0 0 5 0 5 0 -1200 0 3 1 2 3\n1002\n0 0 0 6 0 6 0 800 0 1 1 2 3\n",
     {"CUTTER/   0.0000, 0.0", "TPRINT/" + std::string(68, ' '), "LOAD/ TOOL,   5.,LENGTH,  0.0000,ADJUST,   5.",
      "SPINDL/ RPM,   1200. ,CCLW", "RAPID", G123, "COOLNT/ THRU", "CUTTER/   0.0000, 0.0",
      "TPRINT/" + std::string(68, ' '), "LOAD/ TOOL,   6.,LENGTH,  0.0000,ADJUST,   6.", "SPINDL/ RPM,    800. ,CLW",
      "RAPID", G123, "COOLNT/ FLOOD"},
     0},
    {"tool 9999 fits its field, 10000 without its point, 100000 not at all: that record is dropped",
     "1000\n0 0 0 9999 0 1 0 0 0 0 0 0 0\n1000\n0 0 0 10000 0 1 0 0 0 0 0 0 0\n"
     "1000\n0 0 0 100000 0 1 0 0 0 0 0 0 0\n",
     {"LOAD/ TOOL,9999.,ADJUST,   1.,MANUAL", "SPINDL/ OFF", "RAPID",
      "GOTO/    0.00000,    0.00000,    0.00000,    0.00000,    0.00000,    1.00000",
      "LOAD/ TOOL,10000,ADJUST,   1.,MANUAL", "SPINDL/ OFF", "RAPID",
      "GOTO/    0.00000,    0.00000,    0.00000,    0.00000,    0.00000,    1.00000",
      "$$ERROR - NUMBER TOO WIDE FOR ITS APT FIELD, RECORD DROPPED: 100000.000"},
     1},
    {"work offset (10,20,0) carries a tool change to (1,2,3) to (11,22,3)",
     "1027\n1 0 0 0 1 0 0 0 1 10 20 0\n1000\n0 0 0 1 0 1 0 0 0 0 1 2 3\n",
     {"$$ WORK COORDINATE SYSTEM / MATRIX", "$$           1.00000     0.00000     0.00000    10.00000",
      "$$           0.00000     1.00000     0.00000    20.00000", "$$           0.00000     0.00000     1.00000     0.00000",
      "LOAD/ TOOL,   1.,ADJUST,   1.,MANUAL", "SPINDL/ OFF", "RAPID",
      "GOTO/   11.00000,   22.00000,    3.00000,    0.00000,    0.00000,    1.00000"},
     0},
    {"a tool-plane view without a work record changes nothing",
     "1014\n0 1 0 -1 0 0 0 0 1\n1000\n0 0 0 1 0 1 0 0 0 0 1 2 3\n",
     {"$$ TOOL PLANE VIEW / MATRIX", "$$           0.00000    -1.00000     0.00000",
      "$$           1.00000     0.00000     0.00000", "$$           0.00000     0.00000     1.00000",
      "LOAD/ TOOL,   1.,ADJUST,   1.,MANUAL", "SPINDL/ OFF", "RAPID",
      "GOTO/    1.00000,    2.00000,    3.00000,    0.00000,    0.00000,    1.00000"},
     0},
    {"cutter diameter and tool-plane origin",
     "1013\n1 12.5 0 0 0 -1 2 3.5\n1002\n0 0 0 1 0 1 0 0 0 0 0 0 0\n",
     {"$$ TOOL PLANE ORIGIN /", "$$    -1.00000,     2.00000,     3.50000", "CUTTER/  12.5000, 0.0",
      "TPRINT/" + std::string(68, ' '), "LOAD/ TOOL,   1.,LENGTH,  0.0000,ADJUST,   1.", "SPINDL/ OFF", "RAPID",
      "GOTO/    0.00000,    0.00000,    0.00000"},
     0},
};

// Text records keep leading blanks and lose trailing ones. Columns count from the start of the APT
// line: TPRINT/ takes 7, so 64 letters put the $ in column 72. The GOTO/ line of the same case
// keeps its $, as it is not a text statement. In the number cases two blanks in a row enclose an
// empty value, reported as "P3 = .", and a value that is too large is shown cut to 16 characters.
const AptCase kTexts[] = {
    {"text records", "1005\nPPRINT A, B\n1006\n\n1007\n   INSERT/X  \n1052\nOPSTOP\n1008\nCHECK\n1008\n\n1051\n note\n1053\n\n",
     {"PPRINT A, B", "", "   INSERT/X", "OPSTOP", "DISPLY/CHECK", "DISPLY/", "$$ note", "$$"},
     0},
    {"TPRINT text: commas become blanks, cut to 68 columns",
     "20001\nT1,ROUGH, " + std::string(70, 'X') + "\n1002\n0 0 0 1 0 1 0 0 0 0 0 0 0\n",
     {"CUTTER/   0.0000, 0.0", "TPRINT/T1 ROUGH  " + std::string(58, 'X'),
      "LOAD/ TOOL,   1.,LENGTH,  0.0000,ADJUST,   1.", "SPINDL/ OFF", "RAPID", "GOTO/    0.00000,    0.00000,    0.00000"},
     0},
    {"a $ in column 72 of a text statement would join the next line: written as a blank",
     "20001\n" + std::string(64, 'T') + "$\n1002\n0 0 0 1 0 1 0 0 0 0 0 0 0\n1008\n" + std::string(64, 'D') +
         "$X\n1005\nPPRINT" + std::string(65, 'P') + "$\n1005\nGOTO/1" + std::string(65, ' ') + "$\n",
     {"CUTTER/   0.0000, 0.0", "TPRINT/" + std::string(64, 'T') + "    ", "LOAD/ TOOL,   1.,LENGTH,  0.0000,ADJUST,   1.",
      "SPINDL/ OFF", "RAPID", "GOTO/    0.00000,    0.00000,    0.00000", "DISPLY/" + std::string(64, 'D') + " X",
      "PPRINT" + std::string(65, 'P') + " ", "GOTO/1" + std::string(65, ' ') + "$"},
     1},
    {"records read and passed over",
     "1004\n1 2\n1011\n1 2 3\n1012\n0\n1016\n0\n1017\n0\n1025\n0\n1028\n0\n1029\n0\n20002\nx\n20003\nx\n20004\nx\n"
     "20005\nx\n20006\nx\n20007\nx\n20008\nx\n20016\nx\n",
     {},
     0},
    {"a value that is not a number drops the record",
     "1\n40 1 2 X 10\n1\n40 1 2 3-4 10\n0\n40 1 2\n0\n40 1  2 3\n",
     {"$$ERROR - VALUE IS NOT A NUMBER: P4 = X", "$$ERROR - VALUE IS NOT A NUMBER: P4 = 3-4.",
      "$$ERROR - VALUE MISSING ON THE PARAMETER LINE: P4", "$$ERROR - VALUE IS NOT A NUMBER: P3 = ."},
     1},
    {"a number longer than ten characters is read whole; 1E9 or more is no number",
     "0\n40 0000000001.5 2.000000000000 -0000000000003\n0\n40 1 2 -100000000000000000000\n",
     {"RAPID", "GOTO/    1.50000,    2.00000,   -3.00000", "$$ERROR - VALUE IS NOT A NUMBER: P4 = -100000000000000"},
     1},
    {"a line with more words than the record holds is reported and used",
     "1\n40 1 2 3 10 $\n" + [] {
       // Builds three continuation lines of 40 zeros each. With the 5 words before them that makes
       // 125, past the limit of 100. The first two end in $ so that the record goes on; the last
       // has none and closes it. The first five words still give the feed and the move.
       std::string more;
       for (int l = 0; l < 3; ++l) {
         for (int i = 0; i < 40; ++i) more += "0 ";
         more += l < 2 ? "$\n" : "\n";
       }
       return more;
     }(),
     {"$$ERROR - MORE THAN 100 WORDS ON ONE NCI LINE, THE REST IS DROPPED", "FEDRAT/ IPM,    10.000", G123},
     1},
};

// Tool planes: a view whose Z runs along -Y (X stays X, Y goes to +Z) with
// the work offset (100, 0, 20), so that a point (x, y, z) of the plane is
// (x + 100, -z, y + 20) of the part; and a view turned a quarter about Z
// with the offset (10, 20, 0): (x, y, z) is (10 - y, 20 + x, z).
const std::string kFront = "1014\n1 0 0 0 0 1 0 -1 0\n1027\n1 0 0 0 1 0 0 0 1 100 0 20\n";
// The comment lines the two records of kFront write before any motion. Record 1014 lists the axes
// of the plane one after the other, and the matrix shows them as columns: the third triple (0, -1,
// 0) stands in the last column, read from top to bottom. The work offset (100, 0, 20) is the
// fourth column of the second matrix.
const std::vector<std::string> kFrontComment = {
    "$$ TOOL PLANE VIEW / MATRIX", "$$           1.00000     0.00000     0.00000",
    "$$           0.00000     0.00000    -1.00000", "$$           0.00000     1.00000     0.00000",
    "$$ WORK COORDINATE SYSTEM / MATRIX", "$$           1.00000     0.00000     0.00000   100.00000",
    "$$           0.00000     1.00000     0.00000     0.00000", "$$           0.00000     0.00000     1.00000    20.00000"};
// Here the plane's X axis is (0, 1, 0) and its Y axis (-1, 0, 0), so the point (1, 0, 0) comes out
// at (10, 21, 0).
const std::string kTurned = "1014\n0 1 0 -1 0 0 0 0 1\n1027\n1 0 0 0 1 0 0 0 1 10 20 0\n";
// The matching comment lines. The view is again written with the axes as columns, which moves the
// -1 of the input's second triple to the first row.
const std::vector<std::string> kTurnedComment = {
    "$$ TOOL PLANE VIEW / MATRIX", "$$           0.00000    -1.00000     0.00000",
    "$$           1.00000     0.00000     0.00000", "$$           0.00000     0.00000     1.00000",
    "$$ WORK COORDINATE SYSTEM / MATRIX", "$$           1.00000     0.00000     0.00000    10.00000",
    "$$           0.00000     1.00000     0.00000    20.00000", "$$           0.00000     0.00000     1.00000     0.00000"};
// The tilted circle about the plane axis (0, -1, 0) through the centre
// (100, 0, 30), radius 5, starting along d, ending at e.
std::vector<std::string> frontArc(const std::string& d, const std::string& e) {
  // Only the start direction and the end point vary; centre, radius and axis are fixed, so both
  // arcs that use this must be centred at (0, 10, 0) of the plane, which is (100, 0, 30) of the
  // part. d and e are pasted in unchanged and must bring their own field padding: three fields of
  // 10 columns for d, three of 11 for e.
  return {"PSIS/(PLANE/(POINT/   100.00000,     0.00000,    30.00000),PERPTO,$",
          "           (VECTOR/    0.000000,   -1.000000,    0.000000))",
          "INDIRV/" + d,
          "TLON, GOFWD / (CYLNDR/  100.00000,    0.00000,   30.00000,  $",
          "             0.000000,  -1.000000,   0.000000,    5.00000), $",
          "     ON, (PLANE/PERPTO,$",
          "        (PLANE/(POINT/  100.00000,    0.00000,   30.00000), $",
          "      PERPTO, (VECTOR/   0.000000,  -1.000000,   0.000000)),$",
          "               (POINT/  100.00000,    0.00000,   30.00000), $",
          "               (POINT/" + e + "))"};
}
// Joins lists of lines in the order given, so that a case can put the comment lines of its plane
// in front of its own lines and frontArc in between.
template <class... V>
std::vector<std::string> cat(const V&... parts) {
  // The fold below appends one argument after the other, from left to right; without arguments the
  // list stays empty.
  std::vector<std::string> all;
  (all.insert(all.end(), parts.begin(), parts.end()), ...);
  return all;
}

// A move states its tool axis when it differs from the axis stated last: in the first case the
// line to (5,0,0) after the five-axis move gives 0,0,1 and the one to (6,0,0) does not. Directions
// turn with the view but take no offset. In the tilted plane an arc from (5,10) about (0,10)
// starts along the plane's +Y, which is (0,0,1) of the part, and ends at (0,15,0), which is
// (100,0,35). In the third case the arc's plane axis is opposite to the tool axis before it, so
// the tip is written again with the new axis.
const AptCase kFrames[] = {
    {"after a five-axis move the next line, hole and tool change state their axis",
     "11\n0 0 0 1 0 1 10\n1\n40 5 0 0 10\n1\n40 6 0 0 10\n11\n0 0 0 0 1 1 10\n"
     "81\n0 5 6 -1 0 10 0 0 0 0 0.1 1 0 0 5 6 0\n100\n0 2 0 -3 1.5 4 0 0 2 0 1 0 0 1\n80\n0\n"
     "11\n0 0 0 1 0 1 10\n1002\n0 0 0 5 0 5 0 0 0 0 1 2 3\n",
     {"MULTAX", "FEDRAT/ IPM,    10.000",
      "GOTO/    0.00000,    0.00000,    0.00000,    0.70711,    0.00000,    0.70711",
      "GOTO/    5.00000,    0.00000,    0.00000,    0.00000,    0.00000,    1.00000",
      "GOTO/    6.00000,    0.00000,    0.00000",
      "GOTO/    0.00000,    0.00000,    0.00000,    0.00000,    0.70711,    0.70711",
      "CYCLE/ DRILL ,DEPTH,  0.9000,CLEAR,  1.0000,IPM, 10.0000,RTRCTO,  0.1000",
      "GOTO/    5.00000,    6.00000,   -0.10000,    0.00000,    0.00000,    1.00000",
      "CYCLE/ DRILL ,DEPTH,  3.5000,CLEAR,  3.0000,IPM, 10.0000,RTRCTO,  0.5000",
      "GOTO/    2.00000,    0.00000,    0.50000", "CYCLE/ OFF",
      "GOTO/    0.00000,    0.00000,    0.00000,    0.70711,    0.00000,    0.70711", "CUTTER/   0.0000, 0.0",
      "TPRINT/" + std::string(68, ' '), "LOAD/ TOOL,   5.,LENGTH,  0.0000,ADJUST,   5.", "SPINDL/ OFF", "RAPID",
      "GOTO/    1.00000,    2.00000,    3.00000,    0.00000,    0.00000,    1.00000"},
     0},
    {"a tilted plane: tool change, moves, arc and holes in the part's coordinates",
     kFront + "1002\n0 0 0 2 0 2 0 0 0 0 0 10 50\n0\n40 0 10 5\n1\n40 0 10 0 10\n1\n40 5 10 0 10\n"
              "3\n0 40 0 15 0 10 0 10\n81\n0 10 5 -8 0 6 0 0 0 0 1 3 0 0 10 5 0\n"
              "100\n0 20 5 -8 1 3 0 0 20 5 0 0 0 0\n80\n0\n",
     cat(kFrontComment,
         std::vector<std::string>{"CUTTER/   0.0000, 0.0", "TPRINT/" + std::string(68, ' '),
                                  "LOAD/ TOOL,   2.,LENGTH,  0.0000,ADJUST,   2.", "SPINDL/ OFF", "RAPID",
                                  "GOTO/  100.00000,  -50.00000,   30.00000,    0.00000,   -1.00000,    0.00000",
                                  "RAPID", "GOTO/  100.00000,   -5.00000,   30.00000", "FEDRAT/ IPM,    10.000",
                                  "GOTO/  100.00000,    0.00000,   30.00000", "GOTO/  105.00000,    0.00000,   30.00000"},
         frontArc("  0.000000,  0.000000,  1.000000", "  100.00000,    0.00000,   35.00000"),
         std::vector<std::string>{"CYCLE/ DRILL ,DEPTH,  7.0000,CLEAR,  3.0000,IPM,  6.0000,RTRCTO,  1.0000",
                                  "GOTO/  110.00000,    1.00000,   25.00000",
                                  "GOTO/  120.00000,    1.00000,   25.00000,    0.00000,   -1.00000,    0.00000",
                                  "CYCLE/ OFF"}),
     0},
    {"a five-axis move in a tilted plane, then an arc from its tip about the plane axis",
     kFront + "11\n0 15 0 0 15 -1 20\n3\n0 40 5 10 0 10 0 20\n",
     cat(kFrontComment,
         std::vector<std::string>{"MULTAX", "FEDRAT/ IPM,    20.000",
                                  "GOTO/  100.00000,    0.00000,   35.00000,    0.00000,    1.00000,    0.00000",
                                  "GOTO/  100.00000,    0.00000,   35.00000,    0.00000,   -1.00000,    0.00000"},
         frontArc(" -1.000000,  0.000000,  0.000000", "  105.00000,    0.00000,   30.00000")),
     0},
    {"a plane turned about Z: the flat arc's centre, end and direction turn with the moves",
     kTurned + "0\n40 1 0 0\n2\n0 40 0 -1 0 0 0 10\n1\n40 0 -1 0 10\n",
     cat(kTurnedComment,
         std::vector<std::string>{"RAPID", "GOTO/   10.00000,   21.00000,    0.00000", "FEDRAT/ IPM,    10.000",
                                  "MODE/ XYPLAN", "AUTOPS", "INDIRV/  1.000000,  0.000000,  0.000000",
                                  "TLON,GOFWD/    (CIRCLE/    10.00000,    20.00000,     0.00000,$",
                                  "     1.00000),ON,(LINE/    10.00000,    20.00000,     0.00000,$",
                                  std::string(23, ' ') + "  11.00000,  20.00000,   0.00000)",
                                  "GOTO/   11.00000,   20.00000,    0.00000"}),
     0},
};

// Runs the rows of one table independently. A row that fails does not keep the later ones from
// running, because the checks here do not leave the function.
void runCases(const AptCase* cases, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const AptCase& c = cases[i];
    // The end record has to follow the case's text: without it the run would end as a broken file,
    // with a fatal status and no END or FINI.
    const Result r = convert(c.nci + kEnd);
    // A copy, because the table is const and the two closing lines are added per run.
    std::vector<std::string> want = c.apt;
    want.push_back("END");
    want.push_back("FINI");
    // The whole APT text is compared, so an additional line fails a case just as a missing one
    // does.
    test::expectSameText(join(want), r.apt, c.name);
    EXPECT_EQ(r.rc, c.rc) << c.name;
  }
}

// One test per table. The count comes from the array itself, so a new row is picked up without any
// other change.
TEST(Records, Motion) { runCases(kMotion, std::size(kMotion)); }
TEST(Records, Drilling) { runCases(kDrill, std::size(kDrill)); }
TEST(Records, Tools) { runCases(kTools, std::size(kTools)); }
TEST(Records, TextsAndValues) { runCases(kTexts, std::size(kTexts)); }
TEST(Records, ToolPlanesAndToolAxis) { runCases(kFrames, std::size(kFrames)); }

}  // namespace
}  // namespace zem::cnv

namespace zem::cnv {
namespace {

// ---------------------------------------------------------------- program start

const std::string k1001 = "1001\n1234 10 5 3 0 2 0 2500 0 1 0 0 50 1 2 100\n";
// The last three values of k1001, 1 2 100, written as a FROM point.
const std::string kFromLine = "FROM/    1.00000,    2.00000,  100.00000";
// The second and third values of k1001: first sequence number 10, step 5.
const std::string kSeqLine = "SEQNO/       10.,INCR,       5.";
// The lines of the first tool load, taken from k1001: tool 3, adjust 2, spindle 2500 and the point
// (0, 0, 50). LENGTH is zero because these runs do not prompt; the prompt test spells out its own
// lines with the length it answers.
const std::string kFirstLoad[] = {"CUTTER/   0.0000, 0.0", "TPRINT/" + std::string(68, ' '),
                                  "LOAD/ TOOL,   3.,LENGTH,  0.0000,ADJUST,   2.", "SPINDL/ RPM,   2500. ,CLW",
                                  "RAPID", "GOTO/    0.00000,    0.00000,   50.00000"};

// Builds the full APT text of a run made of a program start and an end record. What depends on the
// settings comes in through the arguments: the first two lines, and the middle part between
// MULTAX/ ON and the first load.
std::vector<std::string> startLines(const std::string& partno, const std::string& machin,
                                    const std::vector<std::string>& middle) {
  // The order is part of the check: the header lines come first, then the middle, then the load.
  std::vector<std::string> v = {partno, machin, "MULTAX/ ON"};
  v.insert(v.end(), middle.begin(), middle.end());
  v.insert(v.end(), std::begin(kFirstLoad), std::end(kFirstLoad));
  v.push_back("END");
  v.push_back("FINI");
  return v;
}

// Records 1050 and 1020 come before 1001, which uses their texts. From D:\NC\JOB7.NCI only the
// part after the last backslash is kept. The material is what follows the thirteenth comma, with
// its own commas as blanks: "STEEL,4140" becomes "STEEL 4140". The machine and unit settings stay
// blank, which shows as six blanks in each field.
TEST(Records, ProgramStartDefaults) {
  // Blank settings: the program number as the program ID, the NCI file
  // name as PARTNO text, the NCI numbers for SEQNO and FROM.
  const Result r = convert("1050\nD:\\NC\\JOB7.NCI\n1020\na,b,c,d,e,f,g,h,i,j,k,l,m,STEEL,4140\n" + k1001 + kEnd);
  test::expectSameText(join(startLines("PARTNO 1234. " + pad("JOB7.NCI", 68), "MACHIN/       ,UNITS,      ,OUT,      ",
                                       {"$$ MATERIAL: " + pad("STEEL 4140", 68), kSeqLine, kFromLine})),
                       r.apt, "defaults");
  // The two newlines in front come from the program start; a run without record 1001 prints the
  // closing line alone.
  EXPECT_EQ(r.con, "\n\n  SUCCESSFUL TERMINATION OF CONVERSION\n");
  EXPECT_EQ(r.rc, 0);
}

// Checks that settings take the place of the values from the NCI file, and that N turns a
// statement off. There is no record 1020 here, so the material line is written with a blank text.
TEST(Records, ProgramStartSettings) {
  struct Case {
    const char* name;
    // Blank in both rows, so the program ID is still the number from the NCI file, written as
    // "1234." in a field of six.
    const char* progId;
    const char* seqno;
    const char* home;
    // Written in front of the material line when it starts in column one. A leading blank
    // suppresses it, as the first row shows.
    const char* aptLine;
    std::vector<std::string> middle;  // between MULTAX/ ON and the first load
  };
  // The whole word NONE and a single small n both suppress their statement. The second row's texts
  // are filled to 68 columns after the keyword and one blank.
  const Case cases[] = {
      {"N suppresses SEQNO and FROM, a line with a leading blank is not written", "", "NONE", "n", " OPSTOP",
       {"$$ MATERIAL: " + std::string(68, ' ')}},
      {"texts are written as given", "", "100,INCR,10", "0,0,4", "OPSTOP",
       {pad("OPSTOP", 68), "$$ MATERIAL: " + std::string(68, ' '), "SEQNO/ " + pad("100,INCR,10", 68),
        "FROM/ " + pad("0,0,4", 68)}},
  };
  for (const Case& c : cases) {
    // Made anew for each row, so that a setting of one row cannot carry over to the next.
    CNVCFG cfg;
    cfg.progId.set(c.progId);
    cfg.partno.set("BRACKET");
    cfg.machine.set("HALVET");
    cfg.unitsIn.set("MM");
    cfg.unitsOut.set("MM");
    cfg.seqno.set(c.seqno);
    cfg.home.set(c.home);
    cfg.aptLine.set(c.aptLine);
    const Result r = convert(k1001 + kEnd, cfg);
    test::expectSameText(join(startLines("PARTNO 1234. " + pad("BRACKET", 68), "MACHIN/ HALVET,UNITS,MM    ,OUT,MM    ",
                                         c.middle)),
                         r.apt, c.name);
  }
}

// Checks how the two stored texts are cut out of their raw lines. The material starts after the
// thirteenth comma, and a line with fewer commas gives a blank text. In the third row "A,B,,C"
// becomes "A B  C": a comma turns into exactly one blank, so two in a row leave two. File names
// are cut after the last slash or backslash, and a path that ends in one leaves nothing.
TEST(Records, MaterialAndFileNameTexts) {
  struct Case {
    const char* raw1020;
    const char* raw1050;
    // The expected texts without their filling; the comparison pads them to 68 columns.
    std::string material, partno;
  };
  const Case cases[] = {
      {"1,2,3,4,5,6,7,8,9,10,11,12,13", "PLATE.NCI", "", "PLATE.NCI"},  // 13th comma is the last character
      {"1,2,3,4,5,6,7,8,9,10,11,12 BRASS", "C:/NC/PLATE.NCI", "", "PLATE.NCI"},  // 12 commas
      {",,,,,,,,,,,,,A,B,,C", "\\\\SERVER\\SHARE\\", "A B  C", ""},
  };
  for (const Case& c : cases) {
    const Result r = convert(std::string("1020\n") + c.raw1020 + "\n1050\n" + c.raw1050 + "\n" + k1001 + kEnd);
    const std::vector<std::string> apt = test::lines(r.apt);
    // Stops the test here when the output is too short, since the lines below read elements 0 and
    // 3 without a bounds check.
    ASSERT_GE(apt.size(), 4u);
    EXPECT_EQ(apt[0], "PARTNO 1234. " + pad(c.partno, 68)) << c.raw1050;
    // The material is the fourth line, after PARTNO, MACHIN and MULTAX/ ON, because no APT line is
    // set.
    EXPECT_EQ(apt[3], "$$ MATERIAL: " + pad(c.material, 68)) << c.raw1020;
  }
}

// The program ID field holds six characters. "P12345678" loses its last three and fills the field,
// so TEXT follows with no blank between; a shorter ID such as "1234." leaves one.
TEST(Records, ProgramIdOfSixCharactersMeetsThePartnoText) {
  CNVCFG cfg;
  cfg.progId.set("P12345678");
  cfg.partno.set("TEXT");
  const Result r = convert(k1001 + kEnd, cfg);
  EXPECT_EQ(test::lines(r.apt)[0], "PARTNO P12345" + pad("TEXT", 68));
}

// ---------------------------------------------------------------- prompt mode

TEST(Records, ProgramStartInPromptMode) {
  // Takes the run through its prompts from program start to return home. The answers are used
  // strictly in order, so an added or removed prompt shifts the ones after it. The list ends with
  // "Y": the closing wait finds no answer left, and the run still succeeds.
  CNVCFG cfg;
  cfg.prompt = true;
  // Answers: program ID, PARTNO text (blank), machine, units, an APT line,
  // SEQNO (blank), FROM (NONE), two blank tool lengths and one, return home.
  const Result r = convert("1050\nJOB7.NCI\n" + k1001 + kEnd,
                           cfg, {"O77", "", "TOVRIC", "MM", "MM", "RAPID", "", "NONE", "", "", "12.5", "Y"});
  // Typed answers are not part of the console text, so prompts without a newline of their own
  // stand one after the other on a line. The tool length prompt appears once although two blank
  // answers come before 12.5.
  const std::string want_con =
      "\n MasterCAM Program ID = 1234.           \n"
      " Enter or Enter Numeric Program ID: \n"
      " MasterCAM PARTNO TEXT = " + pad("JOB7.NCI", 68) + "\n"
      " Enter or Enter PARTNO Text: \n"
      " Enter CONFIGURATION File Name:  Enter Program Units (INCHES/MM):  Enter Output Units (INCHES/MM): \n"
      " Enter or Insert an APT Syntax\n"
      " SEQNO/       10.,INCR,       5.\n"
      " Enter , Enter NONE or Enter SEQNO/ \n"
      " FROM/    1.00000,    2.00000,  100.00000\n"
      " Enter , Enter NONE or Enter FROM/ \n"
      " Enter tool 3.               SET LENGTH: \n"
      " Return tool to Home position (Y/N):  SUCCESSFUL TERMINATION OF CONVERSION\n"
      " ENTER TO CLOSE WINDOW\n";
  // Compared before the APT text, because a shifted answer shows most directly in the order of the
  // prompts.
  test::expectSameText(want_con, r.con, "console");
  // How the answers show here: O77 replaces the number 1234, a blank PARTNO answer keeps the file
  // name, a blank SEQNO answer keeps the NCI values, and NONE leaves out the FROM line. RAPID is
  // the inserted APT line, filled to 68 columns, not the motion word further down.
  std::vector<std::string> want = {"PARTNO O77   " + pad("JOB7.NCI", 68), "MACHIN/ TOVRIC,UNITS,MM    ,OUT,MM    ",
                                   "MULTAX/ ON", pad("RAPID", 68), "$$ MATERIAL: " + std::string(68, ' '),
                                   kSeqLine, "CUTTER/   0.0000, 0.0", "TPRINT/" + std::string(68, ' '),
                                   "LOAD/ TOOL,   3.,LENGTH, 12.5000,ADJUST,   2.", "SPINDL/ RPM,   2500. ,CLW",
                                   "RAPID", "GOTO/    0.00000,    0.00000,   50.00000",
                                   // return home: the tool-change move to (0, 0, 0)
                                   "RAPID", "GOTO/    0.00000,    0.00000,    0.00000", "END", "FINI"};
  test::expectSameText(join(want), r.apt, "apt");
  EXPECT_EQ(r.rc, 0);
}

// The tool length has to be a number before the load is written. The prompt is repeated only after
// a word that is no number, not after a blank answer.
TEST(Records, ToolLengthPrompt) {
  CNVCFG cfg;
  cfg.prompt = true;
  // There is no program start, so the tool length is the first thing asked and the answers need no
  // lead-in.
  const std::string nci = "1002\n0 0 0 7 0 7 0 0 0 0 0 0 0\n" + kEnd;
  // Blank answers are passed over, a word that is no number asks again.
  Result r = convert(nci, cfg, {"", "  ", "ten", "1.5E1", "N", ""});
  // 1.5E1 is accepted as a number with an exponent and written as 15.0000. The two answers after
  // it serve the return-home question and the closing wait.
  EXPECT_NE(r.apt.find("LOAD/ TOOL,   7.,LENGTH, 15.0000,ADJUST,   7."), std::string::npos) << r.apt;
  // The text must stand at position 0, not just somewhere. This shows that the two blank answers
  // before "ten" caused neither a second prompt nor a message.
  EXPECT_EQ(r.con.find(" Enter tool 7.               SET LENGTH:  TOOL LENGTH MUST BE A NUMBER\n"
                       " Enter tool 7.               SET LENGTH: \n"),
            0u)
      << r.con;
  EXPECT_EQ(r.rc, 0);
  // The console closes before a number came: the run stops.
  r = convert(nci, cfg, {""});
  EXPECT_EQ(r.rc, kExitFatal);
  EXPECT_NE(r.con.find("ERROR *** CONSOLE INPUT ENDED WITHOUT A TOOL LENGTH"), std::string::npos) << r.con;
  // The length is asked for before the LOAD line is written, so a run that stops at the prompt
  // leaves no load with an unknown length in the APT text.
  EXPECT_EQ(r.apt.find("LOAD/"), std::string::npos);
}

// A capital Y at the start of the answer sends the tool home. A small y, N and a blank answer all
// go straight to END.
TEST(Records, ReturnHomeAnswer) {
  struct Case {
    const char* answer;
    bool home;
  };
  const Case cases[] = {{"Y", true}, {"YES", true}, {"Yes", true}, {"y", false}, {"N", false}, {"", false}};
  for (const Case& c : cases) {
    CNVCFG cfg;
    cfg.prompt = true;
    // The end record carries (1, 2, 3) instead of the zeros of kEnd, so the move home can be told
    // from a default point. The second, blank answer is for the wait before closing.
    const Result r = convert("1003\n1 2 3\n", cfg, {c.answer, ""});
    // The move home comes before END, as a rapid move to the point of the end record.
    EXPECT_EQ(r.apt, c.home ? "RAPID\n" + G123 + "\nEND\nFINI\n" : "END\nFINI\n") << c.answer;
  }
}

// ---------------------------------------------------------------- endings

TEST(Records, EndRecordStopsReading) {
  // Record 1003 ends the reading even though text follows. If the rest were read, the move would
  // add APT lines and the last line would end the run as an invalid code line.
  const Result r = convert(kEnd + "0\n40 1 2 3\nnot even a record\n");
  EXPECT_EQ(r.apt, "END\nFINI\n");
  EXPECT_EQ(r.sta, "**** END PROCESSING NCI FILE ****\n");
  EXPECT_EQ(r.con, "  SUCCESSFUL TERMINATION OF CONVERSION\n");
  EXPECT_EQ(r.rc, 0);
}

// A code line must hold exactly one number. Anything else ends the run at once, because the loop
// could no longer tell code lines from parameter lines.
TEST(Records, InvalidCodeLineStops) {
  // Two numbers, words, a blank line, text that only begins like a number, a point without digits,
  // and a comment with no number before it.
  const char* codes[] = {"1 2", "PPRINT HELLO", "ABC", "", "1-2", ".", "($$ no word"};
  for (const char* code : codes) {
    const Result r = convert("0\n40 1 2 3\n" + std::string(code) + "\n0\n40 4 5 6\n" + kEnd);
    EXPECT_EQ(r.apt, "RAPID\n" + G123 + "\n$$ERROR - INVALID NCI GCODE RECORD\n") << code;
    EXPECT_NE(r.sta.find("ERROR *** INVALID NCI GCODE RECORD (NCI LINE 3)"), std::string::npos) << r.sta;
    // A fatal stop does not write the closing status line, so the status text cannot be mistaken
    // for that of a finished run.
    EXPECT_EQ(r.sta.find("END PROCESSING"), std::string::npos);
    EXPECT_EQ(r.rc, kExitFatal) << code;
  }
}

TEST(Records, CodeLineWithComment) {
  // One number and a comment: code 7, which is not defined.
  const Result r = convert("7 $$ a comment\nraw\n" + kEnd);
  // The line "raw" was taken as the data of code 7. Left unread, it would have been the next code
  // line and ended the run as invalid.
  EXPECT_EQ(r.apt, "END\nFINI\n");
  EXPECT_NE(r.sta.find("GCODE:      7"), std::string::npos);
  EXPECT_EQ(r.rc, kExitErrors);
}

// An undefined code costs only its own record: its data line is read and copied to the status
// text, and the following move is converted as usual. The error is counted and changes the exit
// status, but the APT text shows nothing of it.
TEST(Records, UndefinedCodeIsReportedAndCounted) {
  const std::string raw = "1 2 3";
  const Result r = convert("5\n" + raw + "\n0\n40 1 2 3\n" + kEnd);
  EXPECT_EQ(r.apt, "RAPID\n" + G123 + "\nEND\nFINI\n");
  // The data line is filled to 180 columns, and the error count stands before the closing line.
  const std::string want_sta = std::string(72, '-') + "\nGCODE:      5\nDATA: " + pad(raw, 180) +
                               "\nERROR *** UNDEFINED NCI GCODE \nERRORS COUNTED:     1\n"
                               "**** END PROCESSING NCI FILE ****\n";
  test::expectSameText(want_sta, r.sta, "status");
  EXPECT_EQ(r.con, "  CONVERSION ENDED WITH ERRORS:     1\n");
  EXPECT_EQ(r.rc, kExitErrors);
}

// A missing end record is fatal even when the records before it were complete.
TEST(Records, EndOfFileBeforeTheEndRecord) {
  struct Case {
    const char* tail;
    const char* message;
  };
  // The empty tail ends between two records and has its own message. In the others a code line was
  // read and its data is missing or incomplete: an ordinary move, a line continued with $, a text
  // record, an undefined code and the raw material line.
  const Case cases[] = {
      {"", "NCI FILE ENDS BEFORE ITS END RECORD 1003"},
      {"1\n", "NCI FILE ENDS INSIDE A RECORD"},
      {"1\n40 1 2 $\n", "NCI FILE ENDS INSIDE A RECORD"},
      {"1005\n", "NCI FILE ENDS INSIDE A RECORD"},
      {"77\n", "NCI FILE ENDS INSIDE A RECORD"},
      {"1020\n", "NCI FILE ENDS INSIDE A RECORD"},
  };
  for (const Case& c : cases) {
    const Result r = convert("0\n40 1 2 3\n" + std::string(c.tail));
    // What was written before the end stays; no END, no FINI, no success.
    EXPECT_EQ(r.apt, "RAPID\n" + G123 + "\n$$ERROR - " + c.message + "\n") << c.tail;
    // The message must reach the console as well, and the words of a normal ending must not.
    EXPECT_EQ(r.con.find("SUCCESSFUL"), std::string::npos);
    EXPECT_NE(r.con.find(c.message), std::string::npos) << r.con;
    EXPECT_EQ(r.rc, kExitFatal) << c.tail;
  }
}

// With debug on, the lines read appear in the APT text as $$ comments of 180 columns, ahead of
// what their record writes. Parameter lines are echoed with commas between the values, while the
// text line "A B" stays as it was read.
TEST(Records, DebugEchoCopiesEveryLineRead) {
  CNVCFG cfg;
  cfg.debug = true;
  const Result r = convert("0\n40 1 2 3\n1005\nA B\n82\n9\n" + kEnd, cfg);
  // Record 82 writes nothing of its own, so only its two echoes show. The end record is echoed
  // too, before END.
  const std::vector<std::string> want = {
      "$$" + pad("0", 180),    "$$" + pad("40,1,2,3", 180), "RAPID", G123,
      "$$" + pad("1005", 180), "$$" + pad("A B", 180),       "A B",
      "$$" + pad("82", 180),   "$$" + pad("9", 180),         "$$" + pad("1003", 180),
      "$$" + pad("0,0,0", 180), "END",                       "FINI"};
  test::expectSameText(join(want), r.apt, "echo");
}

// An invalid code line is fatal but still waits for the operator, so that the message can be read.
// No answers are supplied: the prompt appears although the input is already at its end.
TEST(Records, PromptModeWaitsBeforeClosing) {
  CNVCFG cfg;
  cfg.prompt = true;
  Result r = convert("1 2\n", cfg, {});
  EXPECT_NE(r.con.find(" ENTER TO CLOSE WINDOW\n"), std::string::npos);
  // The end of the NCI file stops at once, without the wait.
  r = convert("0\n", cfg, {});
  EXPECT_EQ(r.con.find("ENTER TO CLOSE WINDOW"), std::string::npos);
}

}  // namespace
}  // namespace zem::cnv

namespace zem::cnv {
namespace {

// A stop signal between two records ends the run where it stands: the
// lines written so far stay, no END or FINI follows, the status is 2.
TEST(Records, AStopSignalEndsTheRunBetweenRecords) {
  // Set before the run starts, so the loop finds it ahead of the first record. That is why the APT
  // text is empty here, although the text holds a valid move.
  setStopSignal(SIGTERM);
  const Result r = convert("0\n40 1 2 3\n" + kEnd);
  // The setting outlasts the run. It has to be cleared before another conversion, or the tests
  // that follow in the same process would stop in the same way.
  setStopSignal(0);
  EXPECT_EQ(r.rc, kExitFatal);
  EXPECT_EQ(r.apt, "");
  EXPECT_EQ(r.sta, "ERROR *** CONVERSION STOPPED BY SIGTERM\n");
  // The console gets the same message as the status text, with one blank in front.
  EXPECT_EQ(r.con, " ERROR *** CONVERSION STOPPED BY SIGTERM\n");
}

}  // namespace
}  // namespace zem::cnv
