// Record loop of the converter: a code line, the handler of its record
// code, again, until a handler ends the run; then the ending and the
// closing sequence. Also the error reporter and the console question.
#include <array>
#include <cmath>
#include <string>

#include "converter/cnv.h"

namespace zem::cnv {

// ---------------------------------------------------------------- messages

namespace {

struct ErrRow {
  Err err;
  const char* text;
  bool withCode;  // the report names the record code
};

// ORDER: Err
constexpr std::array<ErrRow, static_cast<int>(Err::kCount)> kErrText = {{
    {Err::kBadValue, "VALUE IS NOT A NUMBER:", true},
    {Err::kMissingValue, "VALUE MISSING ON THE PARAMETER LINE:", true},
    {Err::kTooManyWords, "MORE THAN 100 WORDS ON ONE NCI LINE, THE REST IS DROPPED", true},
    {Err::kArcRadius, "START POINT NOT ON THE CIRCLE, ARC DROPPED", true},
    {Err::kArcZero, "ARC OF RADIUS ZERO, ARC DROPPED", true},
    {Err::kFiveAxisZero, "FIVE-AXIS MOVE OF ZERO LENGTH, MOVE DROPPED", true},
    {Err::kDrillNoAxis, "HOLE WITHOUT DRILLING AXIS, HOLE DROPPED", true},
    {Err::kCycleType, "DRILL CYCLE TYPE NOT KNOWN, HOLE DROPPED", true},
    {Err::kInvalidCode, "INVALID NCI GCODE RECORD", false},
    {Err::kEndInside, "NCI FILE ENDS INSIDE A RECORD", true},
    {Err::kEndBefore, "NCI FILE ENDS BEFORE ITS END RECORD 1003", false},
    {Err::kToolLenEnd, "CONSOLE INPUT ENDED WITHOUT A TOOL LENGTH", true},
    {Err::kTextDollar, "$ IN COLUMN 72 OF A TEXT WOULD JOIN THE NEXT LINE TO IT, WRITTEN AS A BLANK:", true},
    {Err::kNoFit, "NUMBER TOO WIDE FOR ITS APT FIELD, RECORD DROPPED:", true},
}};

constexpr bool errTableInOrder() {
  for (std::size_t i = 0; i < kErrText.size(); ++i)
    if (static_cast<std::size_t>(kErrText[i].err) != i) return false;
  return true;
}
static_assert(errTableInOrder(), "kErrText rows must follow the order of Err");

// An integer at its own width.
Line& putInt(Line& l, long long v) {
  int w = v < 0 ? 2 : 1;
  for (long long a = v < 0 ? -(v / 10) : v / 10; a > 0; a /= 10) ++w;
  return l.I(v, w);
}

void report(Run& R, Err e, std::string_view detail, bool toApt) {
  const ErrRow& row = kErrText[static_cast<std::size_t>(e)];
  ++R.errors;
  Line msg;
  msg.A(row.text);
  if (!detail.empty()) msg.A(" ").A(detail);
  if (toApt) {
    Line a;
    a.A("$$ERROR - ").A(msg.str());
    R.apt->line(a);
  }
  msg.A(" (");
  if (row.withCode) putInt(msg.A("GCODE "), R.st.code).A(", ");
  putInt(msg.A("NCI LINE "), R.rec.lineNo).A(")");
  Line s;
  s.A("ERROR *** ").A(msg.str());
  R.sta->line(s);
  R.con->line(freeForm(s.str()));
}

}  // namespace

void CNVERR(Run& R, Err e, std::string_view detail) { report(R, e, detail, true); }

void CNVERR_NOAPT(Run& R, Err e, std::string_view detail) { report(R, e, detail, false); }

AptLine& AptLine::F(double v, int w, int d) {
  l_.Fit(v, w, d);
  // A number never begins with an asterisk: the field holds none.
  const std::string_view t = l_.str();
  if (w > 0 && static_cast<int>(t.size()) >= w && t[t.size() - static_cast<std::size_t>(w)] == '*' && !R_->refused) {
    // The number itself, in a form that always has room for it.
    Line detail;
    detail.G(v, 16, 9);
    std::string_view n = detail.str();
    while (!n.empty() && n.front() == ' ') n.remove_prefix(1);
    while (!n.empty() && n.back() == ' ') n.remove_suffix(1);
    CNVERR(*R_, Err::kNoFit, n);
    R_->refused = true;
  }
  return *this;
}

bool ASK(Run& R, std::string_view prompt, std::string& answer) {
  R.con->write(prompt);
  if (R.con->readLine(answer)) return true;
  answer.clear();
  return false;
}

// ---------------------------------------------------------------- dispatch

namespace {

struct Handler {
  std::int32_t code;
  void (*run)(Run&);
};

// The records the converter knows. The motion records come first: they
// are most of any NCI file. A code not in the table goes to RECUNDF.
constexpr std::array<Handler, 44> kDispatch = {{
    {1, REC001},       {0, REC000},       {2, REC002},       {3, REC002},
    {11, REC011},      {4, REC004},       {100, REC100},     {81, REC081},
    {80, REC080},      {82, REC082},      {83, REC082},      {1000, REC1000},
    {1001, REC1001},   {1002, REC1002},   {1003, REC1003},   {1004, RECREAD},
    {1005, RECTEXT},   {1006, RECTEXT},   {1007, RECTEXT},   {1008, REC1008},
    {1011, RECREAD},   {1012, RECREAD},   {1013, REC1013},   {1014, REC1014},
    {1016, RECREAD},   {1017, RECREAD},   {1020, REC1020},   {1025, RECREAD},
    {1027, REC1027},   {1028, RECREAD},   {1029, RECREAD},   {1050, REC1050},
    {1051, RECNOTE},   {1052, RECTEXT},   {1053, RECNOTE},   {20001, REC20001},
    {20002, RECRAW},   {20003, RECRAW},   {20004, RECRAW},   {20005, RECRAW},
    {20006, RECRAW},   {20007, RECRAW},   {20008, RECRAW},   {20016, RECRAW},
}};

constexpr bool codesUnique() {
  for (std::size_t i = 0; i < kDispatch.size(); ++i)
    for (std::size_t j = i + 1; j < kDispatch.size(); ++j)
      if (kDispatch[i].code == kDispatch[j].code) return false;
  return true;
}
static_assert(codesUnique(), "a record code has one handler");

}  // namespace

namespace {

// Closes the three files and reports, once, each that could not be read or
// written whole. True when every file is whole.
// The APT file is closed first, so that its fault, like a failed read of
// the NCI file, goes into the status file before that is closed.
bool closeFiles(Run& R) {
  R.nci->close();
  R.apt->close();
  bool any = false;
  auto report = [&](std::string_view what, const std::string& name, const std::string& why) {
    any = true;
    if (R.faultsReported) return;
    const std::string l = "ERROR: CANNOT " + std::string(what) + " " + name + ": " + why;
    R.sta->line(l);
    R.con->line(freeForm(l));
  };
  if (R.nci->failed()) report("READ", R.nci->name(), R.nci->errorText());
  if (R.apt->failed()) report("WRITE", R.apt->name(), R.apt->errorText());
  R.sta->close();
  if (R.sta->failed()) report("WRITE", R.sta->name(), R.sta->errorText());
  R.faultsReported = R.faultsReported || any;
  return !any;
}

}  // namespace

namespace {

Line stopLine() {
  Line s;
  s.A("ERROR *** CONVERSION STOPPED BY ").A(signalName(stopSignal()));
  return s;
}

}  // namespace

void STOPPED(Run& R) {
  R.con->line(freeForm(stopLine().str()));
  R.con->flush();
}

bool CLOSEUP(Run& R, bool pause) {
  const bool ok = closeFiles(R);
  if (R.cfg.prompt && pause) {
    R.con->line(freeForm("ENTER TO CLOSE WINDOW"));
    std::string answer;
    R.con->readLine(answer);
  }
  R.con->flush();
  return ok;
}

bool HALTED(Run& R) {
  if (stopSignal()) {
    // The console hears of the stop once the files are closed (STOPPED).
    R.sta->line(stopLine());
    R.stop = Stop::kSignal;
    return true;
  }
  if (R.apt->failed() || R.sta->failed() || R.nci->failed()) {
    R.stop = Stop::kFatal;
    return true;
  }
  return false;
}

namespace {

// The APT lines of one record, held until the record is done. A refused
// record (a number of it fits no field) writes none of its statements: no
// half of a circle statement, no RAPID without its point, no CYCLE without
// its hole reaches the next program. Its comment lines from before the
// refusal (the debug echo, the error report) are written.
class RecordSink final : public Sink {
 public:
  RecordSink(Run& R, Sink& to) : R_(R), to_(to) { text_.reserve(1 << 14); }
  void line(std::string_view text) override {
    if (R_.refused && cut_ == std::string::npos) cut_ = text_.size();
    text_.append(text);
    text_.push_back('\n');
  }
  bool failed() const override { return to_.failed(); }
  std::string errorText() const override { return to_.errorText(); }
  std::string name() const override { return to_.name(); }
  // The lines held to the file, as the record's fate says.
  void pass() {
    const std::size_t end = cut_ == std::string::npos ? text_.size() : cut_;
    std::size_t from = 0;
    while (from < end) {
      const std::size_t eol = text_.find('\n', from);
      const std::string_view l(text_.data() + from, eol - from);
      if (!R_.refused || l.substr(0, 2) == "$$") to_.line(l);
      from = eol + 1;
    }
    text_.clear();
    cut_ = std::string::npos;
    R_.refused = false;
  }

