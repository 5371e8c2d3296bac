// Kernel routines: start-up, the statement reader, the main loop, defaults
// and the end of run.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

namespace zem {

class Console;
class TextIn;
struct KeyRow;
struct Program;
struct Run;

// Program entry: builds the banners, runs the postprocessor and returns the
// exit status. Every way the run ends comes back here, so the open files are
// always flushed and closed.
int PPMAIN(int argc, char** argv, const Program& prog, Console& con);

// Start-up: install folder, input name, file set. Ends the run (RunStop)
// when it cannot go on.
void FILOPN(Run& r, int argc, char** argv);
// The pause before the process ends. The files of the run are flushed and
// closed first.
void PAWS(Run& r);
// Flushes and closes every file of the run; a file that could not be read
// or written whole is reported on the console (once). False when one has.
bool closeFiles(Run& r);
// The outputs (listing, status file, NC file) are held until the run knows
// every file it reads: each is then compared with them as a file. An output
// that is one of them is refused on the console, and every held output is
// left as it was (false); otherwise the held outputs are written.
bool startOutputs(Run& r);
// Between statements: a stop signal, or a file that could not be read or
// written, ends the run as a fatal stop (exit status 2).
void checkRun(Run& r);
// Documentation of a topic (the characters after "?"); ends the run.
[[noreturn]] void PPDOCU(Run& r, std::string_view topic);
// The documentation topics in the order ALL shows them, with the programs
// that hold each (the effective-table tests read them).
std::span<const KeyRow> topicKeys();

// The column header of the column listing (TXTC).
void LAYOUT(Run& r);

// Defaults of the shared records.
void PPINIT(Run& r);
// The start state of a run: PPINIT's defaults, then the machine's own (the
// row's PPINITX slot; none when the row names no routine).
void startState(Run& r);
// Start state of the table-table machine (rotary tables, clamps, signs):
// Halvetor's PPINITX slot.
void PPINITX(Run& r);

// The major words a pass over the part program looks for: a statement whose
// major word begins with one of them (at most four) is taken apart whole.
// None: every statement.
class MajorWords {
 public:
  constexpr MajorWords() = default;
  constexpr MajorWords(std::string_view w) { add(w); }
  constexpr MajorWords(const char* w) { add(w); }
  constexpr MajorWords(std::initializer_list<std::string_view> ws) {
    for (std::string_view w : ws) add(w);
  }
  // True when a statement with this major word (its 16-character field) is
  // taken apart whole.
  constexpr bool whole(std::string_view major) const {
    // The first characters compared first: most words differ there.
    for (int i = 0; i < n_; ++i)
      if (!major.empty() && major[0] == w_[i][0] && major.starts_with(w_[i])) return true;
    return n_ == 0;
  }
  // True when every statement is taken apart whole.
  constexpr bool all() const { return n_ == 0; }

 private:
  static constexpr int kMax = 4;
  constexpr void add(std::string_view w) {
    if (!w.empty() && n_ < kMax) w_[n_++] = w;
  }
  std::string_view w_[kMax] = {};
  int n_ = 0;
};

// Reads the next statement from `in` into the statement record. nw: the
// words of the statement; nlines: physical lines read, -1 at end of file.
// With `fullOnly` given (a pass over the part program that looks for a few
// kinds of statement), a statement whose major word begins with none of
// them comes back with its major word alone (nw 1), and CARD then need not
// hold its line; a text statement comes back whole.
void APTRX(Run& r, TextIn& in, int& nw, int& nlines, const MajorWords& fullOnly = {});

// The run header: the banner lines framed in the listing and on the console.
void PPHEDR(Run& r);

// The main routine: opening steps, pre-passes, main pass, end of run.
void PPMC(Run& r, int argc, char** argv);

// Dispatches the statement record (the main loop's step after reading;
// also used again when a handler asks for a re-dispatch).
void DISPAT(Run& r);

// The dispatch chain's keywords in the order they are tested, with the
// programs that hold each (the effective-table tests read them).
std::span<const KeyRow> dispatchKeys();

// End of run: PCUT warning, program end, counts and banner, closing, pause.
[[noreturn]] void ENDRUN(Run& r);

// Base name of a program path: the file name after the last "/" or "\",
// without its extension.
std::string_view baseName(std::string_view path);

}  // namespace zem
