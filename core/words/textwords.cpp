// Text words: statements whose text passes from the part program to the NC
// program. DISPLY writes a comment and switches the comment output of PPRINT;
// PPRINT writes operator messages as comments when they are wanted; DPRINT
// writes a print-to-screen command of the control; INSERT writes a line of
// machine code as it stands (optionally numbered); PLABEL writes one block
// given as a macro line.
//
// The reader keeps a text statement's line as written, moved left over its
// six-character word: the text starts with its separator ("/", a blank, or
// the text itself as in PPRINT(TEXT)). Positions below count from 1 there.

#include <array>
#include <string_view>

#include "core/kernel/errmsg.h"
#include "core/kernel/fmt.h"
#include "core/kernel/help.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "core/words/wordutil.h"

namespace zem {

namespace {

constexpr auto kInsertHelp = std::to_array<std::string_view>({
    "INSERT machine code function.",
    "=============================",
    "",
    "Syntax:",
    "--------",
    "INSERTcharacter text",
    "       or",
    "INSERT/character text",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "INSERTG80G49           ===>     G80G49",
    "",
    "INSERT/G80G49          ===>     N12G80G49",
    "",
});
static_assert(kInsertHelp.size() == 15);

constexpr auto kPprintHelp = std::to_array<std::string_view>({
    "PPRINT message function.",
    "========================",
    "",
    "Syntax:",
    "--------",
    "PPRINT character text ",
    "PPRINT(character text)",
    "",
    "Example:                        Varnic",
    "-----------                     -----------",
    "PPRINT(THIS IS A MESSAGE)  ===> (THIS IS A MESSAGE)",
    "",
});
static_assert(kPprintHelp.size() == 12);

// The last column each word reads of its text.
constexpr int kDisplyCols = 72;
constexpr int kDprintCols = 72;
constexpr int kInsertCols = 66;
constexpr int kPprintCols = 66;
constexpr int kPlabelCols = 80;
constexpr int kCommentLen = 80;  // a comment line of DISPLY

// The statement's text from position `from` up to its last non-blank
// character at or before column `last` (empty when there is none).
std::string_view textOf(const Run& r, int from, int last) {
  const Text<240>& card = r.st.CARD;
  int end = last;
  while (end >= from && card.at(end) == ' ') --end;
  return end >= from ? card.sub(from, end - from + 1) : std::string_view();
}

// COMCLS is written with all six of its characters.
std::string_view commentClose(const Run& r) { return r.ch.COMCLS.sv(); }

}  // namespace

void PPDISP(Run& r) {
  const Text<240>& card = r.st.CARD;
  // The text follows "DISPLY/" where the line holds it (a statement the
  // reader did not move), else the separator "/" or the first character.
  int from = card.at(1) == '/' ? 2 : 1;
  if (std::size_t p = card.sub(1, 120).find("DISPLY/"); p != std::string_view::npos)
    from = static_cast<int>(p) + 8;
  const std::string_view text = textOf(r, from, kDisplyCols);

  if (text.starts_with("ON")) {
    r.fl.LDISP = true;
    return;
  }
  if (text.starts_with("OFF")) {
    r.fl.LDISP = false;
    return;
  }

  Line l;
  l.A(words::commentOpen(r)).A(text).A(commentClose(r));
  const std::string_view comment = l.str().substr(0, static_cast<std::size_t>(l.size() < kCommentLen ? l.size() : kCommentLen));
  if (r.fl.LSQCOM) {
    TXTOUT(r, 1, comment);
    return;
  }
  if (!r.f.nc.isOpen()) {
    // A configuration line: the switch state is all it can set.
    r.lst(kNotWritten);
    return;
  }
  // The whole 80-character field, a shorter comment padded with blanks.
  Line full;
  full.A(comment).X(kCommentLen - static_cast<int>(comment.size()));
  r.f.nc.line(full);
  r.lst(full);
  r.con_(full);
}

namespace {

// An operator message of the small machines: a text in parentheses goes to
// the NC file as written, through column 66 with its blanks; every text
// goes to the listing and the console.
void verbatimPprint(Run& r) {
  const int from = r.st.CARD.at(1) == '/' ? 2 : 1;
  const std::string_view text = r.st.CARD.sub(from, kPprintCols - from + 1);
  if (text.starts_with("(")) r.f.nc.line(text);
  r.lst(text);
  r.con_(text);
}

}  // namespace

void PPPPRI(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kPprintHelp}});
    return;
  }
  if (r.prog->words.pprint == PprintForm::Verbatim) {
    verbatimPprint(r);
    return;
  }
  std::string_view text = textOf(r, 1, kPprintCols);
  // COMOPN without its trailing blanks (an inner blank stays).
  const std::string_view open = r.ch.COMOPN.trim();
  const std::string_view key = r.ch.PPRKEY.trim();
  const bool keyed = !key.empty() && text.find(key) != std::string_view::npos;

  Line l;
  if (keyed || r.fl.LDISP) {
    l.A(open).A(text).A(commentClose(r));
    r.f.nc.line(l);
  } else if (text.starts_with("(")) {
    // A message in parentheses is a comment of its own: its parentheses
    // become the configured delimiters.
    if (text.ends_with(")")) text.remove_suffix(1);
    l.A(open).A(text.substr(1)).A(commentClose(r));
    r.f.nc.line(l);
  }
  r.con_(text);
}

