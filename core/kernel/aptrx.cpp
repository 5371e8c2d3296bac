// The APT statement reader. One definition of the source syntax for the part
// program, the macro files and the configuration's setting lines.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/ctrlchar.h"
#include "core/kernel/readerrules.h"
#include "core/kernel/run.h"
#include "core/kernel/state.h"
#include "core/kernel/text.h"

namespace zem {

namespace {

constexpr int kCardRead = 120;  // characters of one physical line that count
// The listing's head of a statement: 67 dashes and its number.
constexpr std::string_view kIsnHead =
    "------------------------------------------------------------------- ISN = ";
static_assert(kIsnHead.size() == 67 + 7);

// Major words whose statement is a text: the rest of the line is kept as it
// stands instead of being split into words.
constexpr std::string_view kTextWords[] = {"PARTNO", "PPRINT", "TPRINT", "IPRINT",
                                           "DPRINT", "DISPLY", "PLABEL", "INSERT"};
// The first letters of those words: a statement that starts otherwise is
// no text, without a comparison with each.
constexpr std::array<bool, 256> kTextFirst = [] {
  std::array<bool, 256> t{};
  for (std::string_view w : kTextWords) t[static_cast<unsigned char>(w[0])] = true;
  return t;
}();

// True when the n characters at c (at least one to read) hold a text
// statement.
bool textStatement(const char* c, int n) {
  if (!kTextFirst[static_cast<unsigned char>(c[0])] || n < 6) return false;
  const std::string_view head(c, 6);
  bool text = false;
  for (std::string_view w : kTextWords) text = text || head == w;
  return text;
}

// True when the line in CARD holds a text statement.
bool textStatement(const Text<240>& card) { return textStatement(card.c, Text<240>::size()); }

// The next line into CARD as readCard reads it, when it is a plain line
// (one that ends within 120 characters and holds no control character) that
// the input holds whole: its characters (the line not yet taken: takeLine),
// or -1 (CARD not set) for any other line.
int peekCard(Run& r, TextIn& in) {
  int n = 0;
  const char* line = in.peekLine(kCardRead, n);
  if (!line || anyControl(line, static_cast<std::size_t>(n))) return -1;
  char* c = r.st.CARD.c;
  std::memcpy(c, line, static_cast<std::size_t>(n));
  std::memset(c + n, ' ', kCardRead);
  std::memset(c + kCardRead, ' ', kCardRead);
  return n;
}

// Reads one physical line into CARD positions 1-120 (blank-padded).
// Returns the characters read (at most 120; past them CARD is blank), -1 at
// the end of the file. A control character other than a tab is read as a
// blank: it is no part of any statement, and in a text it would reach the NC
// program (a NUL would end the text early). A line that goes on past column
// 120 with anything but blanks or a comment is marked as cut.
int readCard(Run& r, TextIn& in) {
  if (const int plain = peekCard(r, in); plain >= 0) {
    in.takeLine(plain);
    return plain;
  }
  char* c = r.st.CARD.c;
  const int n = in.readLine(c, kCardRead);
  if (n < 0) {
    // No line: the end of the file, unless the read failed (a line longer
    // than any statement's, an input error) or a stop signal cut it short;
    // then the run stops here, before anything is made of it.
    checkRun(r);
    return -1;
  }
  // A byte below 0x20 (a tab among them) or a 0x7f sends the line to the
  // exact pass; there seldom is one.
  if (anyControl(c, static_cast<std::size_t>(n)))
    for (int k = 0; k < n; ++k)
      if ((static_cast<unsigned char>(c[k]) < 0x20 && c[k] != '\t') || c[k] == 0x7f) c[k] = ' ';
  // Blank from n on (fixed lengths: stores, no call; the two overlap).
  static_assert(kCardRead * 2 == Text<240>::size());
  std::memset(c + n, ' ', kCardRead);
  std::memset(c + kCardRead, ' ', kCardRead);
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
  l.A(kIsnHead).I(r.st.ISN, r.prog->reader.echoIsnWidth);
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

// Powers of ten up to the most decimals a word of ten characters holds.
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

// The run of decimal digits at s (at most eight of them; s has eight
// characters to read) as a number, and its length into n, without a branch
// on any digit: the first byte that is no digit ends the run, and the digits
// are combined two, four, then eight at a time.
std::uint64_t digitRun(const char* s, int& n) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  std::uint64_t x;
  std::memcpy(&x, s, 8);
  if constexpr (std::endian::native == std::endian::big) x = __builtin_bswap64(x);  // the first character lowest
  const std::uint64_t t = x - kOnes * '0';
  // A byte at or past ten (or that borrowed: below "0") sets its high bit;
  // a carry only runs on from a byte that set its own.
  const std::uint64_t past = ((t + kOnes * 0x76) | t) & (kOnes * 0x80);
  n = past ? std::countr_zero(past) >> 3 : 8;
  // The digits to the top, the first one highest; zeros below them.
  const int shift = 32 - 4 * n;
  std::uint64_t v = (t << shift) << shift;
  v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FFull;
  v = (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFFull;
  v = (v * 10000 + (v >> 32)) & 0xFFFFFFFFull;
  return v;
}

constexpr int kField = Text<16>::size();  // the characters of a word's field

// The major word as most statements write it: from the first column, no
// digit, sign or point first, no blank, parenthesis or "$" up to its
// separator, within the first len characters of c (which has at least 16
// characters to read, past len too). Its field (its first 16 characters, blank-padded)
// goes into word (room for len and 16 more); returns the separator's
// column, 0 when the statement starts otherwise. The look stops at column
// len: past it lies CARD's blank, or, where a pass reads the line in the
// input's buffer, its line end and the lines after it.
int plainMajorWord(const char* c, int len, char* word) {
  if (kCharClass[static_cast<unsigned char>(c[0])] != kLetter) return 0;
  int q = 1;
  while (q < len && !(kCharClass[static_cast<unsigned char>(c[q])] & (kSep | kDollar | kSkip))) ++q;
  if (q >= len || kCharClass[static_cast<unsigned char>(c[q])] != kSep) return 0;
  std::memcpy(word, c, kField);  // a fixed length, no call
  std::memset(word + q, ' ', kField);
  return q;
}

// The statement comes with its major word alone.
void majorWordAlone(Params& st, const char* word, int& nw) {
  nw = 1;
  st.LNUM[1] = false;
  std::memcpy(st.WORD[1].c, word, kField);
}

// After a "$" at column p of a card of len characters: true when it is a
// comment ("$$"), false when it continues the statement on the next line.
bool comment(const Params& st, int p) { return p < kCardRead && st.CARD.at(p + 1) == '$'; }

// Takes the statement in CARD (len characters read) apart, starting after
// column `after`. Every word is stored as it ends, a number with its value.
// A statement whose major word is none of `fullOnly` keeps its major word
// alone: the rest is passed over up to its end (continuation lines
// included) without being taken apart.
void takeApart(Run& r, TextIn& in, int after, int len, const MajorWords& fullOnly, int& words, int& nlines) {
  Params& st = r.st;
  // The words counted here, handed back however the statement ends: a count
  // out of reach of the stores into the statement record, which are not
  // made to read it again.
  int nw = words;
  struct HandBack {
    int& to;
    const int& from;
    ~HandBack() { to = from; }
  } handBack{words, nw};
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
  // A number as statements write it ("-ddd.ddd", at most ten characters
  // with the point the reader adds, no blank inside) that a separator or
  // the end of the card ends: its characters and its value in one pass over
  // its digits, eight at a time, the value the F10.5 reading gives it,
  // stored as endWord stores a number word; p then stands at its end. False
  // (nothing done) for anything else, left to the loop below, a character
  // at a time.
  auto plainNumber = [&]() {
    const char* c = st.CARD.c;  // blank past len, and room for eight more
    int q = p;
    const bool neg = c[q] == '-';
    q += neg;
    int whole = 0, decimals = 0;
    const std::uint64_t w = digitRun(c + q, whole);
    q += whole;
    const bool point = c[q] == '.';
    std::uint64_t f = 0;
    if (point) {
      ++q;
      f = digitRun(c + q, decimals);
      q += decimals;
    }
    const int n = q - p;
    if (whole + decimals == 0 || n + !point > 10 || q > len ||
        (q < len && kCharClass[static_cast<unsigned char>(c[q])] != kSep))
      return false;
    p = q;
    if (nw >= kMaxWords) {
      st.tooManyWords = true;  // the excess is dropped
      return true;
    }
    ++nw;
    // Its field: its n characters, the point the reader adds, blanks (fixed
    // lengths, no call).
    char field[2 * kField];
    std::memcpy(field, c + q - n, kField);
    field[n] = '.';
    std::memset(field + n + !point, ' ', kField);
    std::memcpy(st.WORD[nw].c, field, kField);
    st.LNUM[nw] = true;
    const std::uint64_t m = w * kTens[decimals] + f;
    // (m is below 10^9: as a signed number it converts in one step.)
    const double v = static_cast<double>(static_cast<std::int64_t>(m)) / kPow10[static_cast<std::size_t>(decimals)];
    // The sign put on as a bit (the numbers' signs follow no pattern a
    // branch could learn); -0 becomes +0.
    st.PARAM[nw] = std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) | static_cast<std::uint64_t>(neg) << 63) + 0.0;
    return true;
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

  // The rest of a statement whose major word alone is wanted, passed over
  // up to its end (continuation lines included).
  auto passOver = [&]() {
    for (;;) {
      const void* d = p < len ? std::memchr(st.CARD.c + p, '$', static_cast<std::size_t>(len - p)) : nullptr;
      if (!d) return;
      p = static_cast<int>(static_cast<const char*>(d) - st.CARD.c) + 1;
      if (comment(st, p) || !nextCard()) return;
    }
  };

  // The statement's first word ended, and only the major word is wanted: on
  // to the statement's end.
  auto majorAlone = [&]() { return nw == 1 && !fullOnly.whole(st.WORD[1].sv()); };

  // A major word that starts with no digit, sign or point and runs without
  // a blank, parenthesis or "$" up to its separator (most do) is found with
  // one look at each character and stored as the loop below would store
  // it; most statements of a pass are of no interest to it past that.
  if (after == 0) {
    const int q = plainMajorWord(st.CARD.c, len, word);
    if (q > 0) {
      majorWordAlone(st, word, nw);
      p = q + 1;
      if (majorAlone()) {
        passOver();
        return;
      }
    }
  }

  for (;;) {
    if (wlen == 0 && p < len && plainNumber()) {
      // The number ends the card, or its separator follows.
      if (p >= len) break;
      ++p;
      if (majorAlone()) {
        passOver();
        return;
      }
      continue;
    }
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
      if (majorAlone()) {
        passOver();
        return;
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

// The next line where the input holds it, when a pass may pass it over
// unread: it ends with a newline within 120 characters and holds no control
// character (a carriage return is one), no character past 0x7e and no "$"
// (no continuation, no comment). Its characters (line: where they stand,
// with at least 16 to read), or -1 for any other line, and for one that the
// buffer does not hold sixteen characters at a time up to its end: the
// reading takes those. Sixteen characters are looked at side by side for
// the first that ends the look; a comparison gives all ones in each lane
// where it holds.
int plainPassLine(const TextIn& in, const char*& line) {
  const std::string_view held = in.held();
  if (held.size() < 16) return -1;
  using Chars = unsigned char __attribute__((vector_size(16)));
  using Signed = signed char __attribute__((vector_size(16)));
  const std::size_t last = std::min(held.size() - 16, static_cast<std::size_t>(kCardRead));
  for (std::size_t at = 0; at <= last; at += 16) {
    Chars x;
    std::memcpy(&x, held.data() + at, 16);
    // One more than a control character is at most 0x20, one more than
    // 0x7f or anything past it is negative as a signed character.
    const Chars stop = reinterpret_cast<Chars>(reinterpret_cast<Signed>(x + 1) < 0x21) | (x == '$');
    std::uint64_t half[2];
    std::memcpy(half, &stop, 16);
    if ((half[0] | half[1]) == 0) continue;
    if constexpr (std::endian::native == std::endian::big) {  // the first character lowest
      half[0] = __builtin_bswap64(half[0]);
      half[1] = __builtin_bswap64(half[1]);
    }
    const std::size_t end = at + static_cast<std::size_t>(half[0] ? std::countr_zero(half[0]) : 64 + std::countr_zero(half[1])) / 8;
    if (held[end] != '\n' || end > kCardRead) return -1;
    line = held.data();
    return static_cast<int>(end);
  }
  return -1;
}

// A statement of one line that a pass does not look for, taken with one
// look at the line where the input holds it: the major word and the lines
// read come out as the reading below gives them, and the line is taken.
// CARD is not written: it keeps what it held, and nothing that a pass runs
// reads it after a statement passed over. (Columns 73-80 play no part: a
// major word whose separator stands before them ends there, and one that
// runs on into a sequence field meets a blank first, taken or not.) False,
// with nothing read, for any other line (one with a control character to
// blank or a "$" to look into, a text, a longer line).
bool passedOver(Run& r, TextIn& in, const MajorWords& fullOnly, int& nw, int& nlines) {
  const char* line = nullptr;
  const int n = plainPassLine(in, line);
  if (n < 0 || textStatement(line, n)) return false;
  char word[kCardRead + kField];
  const int q = plainMajorWord(line, n, word);
  if (q == 0 || fullOnly.whole(std::string_view(word, kField))) return false;
  in.takeLine(n);
  nlines = 1;
  majorWordAlone(r.st, word, nw);
  return true;
}

}  // namespace

void APTRX(Run& r, TextIn& in, int& nw, int& nlines, const MajorWords& fullOnly) {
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
  // Most statements of a pass are of no interest to it.
  if (!fullOnly.all() && !r.fl.LMIXED && passedOver(r, in, fullOnly, nw, nlines)) return;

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

    if (textStatement(card)) {
      const std::string_view head = card.sub(1, 6);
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