 private:
  Run& R_;
  Sink& to_;
  std::string text_;                     // the lines held, each ended by LF
  std::size_t cut_ = std::string::npos;  // where the refused part begins
};

}  // namespace

int RUNLOOP(Run& R) {
  Sink* const file = R.apt;
  RecordSink held(R, *file);
  R.apt = &held;
  while (R.stop == Stop::kRunning) {
    held.pass();
    if (HALTED(R)) break;
    ReadEnd end;
    const int nw = APTRX(R, end);
    if (end != ReadEnd::kLine) {
      if (HALTED(R)) break;
      CNVERR(R, end == ReadEnd::kBefore ? Err::kEndBefore : Err::kEndInside);
      R.stop = Stop::kCutOff;
      break;
    }
    ECHO(R);
    // A code line is one number; anything else means the file is not an
    // NCI file or has lost its pairing of code and parameter lines.
    if (nw != 1 || !R.rec.ok[1]) {
      CNVERR(R, Err::kInvalidCode);
      R.stop = Stop::kFatal;
      break;
    }
    // A usable value is below 1E9 in magnitude (the reader refuses more), so it fits.
    R.st.code = static_cast<std::int32_t>(std::trunc(R.rec.p[1]));
    void (*run)(Run&) = RECUNDF;
    for (const Handler& h : kDispatch) {
      if (h.code == R.st.code) {
        run = h.run;
        break;
      }
    }
    // A refused record leaves the state as it found it: nothing of it was
    // written.
    const CNVSTA before = R.st;
    run(R);
    if (R.refused) R.st = before;
  }
  held.pass();
  R.apt = file;

  switch (R.stop) {
    case Stop::kDone: {
      // The APT file is whole before the status file says how the run
      // ended: a failure of its last write is the status file's end.
      R.apt->close();
      if (!R.apt->failed()) {
        if (R.errors != 0) {
          Line s;
          s.A("ERRORS COUNTED:").I(R.errors, 6);
          R.sta->line(s);
        }
        R.sta->line("**** END PROCESSING NCI FILE ****");
      }
      // The files are whole before the console says how the run ended.
      if (!closeFiles(R)) {
        R.con->line(freeForm(" CONVERSION ABORTED!"));
        CLOSEUP(R, true);
        return kExitFatal;
      }
      if (R.errors == 0) {
        R.con->line(freeForm(" SUCCESSFUL TERMINATION OF CONVERSION"));
      } else {
        Line c;
        c.A(" CONVERSION ENDED WITH ERRORS:").I(R.errors, 6);
        R.con->line(freeForm(c.str()));
      }
      CLOSEUP(R, true);
      return R.errors == 0 ? kExitOk : kExitErrors;
    }
    case Stop::kCutOff:
    case Stop::kSignal:
      // The NCI file ended early, or the run was stopped from outside: stop
      // at once, without the pause.
      CLOSEUP(R, false);
      if (R.stop == Stop::kSignal) STOPPED(R);
      return kExitFatal;
    case Stop::kFatal:
    case Stop::kRunning:
      break;
  }
  CLOSEUP(R, true);
  return kExitFatal;
}

}  // namespace zem::cnv
