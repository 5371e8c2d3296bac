// NCI line reader. An NCI file is a list of records, each a code line (one
// number) and a parameter line (values separated by blanks or commas).
// APTRX turns one logical line into words with their values; the text
// records take their second line raw instead (RAWLIN).
#include <array>

#include "converter/cnv.h"

namespace zem::cnv {

// ---------------------------------------------------------------- memory source

int MemSource::readLine(char* dst, int cap) {
  if (p_ >= end_) return -1;
  int n = 0;
  while (p_ < end_) {
    const char c = *p_++;
    if (c == '\n') break;
    if (c == '\r') {
      // CR LF, or a CR alone, ends the line (as in a file).
      if (p_ < end_ && *p_ == '\n') ++p_;
      break;
    }
    if (n < cap) dst[n++] = c;
  }
  return n;
}

namespace {

// Lines that carry free text after a six-character keyword: the reader
// hands them back as two words, keyword and text, without splitting.
constexpr std::array<std::string_view, 4> kTextWords = {"PARTNO", "PPRINT", "DISPLY", "INSERT"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that end a word, and characters the splitter passes over.
bool isSeparator(char c) { return c == '/' || c == ';' || c == ',' || c == '='; }
bool isSkipped(char c) { return c == ' ' || c == '(' || c == ')'; }
bool isWordChar(char c) { return c != 0 && !isSeparator(c) && !isSkipped(c) && c != '$'; }

// The word being built. A word ends at the latest at the end of its
// physical line, so all of it fits (with the point a whole number gets);
// the record stores its first kWordLen characters, its value is read from
// all of them.
struct WordBuf {
  char c[kLineLen + 1];
  int kept = 0;        // characters stored in c
  int len = 0;         // characters seen
  bool numeric = true;  // only digits, "-" and "."
  bool point = false;   // a "." was seen
  int points = 0;       // how many "."
  int digits = 0;       // how many digits
  bool lateMinus = false;  // a "-" after the first character
  // A new word; the characters of the last are overwritten as they come.
  void reset() {
    kept = len = points = digits = 0;
    numeric = true;
    point = lateMinus = false;
  }
  void add(char ch) {
    if (kept < kLineLen) c[kept++] = ch;
    if (ch == '.') {
      point = true;
      ++points;
    } else if (ch == '-') {
      if (len > 0) lateMinus = true;
    } else if (isDigit(ch)) {
      ++digits;
    } else {
      numeric = false;
    }
    ++len;
  }
};

// Stores the word built so far as the next word of the record. cut: the
// line was cut at column 180 in the middle of this word.
void storeWord(NCIREC& r, WordBuf& b, bool cut) {
  if (r.nw >= kMaxWords) {
    r.overflow = true;
    b.reset();
    return;
  }
  const int k = ++r.nw;
  // A whole number gets its point, so that it reads as written.
  if (b.numeric && !b.point) b.c[b.kept++] = '.';
  const int stored = std::min(b.kept, kWordLen);
  std::memcpy(r.w[k], b.c, static_cast<std::size_t>(stored));
  std::memset(r.w[k] + stored, ' ', static_cast<std::size_t>(kWordLen - stored));
  r.num[k] = b.numeric;
  r.ok[k] = false;
  if (b.numeric) {
    if (b.digits == 0) {
      // ".", "-" or "-." (also the empty word between two separators):
      // numeric by its characters, but no number the records can use.
      r.p[k] = 0.0;
    } else if (b.points <= 1 && !b.lateMinus && !cut) {
      // The whole word, not its first ten characters; a number of 1E9 or
      // more is no value a record can use.
      double v;
      if (readNumber(std::string_view(b.c, static_cast<std::size_t>(b.kept)), v) == NumberRead::kNumber) {
        r.p[k] = v;
        r.ok[k] = true;
      }
    }
  }
  b.reset();
}

// Reads the next physical line into r.line and prepares it: blank-padded
// to 180 columns, blanks up to the last non-blank turned into commas,
// "$$" comment lines passed over. A text line is stored as two words at
// once. Returns 0 for a line to split, 1 for a text line, -1 at the end of
// the input. past is the character after column 180 of a longer line
// (0 otherwise); last is the column of the last non-blank (0: none).
int prepare(Run& R, char& past, int& last) {
  NCIREC& r = R.rec;
  char buf[kLineLen + 1];
  for (;;) {
    int n = R.nci->readLine(buf, kLineLen + 1);
    if (n < 0) return -1;
    ++r.lineNo;
    past = n > kLineLen ? buf[kLineLen] : 0;
    if (n > kLineLen) n = kLineLen;
    std::memcpy(r.line, buf, static_cast<std::size_t>(n));
    std::memset(r.line + n, ' ', static_cast<std::size_t>(kLineLen - n));
    last = kLineLen;
    while (last > 0 && r.line[last - 1] == ' ') --last;
    for (int i = 0; i < last; ++i)
      if (r.line[i] == ' ') r.line[i] = ',';
    if (r.line[0] == '$' && r.line[1] == '$') continue;
    const std::string_view head(r.line, 6);
    for (std::string_view t : kTextWords) {
      if (head != t) continue;
      r.nw = 2;
      std::memcpy(r.w[1], r.line, 6);
      std::memset(r.w[1] + 6, ' ', kWordLen - 6);
      r.num[1] = r.num[2] = false;
      r.ok[1] = r.ok[2] = false;
      // The text that follows the keyword becomes the start of the line;
      // the last six columns keep what they held.
      std::memmove(r.line, r.line + 6, kLineLen - 6);
      return 1;
    }
    return 0;
  }
}

}  // namespace

int APTRX(Run& R, ReadEnd& end) {
  NCIREC& r = R.rec;
  r.nw = 0;
  r.overflow = false;
  end = ReadEnd::kLine;
  char past = 0;
  int last = 0;
  int kind = prepare(R, past, last);
  if (kind < 0) {
    end = ReadEnd::kBefore;
    return 0;
  }
  if (kind == 1) return r.nw;

  WordBuf b;
  int pos = 0;
  for (;;) {
    // Past the last non-blank the line holds only blanks, which are passed
    // over: the scan may as well end there.
    if (pos >= last) {
      // The scan passes column 180: the word in progress ends here.
      // It was cut when the line ran on past column 180 inside it.
      storeWord(r, b, isWordChar(r.line[kLineLen - 1]) && isWordChar(past));
      break;
    }
    const char c = r.line[pos];
    if (isSeparator(c)) {
      storeWord(r, b, false);
      ++pos;
    } else if (isSkipped(c)) {
      ++pos;
    } else if (c == '$') {
      // A word written directly against the dollar sign ends there.
      if (b.len > 0) storeWord(r, b, false);
      if (pos + 1 < kLineLen && r.line[pos + 1] == '$') break;  // "$$": the rest is a comment
      // "$": the line goes on on the next line.
      kind = prepare(R, past, last);
      if (kind < 0) {
        end = ReadEnd::kInside;
        return 0;
      }
      if (kind == 1) return r.nw;
      pos = 0;
    } else {
      b.add(c);
      ++pos;
    }
  }
  return r.nw;
}

bool RAWLIN(Run& R) {
  char buf[kLineLen];
  const int n = R.nci->readLine(buf, kLineLen);
  if (n < 0) return false;
  ++R.rec.lineNo;
  std::memcpy(R.raw, buf, static_cast<std::size_t>(n));
  std::memset(R.raw + n, ' ', static_cast<std::size_t>(kLineLen - n));
  int last = kLineLen;
  while (last > 0 && R.raw[last - 1] == ' ') --last;
  R.rawLen = last;
  return true;
}

void ECHO(Run& R) {
  if (!R.cfg.debug) return;
  Line l;
  l.A("$$").A(std::string_view(R.rec.line, kLineLen));
  R.apt->line(l);
}

void ECHORAW(Run& R) {
  if (!R.cfg.debug) return;
  Line l;
  l.A("$$").A(std::string_view(R.raw, kLineLen));
  R.apt->line(l);
}

bool READP(Run& R) {
  ReadEnd end;
  APTRX(R, end);
  if (end != ReadEnd::kLine) {
    if (HALTED(R)) return false;
    CNVERR(R, Err::kEndInside);
    R.stop = Stop::kCutOff;
    return false;
  }
  ECHO(R);
  if (R.rec.overflow) CNVERR(R, Err::kTooManyWords);
  return true;
}

bool READRAW(Run& R) {
  if (!RAWLIN(R)) {
    if (HALTED(R)) return false;
    CNVERR(R, Err::kEndInside);
    R.stop = Stop::kCutOff;
    return false;
  }
  ECHORAW(R);
  return true;
}

bool NEED(Run& R, std::uint32_t mask) {
  const NCIREC& r = R.rec;
  for (int i = 1; i < 32; ++i) {
    if (!(mask & bit(i))) continue;
    if (i <= r.nw && r.ok[i]) continue;
    Line d;
    d.A("P").I(i, i < 10 ? 1 : 2);
    if (i > r.nw) {
      CNVERR(R, Err::kMissingValue, d.str());
    } else {
      std::string_view w(r.w[i], kWordLen);
      while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
      d.A(" = ").A(w);
      CNVERR(R, Err::kBadValue, d.str());
    }
    return false;
  }
  return true;
}

}  // namespace zem::cnv
