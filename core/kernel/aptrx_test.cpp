#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"
#include "core/kernel/run.h"
#include "tests/support/rng.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using test::TestRun;

struct Word {
  std::string text;             // the word as stored, trailing blanks dropped
  std::optional<double> value;  // set when the word is a number
};

struct ReaderCase {
  friend void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::string input;
  int nw;
  int nlines;
  std::vector<Word> words;
};

std::string col72(std::string head, char c72) {
  head.resize(71, ' ');
  head.push_back(c72);
  return head;
}

const ReaderCase kCases[] = {
  {"simple_goto", "GOTO/1,2,3\n", 4, 1, {{"GOTO", {}}, {"1.", 1.0}, {"2.", 2.0}, {"3.", 3.0}}},
  {"continuation", "GOTO/1,2,$ dropped\n3\n", 4, 2, {{"GOTO", {}}, {"1.", 1.0}, {"2.", 2.0}, {"3.", 3.0}}},
  {"continuation_joins_word", "GOTO/12$\n34,5\n", 3, 2, {{"GOTO", {}}, {"1234.", 1234.0}, {"5.", 5.0}}},
  {"blanks_and_word", "FEDRAT/ 10 , IPM\n", 3, 1, {{"FEDRAT", {}}, {"10.", 10.0}, {"IPM", {}}}},
  {"comment_after", "SPINDL/1200,CLW $$ remark, 5\n", 3, 1, {{"SPINDL", {}}, {"1200.", 1200.0}, {"CLW", {}}}},
  {"blanks_inside_word", "LOAD TL/3\n", 2, 1, {{"LOADTL", {}}, {"3.", 3.0}}},
  {"parentheses_skipped", "GOTO/(1),2\n", 3, 1, {{"GOTO", {}}, {"1.", 1.0}, {"2.", 2.0}}},
  {"empty_word_is_zero", "GOTO/1,,3\n", 4, 1, {{"GOTO", {}}, {"1.", 1.0}, {".", 0.0}, {"3.", 3.0}}},
  {"trailing_separator", "RAPID/\n", 2, 1, {{"RAPID", {}}, {".", 0.0}}},
  {"blank_line", "\n", 1, 1, {{".", 0.0}}},
  {"indented_comment", "   $$ note\n", 1, 1, {{".", 0.0}}},
  {"plus_and_exponent_are_words", "X/+5,1.0E-3\n", 3, 1, {{"X", {}}, {"+5", {}}, {"1.0E-3", {}}}},
  {"read_whole_past_ten", "GOTO/-1234.56789\n", 2, 1, {{"GOTO", {}}, {"-1234.56789", -1234.56789}}},
  {"leading_zeros_past_ten", "GOTO/0000000001.5,2,0\n", 4, 1,
   {{"GOTO", {}}, {"0000000001.5", 1.5}, {"2.", 2.0}, {"0.", 0.0}}},
  {"ten_characters_leading_zero", "GOTO/0123456789\n", 2, 1, {{"GOTO", {}}, {"0123456789.", 123456789.0}}},
  {"nine_digits", "GOTO/-99999999,999999999\n", 3, 1,
   {{"GOTO", {}}, {"-99999999.", -99999999.0}, {"999999999.", 999999999.0}}},
  {"decimals_past_ten", "GOTO/0.000000000025\n", 2, 1, {{"GOTO", {}}, {"0.000000000025", 2.5e-11}}},
  {"longer_than_its_field", "SET/PIVOTZ,0000000000000000000000012.75\n", 3, 1,
   {{"SET", {}}, {"PIVOTZ", {}}, {"0000000000000000", 12.75}}},
  {"continued_word_read_whole", "GOTO/1.2500000$\n000001,3\n", 3, 2, {{"GOTO", {}}, {"1.2500000000001", 1.2500000000001}, {"3.", 3.0}}},
  {"separators", "A;B=C/D\n", 4, 1, {{"A", {}}, {"B", {}}, {"C", {}}, {"D", {}}}},
  {"crlf", "GOTO/1,2\r\n", 3, 1, {{"GOTO", {}}, {"1.", 1.0}, {"2.", 2.0}}},
  {"operation_name_skipped", "$$ OPERATION NAME :ROUGH POCKET\nGOTO/1\n", 2, 2, {{"GOTO", {}}, {"1.", 1.0}}},
  {"cutter_comment", "$$-> CUTTER/0.5,0.03\n", 3, 1, {{"CUTTER", {}}, {"0.5", 0.5}, {"0.03", 0.03}}},
  {"csys_drops_two_lines", "$$-> CSYS/1,0,0\n1,2,3\n4,5,6\nGOTO/1\n", 2, 4, {{"GOTO", {}}, {"1.", 1.0}}},
  {"sequence_field_pt", col72("GOTO/1,2,3", ' ') + "PT  0001\n", 4, 1,
   {{"GOTO", {}}, {"1.", 1.0}, {"2.", 2.0}, {"3.", 3.0}}},
  {"sequence_field_other", col72("GOTO/1,2,3", ' ') + "XX  0001\n", 4, 1,
   {{"GOTO", {}}, {"1.", 1.0}, {"2.", 2.0}, {"3XX0001", {}}}},
  {"long_word_cut_to_16", "ABCDEFGHIJKLMNOPQRST/1\n", 2, 1, {{"ABCDEFGHIJKLMNOP", {}}, {"1.", 1.0}}},
};

