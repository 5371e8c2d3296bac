// Program header: PARTNO gives the program number and title; the START
// sequence is walked line by line with the program-number and title markers
// filled in; with SET/DATIME,ON the date and time of the run are stamped into
// the NC program, the listing and the status file.
//
// The main loop calls PPPART once, from the pre-pass that finds the first
// PARTNO, before any statement of the part program is processed: only the
// configuration can change what shapes the header.

#include <array>
#include <cstdio>

#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/kernel/msg.h"
#include "core/output/macrorules.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

constexpr std::array<std::string_view, 11> kHelp = {
    "PARTNO definition.",
    "==================",
    "",
    "Syntax:",
    "--------",
    "PARTNO character text &DATE",
    "",
    "Example:                          Varnic",
    "-----------                       -----------",
    "PARTNO 1234 OPERATION A    ====>  %",
    "                                  O1234 (OPERATION A)",
};

constexpr int kTextLen = 80;    // characters of the PARTNO text looked at
constexpr int kNumberLen = 8;   // digits of the program number
constexpr int kTitleLen = 66;   // characters of the title

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Program number and title of one run.
struct Header {
  Text<kNumberLen> number;  // blank-padded
  int numberLen = 0;
  Text<kTitleLen> title;
  int titleLen = 0;
  Text<80> titleComment;    // opening delimiter, title, closing delimiter field
};

// Number and title from the PARTNO text (what followed the word PARTNO).
void takeNumberAndTitle(Run& r, Header& h) {
  std::string_view text = r.st.CARD.sub(1, kTextLen);
  // 0-based positions: [start, last] is the text after the slash.
  int start = text[0] == '/' ? 1 : 0;
  int last = static_cast<int>(text.find_last_not_of(' '));
  if (text.find_last_not_of(' ') == std::string_view::npos) last = start - 1;

  int p = start;
  while (p <= last && text[static_cast<std::size_t>(p)] == ' ') ++p;
  int q = p;
  while (q <= last && q - p < kNumberLen && isDigit(text[static_cast<std::size_t>(q)])) ++q;
  // q is the first position after the number.
  int titleFrom = q;
  if (q > p) {
    h.number.set(text.substr(static_cast<std::size_t>(p), static_cast<std::size_t>(q - p)));
    h.numberLen = q - p;
    // A point that ends the number ("1001. PLATE.NC", as the converter
    // writes the NCI program number) belongs to it, not to the title.
    if (q <= last && text[static_cast<std::size_t>(q)] == '.' &&
        (q == last || text[static_cast<std::size_t>(q) + 1] == ' '))
      titleFrom = q + 1;
  } else {
    // No number: the default one, and the whole text is the title.
    h.number.set("0001");
    h.numberLen = 4;
    titleFrom = p;
  }
  if (last < titleFrom) {
    h.title.set("NO PART NUMBER");
    h.titleLen = 14;
  } else {
    while (titleFrom <= last && text[static_cast<std::size_t>(titleFrom)] == ' ') ++titleFrom;
    int len = last - titleFrom + 1;
    if (len > kTitleLen) len = kTitleLen;
    h.title.set(text.substr(static_cast<std::size_t>(titleFrom), static_cast<std::size_t>(len)));
    h.titleLen = len;
  }
  Line l;
  l.A(words::commentOpen(r)).A(h.title.sub(1, h.titleLen)).A(r.ch.COMCLS.sv());
  h.titleComment.set(l.str());
}

// A line written as it stands to the NC file and the listing: no sequence
// number, no block delete, not counted in the program size.
void direct(Run& r, std::string_view s) {
  r.f.nc.line(s);
  r.lst(s);
}

// A START line that begins with ":" or "O": the program-number line.
void programNumberLine(Run& r, Header& h, const Text<80>& line) {
  const char lead = line.at(1);
  Line l;
  l.A(std::string_view(&lead, 1));
  if (line.sub(2, 8) == "(PROGID)") {
    l.A(h.number.sub(1, h.numberLen));
    if (line.sub(11, 6) == "PARTNO") l.A(h.titleComment.sv());
    direct(r, l);
    return;
  }
  if (line.at(2) == '(') {
    // A number of its own between the brackets replaces the stored one for
    // the rest of the walk.
    int close = 11;
    for (int c = 3; c <= 10; ++c)
      if (line.at(c) == ')') {
        close = c;
        break;
      }
    h.number.set(line.sub(3, close - 3));
    l.A(h.number.sv());
    if (line.sub(close + 2, 6) == "PARTNO") l.A(h.titleComment.sv());
    direct(r, l);
    return;
  }
  warn(r, Msg::NoProgramNumber, r.st.ISN, " ");
  l.A("0001");
  direct(r, l);
}

// The title line: numbered through TXTOUT (the numbering restarts at 1) or,
// without SET/SEQNO,COMMSG, the 80 columns of the comment as they stand.
void titleLine(Run& r, const Header& h) {
  if (r.fl.LSQCOM) {
    r.rs.SEQNO = 1;
    r.reg.preset(RN_N1, 1);
    TXTOUT(r, 1, h.titleComment.trim());
  } else {
    direct(r, h.titleComment.sv());
  }
}

// The date line: " POSTPROCESSING  DATE: mm/dd/20yy  TIME: hh:mm:ss",
// blank-padded to 55 characters. The clock is read once, so date and time
// belong to the same moment.
Text<55> dateLine() {
  DateTime t = now();
  char buf[64];
  std::snprintf(buf, sizeof buf, " POSTPROCESSING  DATE: %02d/%02d/20%02d  TIME: %02d:%02d:%02d", t.month % 100,
                t.day % 100, t.year % 100, t.hour % 100, t.minute % 100, t.second % 100);
  return Text<55>(buf);
}

}  // namespace

void RDDATE(int& year, int& month, int& day) {
  DateTime t = now();
  year = t.year % 100;
  month = t.month;
  day = t.day;
}

void RDTIME(int& hour, int& minute, int& second) {
  DateTime t = now();
  hour = t.hour;
  minute = t.minute;
  second = t.second;
}

void PPPART(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kHelp}});
    return;
  }
  Header h;
  takeNumberAndTitle(r, h);

  const MacroBody& start = r.mac.body[MAC_START];
  for (int n = 1; n <= r.prog->mac.lines && n <= kMacroLines; ++n) {
    const Text<80>& line = start.line[n];
    if (line.starts("END")) break;
    const char c1 = line.at(1);
    const WordRules& w = r.prog->words;
    if ((c1 == ':' && w.startColon) || c1 == 'O') {
      programNumberLine(r, h, line);
    } else if (line.starts("PARTNO")) {
      titleLine(r, h);
    } else if (c1 == '"' && line.sub(2, 8) == "(-PROGID" && w.startProgidQuote) {
      // "(-PROGID text": the number in place of PROGID, the closing quote dropped.
      std::string_view s = line.sv();
      std::size_t last = s.find_last_not_of(' ');
      Line l;
      l.A("(-").A(h.number.sub(1, h.numberLen));
      if (last != std::string_view::npos && last > 9) l.A(s.substr(9, last - 9));
      direct(r, l);
    } else {
      PAROUT(r, line);
      if (c1 != '"' && c1 != '\'') NCOUT(r);
    }
  }

  r.sta("");
  r.con_("");

  if (r.fl.LDATIM) {
    Text<55> d = dateLine();
    Line l;
    l.A(words::commentOpen(r)).A(d.sub(1, 49)).A(r.ch.COMCLS.sv());
    r.f.nc.line(l);
    r.lst(d.sv());
    r.sta(d.sv());
  }
  r.fl.LPARTN = true;
}

}  // namespace zem
