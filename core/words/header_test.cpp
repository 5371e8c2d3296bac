// Program header: number and title from the PARTNO text, the START walk with
// its program-number, title and text lines, and the date and time stamp.
#include <algorithm>
#include <cstdlib>

#include "core/kernel/help.h"
#include "core/words/words.h"
#include "tests/support/word_run.h"

namespace zem::test {
namespace {

struct Header : WordRun {
  // Runs PPPART with the statement PARTNO followed by `text` and the START
  // macro given.
  void part(const std::string& text, std::initializer_list<std::string_view> start) {
    macro(MAC_START, start);
    textStatement("PARTNO" + text);
    r.st.ISN = 0;  // the pre-pass numbers nothing
    PPPART(r);
  }
};

std::string comment80(const std::string& title) { return pad("(" + title + ")", 80); }

TEST(Header, ProgramNumberLines) {
  struct Case {
    std::string start;
    std::string line;
  };
  for (const Case& c : {Case{"O(PROGID) PARTNO", "O1234" + comment80("OPERATION A")},
                        Case{"O(PROGID)", "O1234"}, Case{":(PROGID) PARTNO", ":1234" + comment80("OPERATION A")},
                        Case{"O(77) PARTNO", "O77      " + comment80("OPERATION A")}, Case{"O(77)", "O77      "},
                        // No ")" in columns 3-10: column 11 stands in for it.
                        Case{"O(123456789) PARTNO", "O12345678"},
                        Case{"\"(-PROGID OP10)\"", "(-1234 OP10)"}}) {
    Header t;
    t.part("/1234 OPERATION A", {c.start});
    EXPECT_EQ(t.nc(), std::vector<std::string>{c.line}) << c.start;
    std::vector<std::string> lst = t.listing();
    EXPECT_EQ(lst, std::vector<std::string>{c.line}) << c.start;
    EXPECT_EQ(t.r.ctl.NWARN, 0) << c.start;
  }
}

TEST(Header, LineWithoutProgramNumber) {
  // A line that begins with ":" or "O" is a program-number line; without a
  // marker it gets the fixed number and warning 25.
  const std::string w25 = msgLine(true, "- NO PROGRAM NUMBER IN PARTNO ----- ", 0);
  for (std::string start : {":PRG", "OPSTOP/ON"}) {
    Header t;
    t.part("/1234 OPERATION A", {start});
    std::string fixed = std::string(1, start[0]) + "0001";
    EXPECT_EQ(t.nc(), std::vector<std::string>{fixed}) << start;
    EXPECT_EQ(t.listing(), (std::vector<std::string>{w25, fixed})) << start;
  }
}

TEST(Header, NumberAndTitle) {
  struct Case {
    std::string text;
    std::string line;  // of the START line O(PROGID) PARTNO
  };
  for (const Case& c : {
           Case{"/5678 DRILL PLATE", "O5678" + comment80("DRILL PLATE")},
           Case{" 5678   DRILL PLATE  ", "O5678" + comment80("DRILL PLATE")},
           Case{"/5678", "O5678" + comment80("NO PART NUMBER")},
           Case{"/", "O0001" + comment80("NO PART NUMBER")},
           Case{"", "O0001" + comment80("NO PART NUMBER")},
           Case{"/1234567890 OP", "O12345678" + comment80("90 OP")},
           Case{"0001 NO PARTNO DEFINED DEFAULT PART ID", "O0001" + comment80("NO PARTNO DEFINED DEFAULT PART ID")},
           // Without a number the whole text is the title.
           Case{"/BRACKET 5-AXIS OP10", "O0001" + comment80("BRACKET 5-AXIS OP10")},
           Case{"/AB", "O0001" + comment80("AB")},
           Case{"/12 " + std::string(70, 'T'), "O12" + comment80(std::string(66, 'T'))},
           // A point that ends the number is the number's (as the converter
           // writes it); one inside the text is the title's.
           Case{" 1001. PLATE.NC", "O1001" + comment80("PLATE.NC")},
           Case{" 1001.", "O1001" + comment80("NO PART NUMBER")},
           Case{" 1001.PLATE", "O1001" + comment80(".PLATE")},
       }) {
    Header t;
    t.part(c.text, {"O(PROGID) PARTNO"});
    EXPECT_EQ(t.nc(), std::vector<std::string>{c.line}) << c.text;
  }
}

TEST(Header, TitleLineRestartsTheNumbering) {
  Header t;
  t.part("/1234 OPERATION A", {"\"%\"", "O(PROGID)", "G8(49)", "PARTNO", "G3(90)"});
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"%", "O1234", "N1 G49", "N1 (OPERATION A)", "N2 G90"}));
  // The quoted line and the number line go to the listing as they stand; the
  // title line of TXTOUT (level 1) does not.
  std::vector<std::string> lst = t.listing();
  ASSERT_GE(lst.size(), 2u);
  EXPECT_EQ(lst[0], "%");
  EXPECT_EQ(lst[1], "O1234");
  EXPECT_EQ(std::count(lst.begin(), lst.end(), "N1 (OPERATION A)"), 0);
}

