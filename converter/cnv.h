// Pelvato: the NCI converter. It reads a Mastercam NCI file record by record
// (a code line, then the record's parameter line) and writes APT source for
// the postprocessors (stem + ".apt") with a status file beside it (stem +
// ".ncs"), driven by its configuration file Pelvato.CFG or, without one, by
// console prompts.
//
// Everything a run knows is one `Run` object passed to every routine, so a
// test or the fuzz target can run many conversions in one process. The
// records that the converter reads, writes and keeps are the plain structs
// below, one per concern:
//   NCIREC  the current NCI line as the line reader `APTRX` split it
//   CNVCFG  the settings of the run (configuration file or prompts)
//   CNVSTA  the running state of the record loop (points, feed, matrices)
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/kernel/fmt.h"
#include "core/kernel/platform.h"
#include "core/motion/vecmat.h"

namespace zem::cnv {

// ---------------------------------------------------------------- sizes

constexpr int kLineLen = 180;   // an NCI line as the converter holds it
constexpr int kWordLen = 16;    // one word of a split line
constexpr int kMaxWords = 100;  // words of one logical line; a physical line of
                                // 180 characters holds at most 91, so only a
                                // line continued with "$" can overflow
constexpr int kTextLen = 68;    // PARTNO, SEQNO, HOME, TPRINT, MATERIAL texts
static_assert(kMaxWords > kLineLen / 2 + 1, "one physical line must always fit");

// A fixed-width text: always N characters, blank-padded on the right, cut
// when longer. That is how every text setting reaches its APT line.
template <int N>
struct Text {
  char c[N];
  Text() { clear(); }
  void clear() { std::memset(c, ' ', N); }
  void set(std::string_view s) {
    const std::size_t n = std::min<std::size_t>(s.size(), N);
    std::memcpy(c, s.data(), n);
    std::memset(c + n, ' ', N - n);
  }
  std::string_view view() const { return {c, static_cast<std::size_t>(N)}; }
  bool blank() const { return std::all_of(c, c + N, [](char ch) { return ch == ' '; }); }
};

// ---------------------------------------------------------------- streams

// Where NCI lines come from: the input file in a run, a memory buffer in
// the fuzz target and the record tests.
class NciSource {
 public:
  virtual ~NciSource() = default;
  // Next physical line into dst, at most cap characters stored (the rest of
  // a longer line is passed over), a CR before the line end dropped.
  // Returns the number of characters stored, or -1 at the end of the input.
  virtual int readLine(char* dst, int cap) = 0;
  virtual void close() {}
  // Reading failed: what was read is not the whole input. errorText names why.
  virtual bool failed() const { return false; }
  virtual std::string errorText() const { return {}; }
  virtual std::string name() const { return {}; }
};

class FileSource final : public NciSource {
 public:
  bool open(const std::string& path) { return in_.open(path); }
  int readLine(char* dst, int cap) override { return in_.readLine(dst, cap); }
  void close() override { in_.close(); }
  bool failed() const override { return in_.failed(); }
  std::string errorText() const override { return zem::errorText(in_.error()); }
  std::string name() const override { return in_.path(); }

 private:
  TextIn in_;
};

class MemSource final : public NciSource {
 public:
  MemSource(const char* data, std::size_t size) : p_(data), end_(data + size) {}
  explicit MemSource(std::string_view s) : MemSource(s.data(), s.size()) {}
  int readLine(char* dst, int cap) override;

 private:
  const char* p_;
  const char* end_;
};

// Where the APT and status lines go: a file in a run, a string in the
// record tests, nowhere in the fuzz target.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual void line(std::string_view text) = 0;  // the line end is added
  virtual void close() {}
  // A line did not reach its file (now or at the close): the file is not
  // whole. errorText names why.
  virtual bool failed() const { return false; }
  virtual std::string errorText() const { return {}; }
  virtual std::string name() const { return {}; }
};

class FileSink final : public Sink {
 public:
  bool open(const std::string& path) { return out_.open(path); }
  void line(std::string_view text) override { out_.line(text); }
  void close() override { out_.close(); }
  bool failed() const override { return out_.failed(); }
  std::string errorText() const override { return zem::errorText(out_.error()); }
  std::string name() const override { return out_.path(); }

 private:
  TextOut out_;
};