void PPDPRI(Run& r) {
  const Text<240>& card = r.st.CARD;
  const int from = card.at(1) == '/' || card.at(1) == ' ' ? 2 : 1;
  const std::string_view text = textOf(r, from, kDprintCols);
  // The control's print command takes no blanks.
  char buf[kDprintCols + 1];
  std::size_t n = 0;
  for (char c : text) buf[n++] = c == ' ' ? '*' : c;
  Line l;
  l.A("DPRNT[").A(std::string_view(buf, n)).A("]");
  r.f.nc.line(l);
  r.lst(l);
  r.con_(l);
}

void PPINSE(Run& r) {
  if (r.fl.LHELP) {
    writeHelp(r, {{ALL, kInsertHelp}});
    return;
  }
  const bool numbered = r.st.CARD.at(1) == '/';
  const std::string_view text = textOf(r, numbered ? 2 : 1, kInsertCols);
  r.lst("  ENTER PPINSE");
  r.lst(text);
  if (!numbered) {
    r.f.nc.line(text);
    return;
  }
  // The sequence word: the letter of N1 and the number in four digits with
  // leading zeros and a blank after them ("N0012 "), whether or not
  // sequence numbers are on; a number of five digits takes the blank's
  // place ("N10000"). A longer one is refused: the line is not written. A
  // configuration without N1 has no letter for it: the line is reported,
  // not written without its number.
  if (!words::hasRegister(r, RN_N1)) return;
  const Reg* n1 = r.reg.slot(RN_N1);
  Line num;
  if (!fitField(r, num, r.rs.SEQNO, 5, 0, "SEQUENCE NUMBER", "THE INSERTED LINE: THE LINE IS NOT WRITTEN")) return;
  char word[7];
  word[0] = n1->REGLTR.at(1);
  const std::string_view digits = num.str();
  for (std::size_t i = 0; i < 5; ++i) {
    const char c = i < digits.size() ? digits[i] : ' ';
    word[i + 1] = c == ' ' ? '0' : c == '.' ? ' ' : c;
  }
  Line l;
  l.A(std::string_view(word, 6)).A(text);
  r.f.nc.line(l);
  // The next block carries the next number.
  r.rs.SEQNO += r.rs.SEQINC;
  r.reg.preset(RN_N1, r.rs.SEQNO);
}

void PPPLAB(Run& r) {
  const Text<80> line(r.st.CARD.sub(2, kPlabelCols - 1));
  PAROUT(r, line);
  // A quoted line is a text line, which PAROUT has written.
  if (line.at(1) != '"' && line.at(1) != '\'') NCOUT(r);
}

}  // namespace zem
