// The APT statement reader. One definition of the source syntax for the part
// program, the macro files and the configuration's setting lines.

#include <array>
#include <cstdint>
#include <cstring>

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/readerrules.h"
#include "core/kernel/run.h"
#include "core/kernel/state.h"
#include "core/kernel/text.h"

namespace zem {

namespace {

constexpr int kCardRead = 120;  // characters of one physical line that count
constexpr std::string_view kDashes =
    "-------------------------------------------------------------------";  // 67
static_assert(kDashes.size() == 67);

// Major words whose statement is a text: the rest of the line is kept as it
// stands instead of being split into words.
constexpr std::string_view kTextWords[] = {"PARTNO", "PPRINT", "TPRINT", "IPRINT",
                                           "DPRINT", "DISPLY", "PLABEL", "INSERT"};

// Reads one physical line into CARD positions 1-120 (blank-padded).
// Returns the characters read (at most 120; past them CARD is blank), -1 at
// the end of the file. A control character other than a tab is read as a
// blank: it is no part of any statement, and in a text it would reach the NC
// program (a NUL would end the text early). A line that goes on past column
// 120 with anything but blanks or a comment is marked as cut.
int readCard(Run& r, TextIn& in) {
  char* c = r.st.CARD.c;
  const int n = in.readLine(c, kCardRead);
  if (n < 0) {
    // No line: the end of the file, unless the read failed (a line longer
    // than any statement's, an input error) or a stop signal cut it short;
    // then the run stops here, before anything is made of it.
    checkRun(r);
    return -1;
  }
  // Eight characters at a time: a byte below 0x20 (a tab among them) or a
  // 0x7f sends the line to the exact pass; there seldom is one.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull, kHigh = 0x8080808080808080ull;
  std::uint64_t any = 0;
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    std::uint64_t x;
    std::memcpy(&x, c + i, 8);
    const std::uint64_t del = x ^ (kOnes * 0x7f);
    any |= ((x - kOnes * 0x20) & ~x) | ((del - kOnes) & ~del);
  }
  any &= kHigh;
  for (; i < n; ++i) any |= static_cast<unsigned char>(c[i]) < 0x20 || c[i] == 0x7f;
  if (any)
    for (int k = 0; k < n; ++k)
      if ((static_cast<unsigned char>(c[k]) < 0x20 && c[k] != '\t') || c[k] == 0x7f) c[k] = ' ';
  std::memset(c + n, ' ', static_cast<std::size_t>(kCardRead - n));
  std::memset(c + kCardRead, ' ', 240 - kCardRead);
  if (in.lastLineCut() && std::string_view(c, kCardRead).find("$$") == std::string_view::npos) r.st.cutLine = true;
  return n;
}

// Statements that a text's continuation line must not be: a "$" in column
// 72 of a text would take them in as text, and the machine would never see
// them. The word stands at the start of the line, followed by "/" (or, for
// the words marked, alone on it).
struct OwnLine {
  std::string_view word;
  bool alone;  // the word may stand alone on its line
};
constexpr OwnLine kOwnLines[] = {
    {"GOTO", false},   {"GODLTA", false}, {"FROM", false},   {"CIRCLE", false}, {"MOVARC", false},
    {"GOFWD", false},  {"TLON", false},   {"INDIRV", false}, {"TLAXIS", false}, {"LOADTL", false},
    {"LOAD", false},   {"CUTTER", false}, {"CYCLE", false},  {"SPINDL", false}, {"COOLNT", false},
    {"FEDRAT", false}, {"RAPID", true},   {"END", true},     {"FINI", true},
};

// True when the first `cols` columns of a line hold a motion or tool
// statement of its own.
bool ownStatement(std::string_view line) {
  const std::size_t at = line.find_first_not_of(' ');
  if (at == std::string_view::npos) return false;
  line.remove_prefix(at);
  for (const OwnLine& o : kOwnLines) {
    if (line.substr(0, o.word.size()) != o.word) continue;
    const std::string_view rest = line.substr(o.word.size());
    const std::size_t next = rest.find_first_not_of(' ');
    if (next == std::string_view::npos) return o.alone;
    if (rest[next] == '/') return true;
  }
  return false;
}

void echoLine(Run& r) { r.lst(r.st.CARD.sub(1, kCardRead)); }

void echoStatement(Run& r) {
  if (!r.fl.LMIXED) return;
  Line l;
  l.A(kDashes).A(" ISN = ").I(r.st.ISN, r.prog->reader.echoIsnWidth);
  r.lst(l);
  echoLine(r);
}

// Sequence field of CAM systems: "PT  " or "CIR " in columns 73-76 blanks
// columns 73-80.
void dropSequenceField(Text<240>& card) {
  std::string_view f = card.sub(73, 4);
  if (f == "PT  " || f == "CIR ") std::memset(card.c + 72, ' ', 8);
}

// What a character is to the statement syntax, one bit each.
enum : unsigned char {
  kLetter = 1,   // any other character: part of a word that is no number
  kDigit = 2,    // 0-9 and "-": part of a word that may be a number
  kPoint = 4,    // "."
  kSep = 8,      // "/", ";", "," and "=" end a word
  kDollar = 16,  // "$": continuation, "$$": comment to the end of the line
  kSkip = 32,    // blanks and parentheses are no part of any word
};
constexpr std::array<unsigned char, 256> kCharClass = [] {
  std::array<unsigned char, 256> t{};
  t.fill(kLetter);
  for (char c = '0'; c <= '9'; ++c) t[static_cast<unsigned char>(c)] = kDigit;
  t['-'] = kDigit;
  t['.'] = kPoint;
  for (char c : {'/', ';', ',', '='}) t[static_cast<unsigned char>(c)] = kSep;
  t['$'] = kDollar;
  for (char c : {' ', '(', ')'}) t[static_cast<unsigned char>(c)] = kSkip;
  return t;
}();
static_assert(kCharClass['A'] == kLetter && kCharClass['\t'] == kLetter && kCharClass['7'] == kDigit);

// After a "$" at column p of a card of len characters: true when it is a
// comment ("$$"), false when it continues the statement on the next line.
bool comment(const Params& st, int p) { return p < kCardRead && st.CARD.at(p + 1) == '$'; }

// Takes the statement in CARD (len characters read) apart, starting after
// column `after`. Every word is stored as it ends, a number with its value.
// A statement whose major word is none of `fullOnly` keeps its major word
// alone: the rest is passed over up to its end (continuation lines
// included) without being taken apart.
void takeApart(Run& r, TextIn& in, int after, int len, const MajorWords& fullOnly, int& nw, int& nlines) {
  Params& st = r.st;
  constexpr int kField = Text<16>::size();
  char word[kCardRead + 2 + kField];  // room for the word, its point and the blanks of its field
  int wlen = 0;
  bool spilled = false;  // the word ran on past the room (continued over lines)
  unsigned seen = 0;     // the classes of the word's characters
  int p = after;      // the columns of the card done

  auto endWord = [&]() {
    if (nw >= kMaxWords) {
      st.tooManyWords = true;  // the excess is dropped
    } else {
      ++nw;
      const bool numeric = !(seen & kLetter);
      st.LNUM[nw] = numeric;
      if (numeric && !(seen & kPoint) && wlen <= kCardRead) word[wlen++] = '.';
      // The word in its field: its first 16 characters, blank-padded.
      std::memset(word + wlen, ' ', kField);
      std::memcpy(st.WORD[nw].c, word, kField);
      if (numeric) {
        // The value is the whole word, never its first ten characters
        // alone; a word too long to hold is no number to trust.
        double v = 0;
        const NumberRead got = spilled ? NumberRead::kNoNumber : readNumber(std::string_view(word, wlen), v);
        if (got != NumberRead::kNumber) {
          st.badNumber = true;
          st.hugeNumber = st.hugeNumber || got == NumberRead::kTooLarge;
          v = 0;
        }
        st.PARAM[nw] = v;
      }
    }
    wlen = 0;
    spilled = false;
    seen = 0;
  };
  // A continuation: the rest of this line is dropped, the statement goes on
  // at column 1 of the next one. False at the end of the file.
  auto nextCard = [&]() {
    len = readCard(r, in);
    if (len < 0) {
      st.endInStatement = true;
      nlines = -1;
      return false;
    }
    ++nlines;
    if (r.fl.LMIXED) echoLine(r);
    p = 0;
    return true;
  };

  for (;;) {
    if (p >= len) {  // the rest of the card is blank
      endWord();
      break;
    }
    const char ch = st.CARD.c[p++];
    const unsigned cls = kCharClass[static_cast<unsigned char>(ch)];
    if (cls & (kSep | kDollar | kSkip)) {
      if (cls & kSkip) continue;
      if (cls & kDollar) {
        if (comment(st, p)) {
          endWord();
          break;
        }
        if (!nextCard()) return;
        continue;
      }
      endWord();
      if (nw == 1 && !fullOnly.whole(st.WORD[1].sv())) {
        // Only the major word is wanted: on to the statement's end.
        for (;;) {
          const void* d = p < len ? std::memchr(st.CARD.c + p, '$', static_cast<std::size_t>(len - p)) : nullptr;
          if (!d) return;
          p = static_cast<int>(static_cast<const char*>(d) - st.CARD.c) + 1;
          if (comment(st, p) || !nextCard()) return;
        }
      }
      continue;
    }
    if (wlen <= kCardRead)
      word[wlen++] = ch;
    else
      spilled = true;
    seen |= cls;
  }
  // A statement cut at column 120 holds no number to trust.
  if (st.cutLine) st.badNumber = true;
}

}  // namespace