class StringSink final : public Sink {
 public:
  void line(std::string_view text) override {
    text_.append(text);
    text_.push_back('\n');
  }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

class NullSink final : public Sink {
 public:
  void line(std::string_view) override {}
};

// ---------------------------------------------------------------- NCIREC

// The current NCI line as `APTRX` leaves it. Words and values are numbered
// from 1, as the records name them (P1 is p[1]); slot 0 is not used.
struct NCIREC {
  char line[kLineLen];          // last physical line, blank-padded; blanks up to its
                                // last non-blank turned into commas; a text line
                                // shifted left by six characters
  int nw;                       // word count of the last logical line
  char w[kMaxWords + 1][kWordLen];  // the words, blank-padded; a numeric word
                                    // without a point carries an appended "."
  double p[kMaxWords + 1];      // value of each numeric word; the slot of a word
                                // that is not numeric keeps an earlier line's value
  bool num[kMaxWords + 1];      // the word holds only digits, "-" and "."
  bool ok[kMaxWords + 1];       // the word is a usable number: numeric, at least one
                                // digit, well formed and not cut at column 180
  bool overflow;                // the logical line had more than kMaxWords words
  std::int64_t lineNo;          // physical lines read from the input so far
};

// Why `APTRX` or a raw read came back without a line.
enum class ReadEnd {
  kLine,    // a line was read
  kBefore,  // the input ended before the first line of the call
  kInside,  // the input ended after a line of the call (inside a continued line)
};

// ---------------------------------------------------------------- CNVCFG

// Settings of one run. Texts start blank, flags off, numbers zero.
struct CNVCFG {
  bool debug = false;     // copy every NCI line read into the APT file as "$$" comment
  bool prompt = false;    // no configuration file: the records ask on the console
  std::string root;       // the program's path up to the install folder word
  std::string word;       // the install folder word as found on the path
  int rootLen = 0;        // length of root up to and including its last "/" or "\"
  Text<6> progId;         // first word of PARTNO
  Text<kTextLen> partno;  // rest of PARTNO
  Text<6> machine;        // machine name on MACHIN/ (the postprocessor's configuration)
  Text<6> unitsIn;        // UNITS word of MACHIN/
  Text<6> unitsOut;       // OUT word of MACHIN/
  Text<kTextLen> seqno;   // SEQNO/ text: blank = the NCI numbers, "N..." = no SEQNO
  Text<kTextLen> home;    // FROM/ text: blank = the NCI start point, "N..." = no FROM
  bool goHome = false;    // the tool returns home at the program end
  double toolLen = 0.0;   // LENGTH of every LOAD/ TOOL
  Text<kTextLen> aptLine; // one APT line written after MULTAX/ ON (blank: none)
};

// ---------------------------------------------------------------- CNVSTA

// Running state of the record loop.
struct CNVSTA {
  std::int32_t code = 0;        // code of the current record
  Vec3 outPt{0, 0, 0};          // point of the last point statement that sets it
  Vec3 axis{0, 0, 1};           // tool axis I, J, K the last point record meant
  Vec3 held{0, 0, 1};           // tool axis the postprocessor holds: the last one written
                                // with a point, as written (5 decimals); (0, 0, 1) before any
  Vec3 heldRaw{0, 0, 1};        // the same axis as it was before it was written
  Vec3 lastPos{0, 0, 0};        // last toolpath position in the tool plane's own
                                // coordinates (as the NCI file gives it): start of the next arc
  double lastFeed = 0.0;        // feed of the last FEDRAT/ written
  double lastCutcom = 40.0;     // code of the last CUTCOM/ written (40: off)
  bool multax = false;          // "MULTAX" has been written
  Text<6> cycle;                // cycle name of the last drilling record (blank: none yet)
  double drillFeed = 0.0;       // feed of the last first-hole record (81)
  double drillStep = 0.0;       // peck step of the last first-hole record (81)
  bool drillPeck = false;       // ... which wrote the pecking form of CYCLE/
  Text<160> drillStmt;          // the CYCLE/ statement in force, as written (blank: none,
                                // or "CYCLE/ OFF" written since)
  std::int32_t tool = 0;        // tool loaded (0: none yet)
  double cutDia = 0.0;          // cutter diameter of the last tool record 1013
  Text<kTextLen> tprint;        // text of the last record 20001
  Text<kTextLen> nciName;       // NCI file name of record 1050 (default PARTNO text)
  Text<kTextLen> material;      // MATERIAL text of record 1020
  Mat34 view = kIdentity34;     // tool-plane view matrix (record 1014)
  Mat34 work = kIdentity34;     // work-coordinate matrix (record 1027)
  Mat34 comb = kIdentity34;     // work after view: tool-plane point -> machine point;
                                // comb[6..8] is the plane axis
};

// ---------------------------------------------------------------- run

// How the record loop ended.
enum class Stop {
  kRunning,  // go on with the next record
  kDone,     // record 1003: END and FINI written
  kFatal,    // the run cannot go on; the message is written
  kCutOff,   // the NCI file ended inside a record or before record 1003
  kSignal,   // stopped from outside (SIGINT, SIGTERM, SIGHUP)
};

// Exit status of the program.
enum Exit : int {
  kExitOk = 0,       // success lines written
  kExitErrors = 1,   // the run ended with errors counted
  kExitFatal = 2,    // fatal or configuration stop
  kExitStartup = 3,  // no install folder, input missing or not to be written
};

struct Run {
  Console* con = nullptr;
  NciSource* nci = nullptr;
  Sink* apt = nullptr;
  Sink* sta = nullptr;
  CNVCFG cfg;
  CNVSTA st;
  NCIREC rec{};
  char raw[kLineLen];          // raw parameter line of a text record, blank-padded
  int rawLen = 0;              // its last non-blank column (0: blank)
  std::int32_t errors = 0;     // errors counted
  Stop stop = Stop::kRunning;
  bool faultsReported = false; // a file that failed has been reported on the console
  bool refused = false;        // a number of the current record fits no field: none
                               // of the record's statements is written
};

// ---------------------------------------------------------------- APT lines

// A line of APT source being built, field by field as Line lays it out. A
// number goes in its field with as many of its decimals as fit (a feed of
// 1200 in a field of 8 with 4 decimals is "1200.000"): the next program
// reads every digit that stands there. A number whose whole part does not
// fit refuses the record: the error is reported once, and the record loop
// writes none of the record's statements.
class AptLine {
 public:
  explicit AptLine(Run& R) : R_(&R) {}
  AptLine& A(std::string_view s) {
    l_.A(s);
    return *this;
  }
  AptLine& X(int n) {
    l_.X(n);
    return *this;
  }
  AptLine& F(double v, int w, int d);
  void clear() { l_.clear(); }
  std::string_view str() const { return l_.str(); }
  operator std::string_view() const { return l_.str(); }