TEST(Header, TitleLineWithoutNumbering) {
  Header t;
  t.r.fl.LSQCOM = false;
  t.r.ch.COMOPN.set("; ");
  t.r.ch.COMCLS.set("");
  t.part("/1234 OPERATION A", {"PARTNO", "G3(90)"});
  EXPECT_EQ(t.nc(), (std::vector<std::string>{pad(";OPERATION A", 80), "N1 G90"}));
  EXPECT_EQ(t.listing().at(0), pad(";OPERATION A", 80));
}

TEST(Header, StartWithoutEndWalksEveryLine) {
  Header t;
  for (int n = 1; n <= 31; ++n) t.r.mac.body[MAC_START].line[n].set("O(PROGID)");
  t.textStatement("PARTNO/12 X");
  PPPART(t.r);
  EXPECT_EQ(t.nc(), std::vector<std::string>(31, "O12"));
}

TEST(Header, BlankLineInStatusAndConsole) {
  Header t;
  t.part("/1234 OPERATION A", {"O(PROGID)"});
  EXPECT_EQ(t.status(), std::vector<std::string>{""});
  EXPECT_EQ(t.console(), std::vector<std::string>{""});
  EXPECT_TRUE(t.r.fl.LPARTN);
}

TEST(Header, DateAndTimeStamp) {
  ::setenv("ZEMLOT_CLOCK", "2018-10-05 09:03:07", 1);
  Header t;
  t.r.fl.LDATIM = true;
  t.part("/1234 OPERATION A", {"O(PROGID)"});
  ::unsetenv("ZEMLOT_CLOCK");
  const std::string date = " POSTPROCESSING  DATE: 10/05/2018  TIME: 09:03:07";
  EXPECT_EQ(t.nc(), (std::vector<std::string>{"O1234", "(" + date + ")     "}));
  EXPECT_EQ(t.listing(), (std::vector<std::string>{"O1234", pad(date, 55)}));
  EXPECT_EQ(t.status(), (std::vector<std::string>{"", pad(date, 55)}));
}

TEST(Header, HelpScreen) {
  Header t;
  t.r.fl.LHELP = true;
  t.part("/1234 OPERATION A", {"O(PROGID)"});
  std::vector<std::string> con = t.console();
  ASSERT_EQ(con.size(), 11u);
  EXPECT_EQ(con[0], std::string(12, ' ') + pad("PARTNO definition.", 80));
  EXPECT_EQ(con[1], std::string(12, ' ') + pad("==================", 80));
  EXPECT_EQ(con[10], std::string(12, ' ') + pad("                                  O1234 (OPERATION A)", 80));
  EXPECT_TRUE(t.nc().empty());
}

}  // namespace
}  // namespace zem::test