void APTRX(Run& r, TextIn& in, int& nw, int& nlines, MajorWords fullOnly) {
  Params& st = r.st;
  nw = 0;
  nlines = 0;
  st.badNumber = false;
  st.hugeNumber = false;
  st.wordForNumber = false;
  st.tooManyWords = false;
  st.cutLine = false;
  st.cutText = false;
  st.endInStatement = false;
  st.joinedStatement = false;

  for (;;) {
    const int len = readCard(r, in);
    if (len < 0) {
      nlines = -1;
      return;
    }
    ++nlines;
    echoStatement(r);

    Text<240>& card = st.CARD;
    if (card.at(1) == '$' && card.at(2) == '$') {
      if (r.prog->reader.readOpname && card.sub(4, 16) == "OPERATION NAME :") {
        st.OPNAME.set(card.sub(20, 80));
        continue;
      }
      if (card.sub(3, 9) == "-> CUTTER") {
        takeApart(r, in, 5, len, fullOnly, nw, nlines);
        return;
      }
      if (card.sub(3, 7) == "-> CSYS") {
        // The matrix of a coordinate system follows on two lines.
        for (int i = 0; i < 2; ++i) {
          if (readCard(r, in) < 0) {
            nlines = -1;
            return;
          }
          ++nlines;
        }
      }
      continue;
    }

    std::string_view head = card.sub(1, 6);
    bool text = false;
    for (std::string_view w : kTextWords) text = text || head == w;
    if (text) {
      const bool join = r.prog->reader.textJoin;
      if (join && card.at(72) == '$') {
        // Columns 1-71 of this line and 1-49 of the next make the statement.
        char first[71];
        std::memcpy(first, card.c, 71);
        if (readCard(r, in) < 0) {
          st.endInStatement = true;
          nlines = -1;
          return;
        }
        ++nlines;
        char second[49];
        std::memcpy(second, card.c, 49);
        if (ownStatement(card.sub(1, kCardRead))) st.joinedStatement = true;
        std::memcpy(card.c, first, 71);
        std::memcpy(card.c + 71, second, 49);
      }
      // The joined text goes to the listing once more; a reader that takes
      // a text on one line leaves it to the echo.
      if (join) r.lst(card.sub(1, kCardRead));
      // Only text was cut: no word of a statement is lost.
      st.cutText = st.cutLine;
      st.cutLine = false;
      dropSequenceField(card);
      nw = 2;
      st.WORD[1].set(head);
      // The text is no word: nothing of the statement before may stand in
      // word 2 (a default line of a macro file would make the text one).
      st.WORD[2].set("");
      st.LNUM[1] = false;
      st.LNUM[2] = false;
      // The text (normally from the "/") moves to position 1.
      std::memmove(card.c, card.c + 6, 114);
      std::memset(card.c + 114, ' ', 240 - 114);
      return;
    }

    dropSequenceField(card);
    takeApart(r, in, 0, len, fullOnly, nw, nlines);
    return;
  }
}

}  // namespace zem