class ReaderTable : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderTable, TakesTheStatementApart) {
  const ReaderCase& c = GetParam();
  TestRun t;
  TextIn& in = t.input(c.input);
  int nw = -9, nlines = -9;
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(nw, c.nw);
  EXPECT_EQ(nlines, c.nlines);
  EXPECT_FALSE(t.r.st.badNumber);
  for (std::size_t k = 0; k < c.words.size(); ++k) {
    int i = static_cast<int>(k) + 1;
    EXPECT_EQ(t.r.st.WORD[i].trim(), c.words[k].text) << "word " << i;
    EXPECT_EQ(t.r.st.LNUM[i], c.words[k].value.has_value()) << "word " << i;
    if (c.words[k].value) {
      EXPECT_DOUBLE_EQ(t.r.st.PARAM[i], *c.words[k].value) << "word " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Apt, ReaderTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The words of many statements, numbers above all, against the plain
// reading of the same line: the line split at its separators with its
// blanks and parentheses dropped, each word's first sixteen characters its
// text, a word of digits, "-" and "." a number (a point added when it has
// none) whose value readNumber gives. Numbers as statements write them,
// with and without sign, point, whole part or decimals, up to and past ten
// characters, and their near misses: a blank or a parenthesis inside, a
// second point or sign, a letter, "+", nothing but a sign or a point.
TEST(Reader, NumbersAreReadAsTheirWordsRead) {
  test::Rng g{0xC0FFEE1234567ull};
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d.push_back(static_cast<char>('0' + g.below(10)));
    return d;
  };
  auto number = [&]() {
    std::string w;
    if (g.below(3) == 0) w += '-';
    w += digits(g.below(4) == 0 ? 0 : g.below(12));
    if (g.below(5) != 0) w += '.' + digits(g.below(10));
    switch (g.below(12)) {  // a near miss now and then
      case 0: w.insert(static_cast<std::size_t>(g.below(static_cast<int>(w.size()) + 1)), 1, ' '); break;
      case 1: w.insert(static_cast<std::size_t>(g.below(static_cast<int>(w.size()) + 1)), 1, '.'); break;
      case 2: w.insert(static_cast<std::size_t>(g.below(static_cast<int>(w.size()) + 1)), 1, '-'); break;
      case 3: w.insert(static_cast<std::size_t>(g.below(static_cast<int>(w.size()) + 1)), 1, "(E+"[g.below(3)]); break;
      default: break;
    }
    return w;
  };
  std::string text;
  std::vector<std::string> lines;
  for (int i = 0; i < 20000; ++i) {
    std::string l = g.below(2) ? "GOTO/" : "SET/PIVOTZ,";
    const int n = 1 + g.below(8);
    for (int k = 0; k < n; ++k) {
      if (k) l += ",,,/;="[g.below(6)];
      l += number();
    }
    if (l.size() > 110) l.resize(110);
    lines.push_back(l);
    text += l + '\n';
  }
  TestRun t;
  TextIn& in = t.input(text);
  for (const std::string& l : lines) {
    int nw = 0, nlines = 0;
    APTRX(t.r, in, nw, nlines);
    // The plain reading.
    std::vector<std::string> words(1);
    for (char c : l) {
      if (c == ' ' || c == '(' || c == ')') continue;
      if (c == ',' || c == '/' || c == ';' || c == '=')
        words.emplace_back();
      else
        words.back() += c;
    }
    ASSERT_EQ(nw, static_cast<int>(words.size())) << l;
    bool bad = false, huge = false;
    for (int k = 1; k <= nw; ++k) {
      std::string w = words[static_cast<std::size_t>(k - 1)];
      const bool numeric = w.find_first_not_of("0123456789-.") == std::string::npos;
      if (numeric && w.find('.') == std::string::npos) w += '.';
      std::string field = w.substr(0, 16);
      field.resize(16, ' ');
      ASSERT_EQ(t.r.st.WORD[k].sv(), field) << l << " word " << k;
      ASSERT_EQ(t.r.st.LNUM[k], numeric) << l << " word " << k;
      if (!numeric) continue;
      double v = 0;
      const NumberRead got = readNumber(w, v);
      if (got != NumberRead::kNumber) {
        bad = true;
        huge = huge || got == NumberRead::kTooLarge;
        v = 0;
      }
      ASSERT_EQ(std::bit_cast<std::uint64_t>(t.r.st.PARAM[k]), std::bit_cast<std::uint64_t>(v)) << l << " word " << k;
    }
    ASSERT_EQ(t.r.st.badNumber, bad) << l;
    ASSERT_EQ(t.r.st.hugeNumber, huge) << l;
  }
}

// Every count of whole digits (none to twenty-two) and of decimals (none
// to twenty-two, with or without the point), with and without a sign,
// leading zeros and the digits at their extremes (all zeros, all nines,
// random): each number's value, its field and its kind as its word read
// alone gives them, to the bit.
TEST(Reader, EveryDigitCountIsReadAsItsWordReads) {
  test::Rng g{0x5EED0F1A2B3C4D5Eull};
  std::vector<std::string> numbers;
  for (int whole = 0; whole <= 22; ++whole)
    for (int decimals = -1; decimals <= 22; ++decimals)  // -1: no point
      for (int sign = 0; sign < 2; ++sign)
        for (int kind = 0; kind < 5; ++kind) {
          auto digit = [&](int i) {
            switch (kind) {
              case 0: return '0';
              case 1: return '9';
              case 2: return i == 0 ? '0' : static_cast<char>('0' + g.below(10));  // a leading zero
              default: return static_cast<char>('0' + g.below(10));
            }
          };
          std::string w = sign ? "-" : "";
          for (int i = 0; i < whole; ++i) w += digit(i);
          if (decimals >= 0) w += '.';
          for (int i = 0; i < decimals; ++i) w += digit(whole + i);
          numbers.push_back(w);
        }
  std::string text;
  for (const std::string& w : numbers) text += "GOTO/" + w + "," + w + "\n";
  TestRun t;
  TextIn& in = t.input(text);
  for (const std::string& w : numbers) {
    int nw = 0, nlines = 0;
    APTRX(t.r, in, nw, nlines);
    ASSERT_EQ(nw, 3) << w;
    std::string read = w;
    if (read.find('.') == std::string::npos) read += '.';
    double v = 0;
    const NumberRead got = readNumber(read, v);
    if (got != NumberRead::kNumber) v = 0;
    std::string field = read.substr(0, 16);
    field.resize(16, ' ');
    for (int k = 2; k <= 3; ++k) {
      ASSERT_EQ(t.r.st.WORD[k].sv(), field) << w;
      ASSERT_TRUE(t.r.st.LNUM[k]) << w;
      ASSERT_EQ(std::bit_cast<std::uint64_t>(t.r.st.PARAM[k]), std::bit_cast<std::uint64_t>(v)) << w;
    }
    ASSERT_EQ(t.r.st.badNumber, got != NumberRead::kNumber) << w;
    ASSERT_EQ(t.r.st.hugeNumber, got == NumberRead::kTooLarge) << w;
  }
}

// A word longer than the ten characters a number was once read from is
// read whole; what it cannot hold is no number: 1E9 or more (ten characters
// never held that much), or more characters than a statement line has
// room for.
TEST(Reader, AWordThatIsNoUsableNumberIsReported) {
  struct Case {
    std::string input;
    int word;   // the word that is no number
    bool huge;  // it is 1E9 or more
  };
  const Case cases[] = {
      {"GOTO/1,1,-100000000000000000000\n", 4, true},
      {"SET/PIVOTZ,10000000000000000\n", 3, true},
      {"GOTO/1234567890\n", 2, true},
      {"GOTO/-1000000000.5,1\n", 2, true},
      {"GOTO/1," + std::string(100, '0') + "$\n" + std::string(30, '0') + "1.5\n", 3, false},
      {"GOTO/1,0000000001-5\n", 3, false},
  };
  for (const Case& c : cases) {
    TestRun t;
    TextIn& in = t.input(c.input);
    int nw = 0, nlines = 0;
    APTRX(t.r, in, nw, nlines);
    EXPECT_TRUE(t.r.st.badNumber) << c.input;
    EXPECT_EQ(t.r.st.hugeNumber, c.huge) << c.input;
    EXPECT_TRUE(t.r.st.LNUM[c.word]) << c.input;
    EXPECT_EQ(t.r.st.PARAM[c.word], 0.0) << c.input;
    // The next statement starts clean.
    TextIn& next = t.input("GOTO/1\n");
    APTRX(t.r, next, nw, nlines);
    EXPECT_FALSE(t.r.st.badNumber);
    EXPECT_FALSE(t.r.st.hugeNumber);
  }
}

// A pass that looks for a few kinds of statement reads every statement
// over the same lines as a whole read, with the same major word; the
// statements it looks for come whole, the others with their major word
// alone. The file holds every case of the table (continuations, comments,
// coordinate systems, texts) between tool loads, one continued over three
// lines, and a GOTO continued over comment lines; lines that hold a control
// character, a carriage return, a sequence field or a "$" past the
// statement, lines of 120 characters and longer, and enough plain lines
// that some run over the end of the input's buffer. Both leave the same
// line in CARD and the input on the same line, and a statement stepped
// back over reads the same again.
TEST(Reader, APassReadsOnlyTheStatementsItLooksFor) {
  std::string file = "LOADTL/1\n";
  for (const ReaderCase& c : kCases) file += c.input + "LOADTL/2,$ $ tool\n3\n";
  file += "GOTO/1,$\n$$ not yet\n2,$\n3 $$ end\nLOAD/TOOL,$\n7\n";
  // Major words that end otherwise than at a separator, or hold what is no
  // part of a plain word.
  for (const char* s : {"GO TO/1\n", "GO(TO)/1\n", "GOTO$\n/1,2\n", "GOTO\n", "GOTO   \n", "GOTO,1\n", "GOTO=1\n",
                        "GOTO;1\n", "G.1/2\n", "G-1/2\n", "G\tX/2\n", "-X/1\n", "1X/2\n", ".X/2\n", "(X)/2\n",
                        "ABCDEFGHIJKLMNOPQRSTUV/1,$\n2\n", "ABCDEFGHIJKLMNOP/1\n", "ABCDEFGHIJKLMNO/1\n",
                        "GOTO/1 $$ 2,$\n", "GOTO/$\n$\n3\n", "GOTO/1,2$", "LOADTL$\n/4\n", "LOA DTL/5\n", "L/1\n",
                        "5/1,LOADTL\n", "-5.5/2\n", "7\n", "7.25,$\n8\n"})
    file += s;
  // What the reading blanks or drops: a control character in the major word
  // or after it, a carriage return, a tab.
  for (const char* s : {"LO\x01" "ADTL/6\n", "GO\x1fTO/1\n", "GOTO/1,\x7f" "2\n", "GOTO/1\r\n", "GOTO/1\rLOADTL/7\n",
                        "G\tOTO/1\n", "GOTO/1,\t$\n2\n"})
    file += s;
  // Characters past 0x7e, kept as they stand.
  for (const char* s : {"GOTO/1,\xc3\x98" "2\n", "L\xc3\x98" "ADTL/9\n", "LOADTL/\xff" "3\n", "G~/1\n", "GOTO~/1\n"})
    file += s;
  // Sequence fields and the columns past 120.
  file += col72("GOTO/1,2", ' ') + "PT  00$1\n";
  file += col72("GOTO/1,2", ' ') + "PT  0001\n";
  file += col72("GOTO/1,2", ' ') + "XX  00$1\n3\n";
  file += col72(std::string(71, 'A'), 'B') + "PT  /1\n";
  file += col72(std::string(71, 'A'), 'B') + "CIR /1\n";
  file += col72(std::string(71, 'L'), 'B') + "XX  /1\n";
  for (std::size_t len : {119, 120, 121, 130}) {
    std::string line = "GOTO/1";
    line.resize(len, ' ');
    line.back() = '5';
    file += line + "\n";
    line.back() = '$';
    file += line + "\n2\n";
  }
  file += "PPRINT/GOTO$\nTPRINT/LOADTL/8\nDISPLY\nINSERT/X\n";
  // Plain lines of every length over the buffer's end (64 kB) twice.
  for (int i = 0; i < 12000; ++i) file += "GOTO/" + std::to_string(i % 997) + ",2." + std::string(static_cast<std::size_t>(i % 7), '5') + "\n";
  file += "\nFINI\n";
  // The pre-passes read with the listing's echo off; other readers with it on.
  for (const bool echo : {false, true})
  for (const MajorWords& wanted : {MajorWords("LOAD"), MajorWords{"GOTO", "LOAD"}}) {
    const bool gotos = wanted.whole("GOTO            ");
    SCOPED_TRACE(gotos ? "LOAD and GOTO" : "LOAD");
    SCOPED_TRACE(echo ? "echo on" : "echo off");
    TestRun whole, pass;
    whole.r.fl.LMIXED = pass.r.fl.LMIXED = echo;
    TextIn& a = whole.input(file);
    TextIn& b = pass.input(file);
    int statements = 0, loads = 0, wholeGotos = 0;
    for (;;) {
      int nwA, linesA, nwB, linesB;
      APTRX(whole.r, a, nwA, linesA);
      APTRX(pass.r, b, nwB, linesB, wanted);
      ASSERT_EQ(linesB, linesA) << "statement " << statements;
      ASSERT_EQ(b.lineNo(), a.lineNo()) << "statement " << statements;
      if (linesA < 0) break;
      ++statements;
      const Params &x = whole.r.st, &y = pass.r.st;
      bool text = false;  // a text comes whole
      for (const char* w : {"PPRINT", "TPRINT", "DISPLY", "INSERT"}) text = text || x.WORD[1].starts(w);
      // A statement that the pass passes over need not leave its line in
      // CARD; with the echo on, every line is read into CARD.
      const bool passedOver = !echo && !text && !wanted.whole(x.WORD[1].sv());
      if (!passedOver) {
        ASSERT_EQ(y.CARD.sv(), x.CARD.sv()) << "statement " << statements;
      }
      EXPECT_EQ(y.cutLine, x.cutLine) << "statement " << statements;
      EXPECT_EQ(y.endInStatement, x.endInStatement) << "statement " << statements;
      ASSERT_EQ(y.WORD[1].sv(), x.WORD[1].sv()) << "statement " << statements;
      EXPECT_EQ(y.LNUM[1], x.LNUM[1]) << x.WORD[1].sv();
      // Stepped back over, the statement reads the same again.
      ASSERT_TRUE(b.backspace(linesB));
      APTRX(pass.r, b, nwB, linesB, wanted);
      ASSERT_EQ(linesB, linesA) << "statement " << statements;
      ASSERT_EQ(y.WORD[1].sv(), x.WORD[1].sv()) << "statement " << statements;
      if (!passedOver) {
        ASSERT_EQ(y.CARD.sv(), x.CARD.sv()) << "statement " << statements;
      }
      const bool isGoto = x.WORD[1].starts("GOTO");
      if (!x.WORD[1].starts("LOAD") && !(gotos && isGoto)) {
        EXPECT_EQ(nwB, text || nwA == 1 ? nwA : 1) << x.WORD[1].sv();
        continue;
      }
      if (isGoto)
        ++wholeGotos;
      else
        ++loads;
      ASSERT_EQ(nwB, nwA);
      for (int k = 1; k <= nwA; ++k) {
        EXPECT_EQ(y.WORD[k].sv(), x.WORD[k].sv());
        EXPECT_EQ(y.LNUM[k], x.LNUM[k]);
        if (x.LNUM[k]) {
          EXPECT_EQ(y.PARAM[k], x.PARAM[k]);
        }
      }
    }
    EXPECT_GE(loads, 2 + static_cast<int>(sizeof kCases / sizeof kCases[0]));  // one case loads a tool too
    EXPECT_GT(statements, loads);
    if (gotos) {
      EXPECT_GE(wholeGotos, 1);
    }
  }
}

// What a pass over the part program that looks for tool changes and CALLs
// gets of each statement: those it looks for whole (their words), texts
// whole (the word and the text), the others with their major word alone.
struct PassCase {
  friend void PrintTo(const PassCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::string input;
  std::string statements;  // each statement's words, "," between, " | " between statements
  int lines;               // physical lines read
};

const PassCase kPassCases[] = {
    {"tool_change_after_continuation", "GOTO/1,$\n2\nLOADTL/3\nFINI\n", "GOTO | LOADTL,3. | FINI", 4},
    {"continued_tool_change", "GOTO/1\nLOADTL/$\n3,LENGTH,$ $ held\n5.5\n", "GOTO | LOADTL,3.,LENGTH,5.5", 4},
    {"comment_lines", "$$ LOADTL/9\n  $$ LOADTL/8\nGOTO/1 $$ LOADTL/7\nLOADTL/3\n", ". | GOTO | LOADTL,3.", 4},
    {"texts_that_look_like_statements", "PPRINT/LOADTL/9\nTPRINT/CALL/X\nINSERT/LOADTL/8\nLOADTL/3\n",
     "PPRINT/LOADTL/9 | TPRINT/CALL/X | INSERT/LOADTL/8 | LOADTL,3.", 4},
    {"sequence_fields", col72("GOTO/1,2", ' ') + "PT  0001\n" + col72("LOADTL/3", ' ') + "PT  0002\n" +
                            col72("LOADTL/4", ' ') + "XX  0003\n" + col72("GOTO/5", ' ') + "CIR 0004\n",
     "GOTO | LOADTL,3. | LOADTL,4XX0003 | GOTO", 4},
    {"major_word_into_sequence_field", col72(std::string(71, 'L'), 'B') + "PT  /1\nLOADTL/3\n", "LLLLLLLLLLLLLLLL | LOADTL,3.", 2},
    {"cr_lf", "GOTO/1\r\nLOADTL/3\r\nGOTO/2\r\n", "GOTO | LOADTL,3. | GOTO", 3},
    {"cr_alone", "GOTO/1\rLOADTL/3\rGOTO/2\r", "GOTO | LOADTL,3. | GOTO", 3},
    {"tabs", "GOTO/1,\t2\nG\tOTO/1\nLOADTL/3 $$\ttool\n", "GOTO | G\tOTO | LOADTL,3.", 3},
    {"last_line_without_newline", "GOTO/1\nLOADTL/3", "GOTO | LOADTL,3.", 2},
    {"last_passed_line_without_newline", "LOADTL/3\nGOTO/1", "LOADTL,3. | GOTO", 2},
    {"control_characters", "GO\x01TO/1\nLO\x01" "ADTL/6\nGOTO/1,\x7f" "2\nLOADTL/7\x1f\n",
     "GOTO | LOADTL,6. | GOTO | LOADTL,7.", 4},
    {"characters_past_0x7e", "GOTO/1,\xc3\x98" "2\nL\xc3\x98" "ADTL/9\nLOADTL/3\n",
     "GOTO | L\xc3\x98" "ADTL | LOADTL,3.", 3},
    {"call", "CALL/M1,X=1\nGOTO/1\n", "CALL,M1,X,1. | GOTO", 2},
    // A word alone on its line: the look for its end stops at the line's
    // end, not in the lines after it or past the input's buffer.
    {"words_alone_to_the_end", "GOTO/1\nRETRCT\nEND\nFINI\n", "GOTO | RETRCT | END | FINI", 4},
    {"word_alone_before_a_separator", "END\nGOTO/1\n", "END | GOTO", 2},
};

class PassTable : public ::testing::TestWithParam<PassCase> {};

TEST_P(PassTable, APassFindsTheStatementsItLooksFor) {
  const PassCase& c = GetParam();
  TestRun t;
  t.r.fl.LMIXED = false;
  TextIn& in = t.input(c.input);
  std::string got;
  for (;;) {
    int nw, nlines;
    APTRX(t.r, in, nw, nlines, {"LOAD", "CALL"});
    if (nlines < 0) break;
    const Params& st = t.r.st;
    if (!got.empty()) got += " | ";
    got += st.WORD[1].trim();
    if (st.WORD[1].starts("PPRINT") || st.WORD[1].starts("TPRINT") || st.WORD[1].starts("INSERT")) {
      got += st.CARD.trim();
      continue;
    }
    for (int k = 2; k <= nw; ++k) got += "," + std::string(st.WORD[k].trim());
  }
  EXPECT_EQ(got, c.statements);
  EXPECT_EQ(in.lineNo(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Reader, PassTable, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Reader, OperationNameIsKept) {
  TestRun t;
  TextIn& in = t.input("$$ OPERATION NAME :ROUGH POCKET\nGOTO/1\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(t.r.st.OPNAME.trim(), "ROUGH POCKET");
}

TEST(Reader, TextStatementKeepsItsText) {
  TestRun t;
  TextIn& in = t.input("PPRINT/ HELLO, WORLD\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(nw, 2);
  EXPECT_EQ(nlines, 1);
  EXPECT_EQ(t.r.st.WORD[1].trim(), "PPRINT");
  EXPECT_FALSE(t.r.st.LNUM[1]);
  EXPECT_FALSE(t.r.st.LNUM[2]);
  EXPECT_EQ(t.r.st.CARD.trim(), "/ HELLO, WORLD");
}

TEST(Reader, TextStatementJoinsAtColumn72) {
  TestRun t;
  std::string second = "0123456789012345678901234567890123456789012345678TAIL";
  t.r.fl.LMIXED = false;
  TextIn& in = t.input(col72("PPRINT/FIRST", '$') + "\n" + second + "\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(nlines, 2);
  // Columns 7-71 of the first line, then 49 characters of the second.
  std::string want = col72("/FIRST", ' ').substr(0, 65) + second.substr(0, 49);
  EXPECT_EQ(std::string(t.r.st.CARD.sub(1, 114)), want);
  // The joined statement is written to the listing whatever the echo.
  std::vector<std::string> lst = t.listing();
  ASSERT_EQ(lst.size(), 1u);
  EXPECT_EQ(lst[0], col72("PPRINT/FIRST", ' ').substr(0, 71) + second.substr(0, 49));
}

TEST(Reader, EchoesEveryLineWithTheStatementNumber) {
  TestRun t;
  t.r.fl.LMIXED = true;
  t.r.st.ISN = 12;
  TextIn& in = t.input("GOTO/1,$\n2\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  std::vector<std::string> lst = t.listing();
  ASSERT_EQ(lst.size(), 3u);
  EXPECT_EQ(lst[0], std::string(67, '-') + " ISN =        12");
  EXPECT_EQ(lst[1], "GOTO/1,$" + std::string(112, ' '));
  EXPECT_EQ(lst[2], "2" + std::string(119, ' '));
}

TEST(Reader, EndOfFile) {
  TestRun t;
  TextIn& in = t.input("GOTO/1\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(nlines, -1);
}

TEST(Reader, EndOfFileInsideAContinuation) {
  // An ordinary statement continued with "$", and a text whose column 72
  // holds "$", each as the last line of the file.
  for (const std::string& text : {std::string("GOTO/1,$\n"), col72("PPRINT/FIRST", '$') + "\n"}) {
    TestRun t;
    TextIn& in = t.input(text);
    int nw, nlines;
    APTRX(t.r, in, nw, nlines);
    EXPECT_EQ(nlines, -1) << text;
    EXPECT_TRUE(t.r.st.endInStatement) << text;
  }
}

TEST(Reader, TheEndOfFileBetweenStatementsIsNoFault) {
  TestRun t;
  TextIn& in = t.input("GOTO/1\n$$ last\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(nlines, -1);
  EXPECT_FALSE(t.r.st.endInStatement);
}

// What stands past column 120: blanks and comments are nothing lost; a
// word of a statement is, and its numbers are not to be trusted; a text
// statement loses text only.
struct CutCase {
  const char* name;
  std::string line;
  bool cutLine, cutText, badNumber;
};

const CutCase kCutCases[] = {
    {"number_cut", "GOTO/10,20," + std::string(106, ' ') + "-123.456", true, false, true},
    {"blanks_only", "GOTO/10,20,30" + std::string(130, ' '), false, false, false},
    {"comment_line", "$$ " + std::string(200, 'C') + "\nGOTO/1", false, false, false},
    {"comment_after_statement", "GOTO/10,20,30 $$ " + std::string(200, 'C'), false, false, false},
    {"text_statement", "PPRINT/" + std::string(150, 'T'), false, true, false},
    {"exactly_120", "GOTO/1," + std::string(113, '0'), false, false, false},
};

class CutTable : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutTable, ALineLongerThan120ColumnsIsMarked) {
  const CutCase& c = GetParam();
  TestRun t;
  TextIn& in = t.input(c.line + "\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  EXPECT_GE(nlines, 1);
  EXPECT_EQ(t.r.st.cutLine, c.cutLine);
  EXPECT_EQ(t.r.st.cutText, c.cutText);
  EXPECT_EQ(t.r.st.badNumber, c.badNumber);
}

INSTANTIATE_TEST_SUITE_P(Apt, CutTable, ::testing::ValuesIn(kCutCases),
                         [](const ::testing::TestParamInfo<CutCase>& i) { return std::string(i.param.name); });

// A text whose column 72 holds "$" takes in the next line; when that line
// is a motion or tool statement of its own, the reader says so.
TEST(Reader, ATextThatTakesInAStatementIsMarked) {
  struct Case {
    std::string next;
    bool joined;
  };
  const Case cases[] = {
      {"LOADTL/2", true}, {"  GOTO / 1,2,3", true}, {"FINI", true},     {"RAPID", true},
      {"END MILL 10", false}, {"DIA 10/20", false},  {"GOTOX/1", false}, {"ENDMILL", false},
  };
  for (const Case& c : cases) {
    TestRun t;
    TextIn& in = t.input(col72("TPRINT/T01", '$') + "\n" + c.next + "\n");
    int nw, nlines;
    APTRX(t.r, in, nw, nlines);
    EXPECT_EQ(nlines, 2) << c.next;
    EXPECT_EQ(t.r.st.joinedStatement, c.joined) << c.next;
  }
}

TEST(Reader, AControlCharacterIsReadAsABlank) {
  TestRun t;
  TextIn& in = t.input(std::string("PPRINT/A\x1b" "B\x07" "C\0D\tE\n", 17));
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(t.r.st.CARD.sub(1, 10), "/A B C D\tE");
  // Wherever it stands in the line (its first eight characters, further
  // on, the last few, a line shorter than eight); a DEL too; a tab alone
  // is kept. The first line of a file and a line the input already holds.
  struct Case {
    std::string line, want;
  };
  const Case cases[] = {
      {std::string("\x01PPRINT/X", 9), "PPRINT/X"},
      {std::string("PPRINT/ABCDEFGH\x7f", 16), "/ABCDEFGH "},
      {std::string("PPRINT/ABCDEFGHIJKL\x1f", 20), "/ABCDEFGHIJKL "},
      {std::string("PPRINT/A\tB\tC\tD\tE\tF", 18), "/A\tB\tC\tD\tE\tF"},
      {std::string("FINI\x1b", 5), "FINI "},
  };
  for (const Case& c : cases)
    for (const std::string lead : {"", "GOTO/1\n"}) {
      TestRun u;
      TextIn& in2 = u.input(lead + c.line + "\n");
      if (!lead.empty()) APTRX(u.r, in2, nw, nlines);
      APTRX(u.r, in2, nw, nlines);
      EXPECT_EQ(u.r.st.CARD.sub(c.line[0] == '\x01' ? 2 : 1, static_cast<int>(c.want.size())), c.want) << c.line << lead;
    }
}

TEST(Reader, NoNumberIsFlagged) {
  TestRun t;
  TextIn& in = t.input("GOTO/1-2,3\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  EXPECT_TRUE(t.r.st.badNumber);
  EXPECT_EQ(t.r.st.PARAM[2], 0.0);
}

TEST(Reader, WordsPastTheLastAreDropped) {
  TestRun t;
  std::string line = "GOTO";
  for (int i = 1; i <= 40; ++i) line.append("/").append(std::to_string(i));
  TextIn& in = t.input(line + "\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(nw, kMaxWords);
  EXPECT_TRUE(t.r.st.tooManyWords);
  EXPECT_EQ(t.r.st.PARAM[kMaxWords], kMaxWords - 1.0);
}

TEST(Reader, StepsBackOverTheLinesOfAStatement) {
  TestRun t;
  TextIn& in = t.input("$$ c\nGOTO/1,$\n2\nGOTO/3\n");
  int nw, nlines;
  APTRX(t.r, in, nw, nlines);
  ASSERT_EQ(nlines, 3);
  ASSERT_TRUE(in.backspace(nlines));
  APTRX(t.r, in, nw, nlines);
  EXPECT_EQ(nw, 3);
  EXPECT_EQ(nlines, 3);
  EXPECT_EQ(t.r.st.PARAM[3], 2.0);
}

}  // namespace
}  // namespace zem
