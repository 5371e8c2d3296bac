// The turret tool change (TURRET, and LOAD and LOADTL on this machine). A
// change retracts through the RETRCT macro (not before the first), selects
// the station and offset that the T1 word writes, walks the configuration's
// TLCHG1 (first change) or TLCHG macro line by line with the tool comment,
// and arms the restart block of the next move. TURRET/QUADRT,q only sets
// the tip quadrant of the tool nose.

#include <cmath>
#include <cstddef>
#include <string>

#include "core/kernel/fmt.h"
#include "core/kernel/msg.h"
#include "core/motion/movewords.h"
#include "core/output/macrorules.h"
#include "core/output/output.h"
#include "core/words/words.h"
#include "machines/turning/lathe.h"
#include "machines/turning/state.h"
#include "machines/turning/turning.h"

namespace zem::turning {

namespace {

// The tool comment: the TPRINT text up to its last comment-closing
// character (a closing text of one character; none: no comment), behind a
// "/" while the optional skip is on.
std::string toolComment(const Run& r) {
  const std::string_view close = r.ch.COMCLS.trim();
  const Text<120>& t = r.ch.TPRTXT;
  int p = 0;
  if (close.size() == 1)
    for (int k = 120; k >= 1 && p == 0; --k)
      if (t.at(k) == close[0]) p = k;
  std::string c(t.sub(1, p));
  if (r.fl.LOPSKP) c.insert(c.begin(), '/');
  if (c.size() > 120) c.resize(120);
  return c;
}

// The TLCHG1 or TLCHG macro, line by line: a "TPRINT" line writes the tool
// comment as a line of its own ("TPRINT>" hands it to the next block), any
// other line is a register line and its block.
void walk(Run& r, const MacroBody& m, bool first, const std::string& comment) {
  const int lines = r.prog->mac.lines < kMacroLines ? r.prog->mac.lines : kMacroLines;
  // Without a TPRINT text there is no comment: no line, nothing behind a block.
  const bool blank = comment.find_first_not_of(" /") == std::string::npos;
  bool pending = false;
  for (int i = 1; i <= lines; ++i) {
    const Text<80>& line = m.line[i];
    if (line.starts("END")) break;
    if (line.starts("TPRINT")) {
      if (line.at(7) == '>') {
        pending = true;
      } else if (r.f.nc.isOpen() && !r.fl.LPCOFF && !blank) {
        // From the comment's second character, in a field of 119.
        std::string text = comment.substr(1);
        text.resize(119, ' ');
        r.f.nc.line(text);
      }
      continue;
    }
    PAROUT(r, line);
    if (pending && !blank) {
      NCOUT(r, first ? comment : " " + comment);
    } else {
      NCOUT(r);
    }
    pending = false;
  }
}

// A tip quadrant the nose offsets know: a whole number from 0 to 9. Any
// other is error 41, and the tool keeps the quadrant it had.
bool quadrant(Run& r, double q) {
  if (q >= 0.0 && q <= 9.0 && q == std::trunc(q)) return true;
  error(r, Msg::InvalidValue, r.st.ISN);
  return false;
}

// The stations the statement names (TURRET/n, the value of each FACE and
// TOOL pair) are whole numbers: station 2.5 is none of the turret's, and
// its T word would call station 2 with offset 50. Any other is error 41,
// and the statement is refused before anything of the change is done. The
// pairs are read as the change reads them, as far as they are pairs (the
// change reports the first that is none).
bool wholeStations(Run& r) {
  const Params& st = r.st;
  bool whole = true;
  if (st.NPARAM == 2 && st.LNUM[2]) {
    whole = wholeToolNumber(st.PARAM[2]);
  } else {
    for (int k = 2; k + 1 <= st.NPARAM && !st.LNUM[k] && st.LNUM[k + 1]; k += 2) {
      const Text<16>& w = st.WORD[k];
      if ((w.starts("FACE") || w.starts("TOOL")) && !wholeToolNumber(st.PARAM[k + 1])) whole = false;
      if (w.starts("GAGE")) ++k;  // GAGE,g,g2
    }
  }
  if (!whole) error(r, Msg::InvalidValue, st.ISN);
  return whole;
}

}  // namespace

void PPTURR(Run& r) {
  if (r.fl.LHELP) return;
  const Params& st = r.st;
  LatheState& lt = lathe(r);
  const int n = st.NPARAM;

  // The tip quadrant alone is no tool change.
  if (n == 3 && st.WORD[2].starts("QUADRT")) {
    if (!st.LNUM[3]) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    if (!quadrant(r, st.PARAM[3])) return;
    lt.NOSEQ = st.PARAM[3];
    setNoses(r);
    return;
  }

  if (!wholeStations(r)) return;

  if (r.is.ITLSEQ > 0) {
    MACALL(r, r.mac.body[MAC_RETRCT]);
    // The next move compares its Z with the home Z.
    r.reg.preset(RN_Z1, r.geo.LOADPT[2]);
  }
  if (lt.RNGREQ > 0) r.is.SPDRNG = lt.RNGREQ;
  ++r.is.ITLSEQ;

  // TURRET/n: the station's word at once.
  if (n == 2 && st.LNUM[2]) {
    r.reg.set(RN_T1, st.PARAM[2] * 100.0);
    NCOUT(r);
    return;
  }
  // TURRET/ADJUST,a: the last station with another offset.
  if (n == 3 && st.WORD[2].starts("ADJUST")) {
    if (!st.LNUM[3]) {
      error(r, Msg::NumberExpected, st.ISN);
      return;
    }
    r.reg.set(RN_T1, lt.station * 100.0 + st.PARAM[3]);
    NCOUT(r);
    return;
  }

  // The full form: keyword and number pairs, T = 100 x station + offset.
  // An error in the pairs stops the pair walk.
  double t = 0;
  bool whole = true;
  for (int k = 2; k <= n; k += 2) {
    if (st.LNUM[k]) {
      report(r, Msg::LatheWordExpected);
      whole = false;
      break;
    }
    if (k + 1 > n || !st.LNUM[k + 1]) {
      report(r, Msg::LatheNumberExpected);
      whole = false;
      break;
    }
    const Text<16>& w = st.WORD[k];
    const double v = st.PARAM[k + 1];
    if (w.starts("FACE") || w.starts("TOOL")) {
      lt.station = v;
      t = v * 100.0 + t;
    } else if (w.starts("GAGE")) {
      r.rs.TLLEN = v * r.rs.UNITFC;  // a length of the part program's units, as LOADTL's LENGTH
      ++k;  // GAGE,g,g2: the second value is not used
    } else if (w.starts("QUADRT")) {
      if (quadrant(r, v)) lt.NOSEQ = v;
    } else if (w.starts("ADJUST")) {
      t += v;
    } else {
      report(r, Msg::LatheParameter, w.sv());
      whole = false;
      break;
    }
    r.reg.preset(RN_T1, t);
  }
  if (whole) {
    r.is.IFMODE = 0;
    walk(r, r.mac.body[r.is.ITLSEQ == 1 ? MAC_TLCHG1 : MAC_TLCHG], r.is.ITLSEQ == 1, toolComment(r));
  }
  restartNext(r);
  setNoses(r);
}

}  // namespace zem::turning
