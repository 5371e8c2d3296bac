// NCI line reader: how one line becomes words, values and flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter/cnv.h"

namespace zem::cnv {
namespace {

// A reader over a text held in memory.
struct Reader {
  explicit Reader(std::string text) : text_(std::move(text)), src_(text_) {
    R.nci = &src_;
    R.apt = &apt_;
    R.sta = &sta_;
    R.con = &con_;
  }
  int read(ReadEnd& end) { return APTRX(R, end); }
  int read() {
    ReadEnd end;
    const int n = APTRX(R, end);
    EXPECT_EQ(end, ReadEnd::kLine);
    return n;
  }
  std::string word(int i) const {
    std::string w(R.rec.w[i], kWordLen);
    return w.substr(0, w.find_last_not_of(' ') + 1);
  }
  std::string line() const { return std::string(R.rec.line, kLineLen); }

  Run R;

 private:
  std::string text_;
  MemSource src_;
  StringSink apt_, sta_;
  ScriptConsole con_;
};

// One line read from a fresh reader: the words as stored, whether each is
// a usable number, and its value.
struct WordCase {
  const char* name;
  const char* text;
  std::vector<std::string> words;
  std::vector<int> ok;  // 1: usable number, 0: not
  std::vector<double> values;  // checked where ok
};

const WordCase kWords[] = {
    {"code line", "0", {"0."}, {1}, {0}},
    {"code 1000", "1000", {"1000."}, {1}, {1000}},
    {"single blanks", "1 2.5 -3", {"1.", "2.5", "-3."}, {1, 1, 1}, {1, 2.5, -3}},
    {"commas", "4,5,6", {"4.", "5.", "6."}, {1, 1, 1}, {4, 5, 6}},
    {"two blanks give an empty word", "1  2", {"1.", ".", "2."}, {1, 0, 1}, {1, 0, 2}},
    {"leading blank shifts the values", " 7 8", {".", "7.", "8."}, {0, 1, 1}, {0, 7, 8}},
    {"trailing comma", "1,2,", {"1.", "2.", "."}, {1, 1, 0}, {1, 2, 0}},
    {"other separators", "1/2;3=4", {"1.", "2.", "3.", "4."}, {1, 1, 1, 1}, {1, 2, 3, 4}},
    {"brackets are passed over", "(1,2)", {"1.", "2."}, {1, 1}, {1, 2}},
    {"comment after $$", "1 2 $$ 3 4", {"1.", "2."}, {1, 1}, {1, 2}},
    {"word against $$", "1 2$$3", {"1.", "2."}, {1, 1}, {1, 2}},
    {"a longer number is read whole", "-1234.56789", {"-1234.56789"}, {1}, {-1234.56789}},
    {"leading zeros past the tenth character", "0000000001.5", {"0000000001.5"}, {1}, {1.5}},
    {"ten characters with a leading zero", "0123456789", {"0123456789."}, {1}, {123456789}},
    {"nine digits", "999999999", {"999999999."}, {1}, {999999999}},
    {"decimals past the tenth character", "0.000000000025", {"0.000000000025"}, {1}, {2.5e-11}},
    {"longer than the stored word", "000000000000000000000012.75", {"0000000000000000"}, {1}, {12.75}},
    {"ten digits are 1E9 or more: no usable number", "1234567890", {"1234567890."}, {0}, {0}},
    {"minus 1E9", "-1000000000.0", {"-1000000000.0"}, {0}, {0}},
    {"letter: not numeric", "1 A2 3", {"1.", "A2", "3."}, {1, 0, 1}, {1, 0, 3}},
    {"plus sign: not numeric", "+5", {"+5"}, {0}, {0}},
    {"minus inside: not a number", "1-2", {"1-2."}, {0}, {0}},
    {"two points: not a number", "1..2", {"1..2"}, {0}, {0}},
    {"lone minus", "-", {"-."}, {0}, {0}},
    {"long word kept to 16", "12345678901234567890", {"1234567890123456"}, {0}, {0}},
    {"CR LF line end", "1 2\r", {"1.", "2."}, {1, 1}, {1, 2}},
    {"tab is a character", "1\t2", {"1\t2"}, {0}, {0}},
    {"blank line: one empty word", "", {"."}, {0}, {0}},
};

TEST(Aptrx, WordsValuesAndFlags) {
  for (const WordCase& c : kWords) {
    Reader r(std::string(c.text) + "\n");
    ASSERT_EQ(r.read(), static_cast<int>(c.words.size())) << c.name;
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      EXPECT_EQ(r.word(k), c.words[i]) << c.name << " word " << k;
      EXPECT_EQ(r.R.rec.ok[k], c.ok[i] == 1) << c.name << " word " << k;
      if (c.ok[i]) {
        EXPECT_DOUBLE_EQ(r.R.rec.p[k], c.values[i]) << c.name << " word " << k;
      }
    }
  }
}

TEST(Aptrx, LineWithoutWords) {
  // "(" is passed over and "$$" starts the comment: nothing is stored.
  Reader r("($$ note\n");
  EXPECT_EQ(r.read(), 0);
}

TEST(Aptrx, BlanksBecomeCommasUpToTheLastNonBlank) {
  Reader r(" 1  2   \n");
  r.read();
  EXPECT_EQ(r.line(), ",1,,2" + std::string(kLineLen - 5, ' '));
}

TEST(Aptrx, WordThatIsNotANumberKeepsTheEarlierValue) {
  Reader r("7 8 9\n1 A2 3\n");
  r.read();
  ASSERT_EQ(r.read(), 3);
  EXPECT_FALSE(r.R.rec.num[2]);
  EXPECT_EQ(r.R.rec.p[2], 8.0);
  EXPECT_FALSE(r.R.rec.ok[2]);
}

TEST(Aptrx, CommentLinesArePassedOver) {
  Reader r("$$ first\n$$ second\n5\n");
  ASSERT_EQ(r.read(), 1);
  EXPECT_EQ(r.R.rec.p[1], 5.0);
  EXPECT_EQ(r.R.rec.lineNo, 3);
}

TEST(Aptrx, TextLineIsKeywordAndText) {
  Reader r("PPRINT hello world\n");
  ASSERT_EQ(r.read(), 2);
  EXPECT_EQ(r.word(1), "PPRINT");
  EXPECT_FALSE(r.R.rec.num[1]);
  EXPECT_FALSE(r.R.rec.num[2]);
  // Shifted left by six; the last six columns keep what they held.
  EXPECT_EQ(r.line(), ",hello,world" + std::string(kLineLen - 12, ' '));
}

TEST(Aptrx, DollarContinuesTheLine) {
  const char* texts[] = {"1 2 $\n3 4\n", "1 2$\n3 4\n", "1,2,$\n3,4\n"};
  for (const char* t : texts) {
    Reader r(t);
    ASSERT_EQ(r.read(), 4) << t;
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(r.R.rec.p[k], k) << t;
  }
}

TEST(Aptrx, LineCutAtColumn180) {
  // 35 words of five characters end at column 175; the 36th starts at 176
  // and runs past column 180: it is cut and not a usable number, and the
  // word after it is lost.
  std::string line;
  for (int i = 0; i < 35; ++i) line += "1.25 ";
  line += "98765432 7";
  Reader r(line + "\n");
  ASSERT_EQ(r.read(), 36);
  EXPECT_TRUE(r.R.rec.ok[35]);
  EXPECT_EQ(r.word(36), "98765.");
  EXPECT_FALSE(r.R.rec.ok[36]);
  // Cut at a separator, the last word stands.
  std::string line2;
  for (int i = 0; i < 36; ++i) line2 += "1.25 ";
  Reader r2(line2 + "7\n");
  ASSERT_EQ(r2.read(), 36);
  EXPECT_TRUE(r2.R.rec.ok[36]);
}

TEST(Aptrx, MoreWordsThanTheRecordHolds) {
  // Three lines of 50 words continued with "$": 150 words, 100 kept.
  std::string text;
  for (int l = 0; l < 3; ++l) {
    for (int i = 0; i < 50; ++i) text += std::to_string(l * 50 + i + 1) + " ";
    text += l < 2 ? "$\n" : "\n";
  }
  Reader r(text);
  EXPECT_EQ(r.read(), kMaxWords);
  EXPECT_TRUE(r.R.rec.overflow);
  EXPECT_EQ(r.R.rec.p[kMaxWords], kMaxWords);
  // The next call starts clean.
  Reader r2("1 2\n");
  r2.read();
  EXPECT_FALSE(r2.R.rec.overflow);
}

TEST(Aptrx, EndOfInput) {
  {
    Reader r("");
    ReadEnd end;
    EXPECT_EQ(r.read(end), 0);
    EXPECT_EQ(end, ReadEnd::kBefore);
  }
  {
    Reader r("$$ only a comment\n");
    ReadEnd end;
    r.read(end);
    EXPECT_EQ(end, ReadEnd::kBefore);
  }
  {
    Reader r("1 2 $\n");
    ReadEnd end;
    r.read(end);
    EXPECT_EQ(end, ReadEnd::kInside);
  }
  {
    // A last line without its line end is still a line.
    Reader r("42");
    EXPECT_EQ(r.read(), 1);
    EXPECT_EQ(r.R.rec.p[1], 42.0);
  }
}

TEST(Aptrx, RawLineIsNotSplit) {
  Reader r("  A, B  C  \n");
  ASSERT_TRUE(RAWLIN(r.R));
  EXPECT_EQ(std::string(r.R.raw, 11), "  A, B  C  ");
  EXPECT_EQ(r.R.rawLen, 9);
  EXPECT_FALSE(RAWLIN(r.R));
}

}  // namespace
}  // namespace zem::cnv