 private:
  Run* R_;
  Line l_;
};

// ---------------------------------------------------------------- messages

// Every fault the converter reports. ORDER: kErrText.
enum class Err : int {
  kBadValue,       // a value the record uses is not a number
  kMissingValue,   // the line holds fewer values than the record uses
  kTooManyWords,   // more words than NCIREC holds; the excess is dropped
  kArcRadius,      // start point not on the arc's circle
  kArcZero,        // arc of radius zero
  kFiveAxisZero,   // five-axis move whose two points coincide
  kDrillNoAxis,    // drilling record whose second point is its hole point
  kCycleType,      // first drilling record with a cycle type outside 0 to 7
  kInvalidCode,    // code line that is not one number
  kEndInside,      // the input ends inside a record
  kEndBefore,      // the input ends before the end-of-program record 1003
  kToolLenEnd,     // the console closed at the tool-length prompt
  kTextDollar,     // a "$" in column 72 of a text statement, written as a blank
  kNoFit,          // a number too wide for its APT field, even without decimals
  kCount
};

// Reports an error: counts it, writes "ERROR *** <text>" with the record
// code and the NCI line number to the status file and the console, and
// "$$ERROR - <text>" into the APT file where the record would have been.
// detail (may be empty) follows the text.
void CNVERR(Run& R, Err e, std::string_view detail = {});
// The same report without the APT comment (the caller writes its own).
void CNVERR_NOAPT(Run& R, Err e, std::string_view detail = {});

// ---------------------------------------------------------------- routines

// NCI line reader: reads the next logical line into R.rec and returns the
// word count; at the end of the input it returns 0 and sets `end`.
int APTRX(Run& R, ReadEnd& end);
// Reads the next physical line raw into R.raw (180 columns, blank-padded)
// and sets R.rawLen; false at the end of the input.
bool RAWLIN(Run& R);
// Copies the current NCIREC line, or the raw line, into the APT file as a
// comment when the debug switch is on.
void ECHO(Run& R);
void ECHORAW(Run& R);

// Reads the record's parameter line through APTRX and echoes it; false (and
// the run stopped) when the input ended.
bool READP(Run& R);
// Reads the record's parameter line raw and echoes it; false (and the run
// stopped) when the input ended.
bool READRAW(Run& R);
// True when every value P(i) whose bit i is set in mask is a usable number;
// otherwise reports the first that is not and returns false.
bool NEED(Run& R, std::uint32_t mask);
constexpr std::uint32_t bit(int i) { return std::uint32_t{1} << i; }
constexpr std::uint32_t bits(int from, int to) {
  std::uint32_t m = 0;
  for (int i = from; i <= to; ++i) m |= bit(i);
  return m;
}

// U := B - A, divided by its length when that is at least 1.0E-6 (flag 0);
// otherwise U stays the difference (flag 1).
std::int16_t AVECTN(const Vec3& a, const Vec3& b, Vec3& u);

// Writes a line of APT source that may be a text statement (PARTNO, PPRINT,
// TPRINT, DISPLY ...). The postprocessors join the next line to a text
// statement whose column 72 holds "$", so such a "$" is written as a blank
// and reported.
void APTTEXT(Run& R, std::string_view line);

// Statements shared by the records.
void CUTCOM(Run& R, double code);                // CUTCOM/ when the code changes
void FEDRAT(Run& R, double f, bool rapidBelow);  // FEDRAT/ when the feed changes
void GOTO3(Run& R, const Vec3& p);               // GOTO/x,y,z
void GOTO6(Run& R, const Vec3& p, const Vec3& a);  // GOTO/x,y,z,i,j,k; the postprocessor holds a
// The postprocessor keeps the tool axis of the last GOTO/ that gave one.
// True when that is the axis a (as a GOTO/ would write it).
bool HOLDS(const Run& R, const Vec3& a);
// GOTO/ of the point p meant with the tool axis a: three values while the
// postprocessor holds a, else six, so that a move after a five-axis move,
// or in another tool plane, is not made with the axis before it.
void GOTOTA(Run& R, const Vec3& p, const Vec3& a);
// The plane axis: the tool plane's Z axis in output coordinates.
Vec3 PLNAXS(const CNVSTA& s);
// A direction of the tool plane in output coordinates (the rotation of the
// combined tool-plane matrix alone).
Vec3 PLNVEC(const CNVSTA& s, const Vec3& v);
// Step B of the tool records (and the return home of record 1003): RAPID,
// then the point p of the tool plane in output coordinates with the plane
// axis; six values always when withAxis (record 1000).
void TLMOVE(Run& R, const Vec3& p, bool withAxis);

// Record handlers, one per code (see the dispatch table in cnvmain.cpp).
void REC000(Run& R);  // rapid move
void REC001(Run& R);  // linear move
void REC002(Run& R);  // circular move, clockwise (code 2) or counter-clockwise (3)
void REC004(Run& R);  // dwell
void REC011(Run& R);  // five-axis move
void REC080(Run& R);  // end of drilling cycle
void REC081(Run& R);  // drilling cycle, first hole
void REC082(Run& R);  // codes 82 and 83: read only
void REC100(Run& R);  // further hole
void REC1000(Run& R);  // tool change as a manual load
void REC1001(Run& R);  // program start and first tool load
void REC1002(Run& R);  // tool change
void REC1003(Run& R);  // end of program
void RECREAD(Run& R);  // records read and echoed only
void REC1013(Run& R);  // cutter diameter, tool-plane origin
void REC1014(Run& R);  // tool-plane view matrix
void REC1020(Run& R);  // MATERIAL text
void REC1027(Run& R);  // work-coordinate matrix, combined tool-plane matrix
void REC1050(Run& R);  // NCI file name
void RECTEXT(Run& R);  // 1005, 1006, 1007, 1052: the text as an APT line
void REC1008(Run& R);  // DISPLY/ text
void RECNOTE(Run& R);  // 1051, 1053: the text as an APT comment
void REC20001(Run& R);  // TPRINT text
void RECRAW(Run& R);    // 20002 to 20008, 20016: read raw and echoed only
void RECUNDF(Run& R);   // any other code

// Start-up and configuration: install folder, input name, file names,
// Pelvato.CFG or the debug prompt, banner; then the record loop and the
// ending. Returns the exit status. args are the command-line arguments
// after the program name; exe is the program's own real path.
int MAIN_(const std::vector<std::string>& args, const std::string& exe, Console& con);

// Record loop over R.nci until a record ends the run, then the ending
// (success or error lines, closing sequence). Files are closed on return.
// Returns the exit status.
int RUNLOOP(Run& R);

// Closing sequence: the NCI file, the status file and the APT file closed
// (everything written is in them before the window waits), a file that
// could not be read or written whole reported on the console, then the
// prompt-mode pause (when pause). False when a file failed.
bool CLOSEUP(Run& R, bool pause);

// Between records, and where a read comes back without a line: a stop
// signal (in the status file; STOPPED tells the console) or a file that has failed ends the run, and R.stop says
// how. What has been written stays in the files. True when the run ends.
bool HALTED(Run& R);
// The console line of a stop signal, written once the files are closed.
void STOPPED(Run& R);

// Console answer: one line, or empty at the end of input (false then).
bool ASK(Run& R, std::string_view prompt, std::string& answer);

}  // namespace zem::cnv
