#include "core/kernel/errmsg.h"

#include <cstdio>

#include "core/kernel/fmt.h"
#include "core/kernel/run.h"

namespace zem {

// Message texts by number. 31 to 34 are the rotary travel texts of the
// 5-axis programs; 45 to 47 report the units check and the register limits
// there. The three-axis and turning programs number those reports 31 to 33
// and replace a few texts (kMessagesThreeAxis, kMessagesTurning).
const std::string_view kMessageTexts[] = {
    "",
    "- SYNTAX, PARAMETER WORD EXPECTED - ",  //  1
    "- INVALID SYNTAX, NUMBER EXPECTED - ",  //  2
    "- INVALID COMMAND PARAMETER ====>   ",  //  3
    "- UNRECOGNIZED COMMAND MINOR WORD - ",  //  4
    "- INCORRECT NUMBER OF PARAMETERS -- ",  //  5
    "- SPINDLE NOT ON FOR TAPPING CYCLE- ",  //  6
    "- INVALID COMMAND SYNTAX ---------- ",  //  7
    "- TOOL AXIS NOT NORMAL TO XY PLANE- ",  //  8
    "- MACHINE IDENTIFIER NOT SUPPORTED- ",  //  9
    "- MACHINE NAME UNKNOWN ------------ ",  // 10
    "- RPM CAN NOT BE COMPUTED, CUTTER=0 ",  // 11
    "- SPINDLE REQUESTED EXCEEDS MAXIMUM ",  // 12
    "- SPINDLE REQUESTED BELOW MINIMUM - ",  // 13
    "- END OF FILE BEFORE FINI SYNTAX -- ",  // 14
    "- UNRECOGNIZED MAJOR WORD ========> ",  // 15
    "- INVALID CIRCULAR SYNTAX --------- ",  // 16
    "- INVALID CIRCULAR PLANE ---------- ",  // 17
    "- TOOL AXIS INVALID --------------- ",  // 18
    "- FEDRAT REQUESTED EXCEEDS MAXIMUM- ",  // 19
    "- FEDRAT REQUESTED BELOW MINIMUM -- ",  // 20
    "- MISSING FROM COMMAND ------------ ",  // 21
    "- MISSING LOAD/TOOL COMMAND ------- ",  // 22
    "- MISSING PARTNO COMMAND ---------- ",  // 23
    "- CUTCOM NOT FOLLOWED BY XY MOVE -- ",  // 24
    "- NO PROGRAM NUMBER IN PARTNO ----- ",  // 25
    "- REMOVED CATIA TOOL CHANGE POINT - ",  // 26
    "- START POINT OFF CIRCLE RADIUS --- ",  // 27
    "- CIRCLE MOVE < (INTOL + OUTTOL) -- ",  // 28
    "- MISSING MACHIN/ COMMAND --------- ",  // 29
    "- TOOL NUMBER TO LARGE ------------ ",  // 30
    "- B-AXIS OVER TRAVEL LIMIT -------- ",  // 31
    "- B-AXIS UNDER TRAVEL LIMIT ------- ",  // 32
    "- C-AXIS OVER TRAVEL LIMIT -------- ",  // 33
    "- C-AXIS UNDER TRAVEL LIMIT ------- ",  // 34
    "- MACHINING WITH SPINDLE OFF ------ ",  // 35
    "- ATTEMPED READ PAST END OF FILE -- ",  // 36
    "- NO MACHIN SYNTAX IN APT CLFILE -- ",  // 37
    "- CRITICAL DATA INVALID ----------- ",  // 38
    "- MACHINE UNABLE TO FEED ROTARY AXIS",  // 39
    "- ROTARY AND LINEAR MOTION IN BLOCK ",  // 40
    "- PARAMETER VALUE INVALID---------- ",  // 41
    "- INVALID TOOL TYPE --------------- ",  // 42
    "- BAXIS UNDEFINABLE. USING CURRENT B",  // 43
    "- CAXIS UNDEFINABLE. USING CURRENT C",  // 44
    "- UNITS NOT SAME AS MACHIN UNITS -- ",  // 45
    "- DATA LESS THAN REGISTER LIMIT --- ",  // 46
    "- DATA GREATER THAN REGISTER LIMIT- ",  // 47
};
const int kMessageTextsCount = static_cast<int>(std::size(kMessageTexts)) - 1;

// Texts the three-axis program (numbers 1 to 37) puts in place of the table's.
const MessageOverride kMessagesThreeAxis[] = {
    {31, "- UNITS NOT SAME AS MACHIN UNITS -- "},
    {32, "- DATA LESS THAN REGISTER LIMIT --- "},
    {33, "- DATA GREATER THAN REGISTER LIMIT- "},
    {34, "- TOOL REQUESTED ALREADY IN SPINDL- "},
};
// The turning program (numbers 1 to 38): the three-axis texts and one more;
// past its table, the texts of the reports it adds: a full tool order, data
// the configuration or a table cannot take (its 38 is the gear ranges), a
// value that cannot be used (a zero lead, pitch or step), a countersink
// with neither depth nor diameter.
const MessageOverride kMessagesTurning[] = {
    {31, "- UNITS NOT SAME AS MACHIN UNITS -- "},
    {32, "- DATA LESS THAN REGISTER LIMIT --- "},
    {33, "- DATA GREATER THAN REGISTER LIMIT- "},
    {34, "- TOOL REQUESTED ALREADY IN SPINDL- "},
    {38, "- CHUCK SPINDLE HAS NO RANGES ----- "},
    {39, "- TOOL ORDER LIST FULL ------------ "},
    {40, "- CRITICAL DATA INVALID ----------- "},
    {41, "- PARAMETER VALUE INVALID---------- "},
    {99, "- NO CSINK DEPTH OR DIAMETER ------ "},
};

static_assert(sizeof(kMessageTexts) / sizeof(kMessageTexts[0]) == 48);

std::string_view messageText(const Run& r, int n, char (&scratch)[64]) {
  // A program's own texts, also for the reports it adds past its table.
  for (int i = 0; i < r.prog->msg.nOverrides; ++i)
    if (r.prog->msg.overrides[i].n == n) return r.prog->msg.overrides[i].text;
  if (n >= 1 && n <= r.prog->msg.count && n <= kMessageTextsCount) return kMessageTexts[n];
  // A report the shared routines make past the program's own table (an
  // invalid value, 41) keeps its shared text.
  if (n > r.prog->msg.count && n <= kMessageTextsCount) return kMessageTexts[n];
  // A number without a text still tells the user which message it was.
  std::snprintf(scratch, sizeof scratch, "- MESSAGE %-6d HAS NO TEXT ------ ", n);
  return std::string_view(scratch, 36);
}

void ERRMSG(Run& r, int code, int isn, std::string_view word) {
  int n = code < 0 ? -code : code;
  char scratch[64];
  Line l;
  l.A(code > 0 ? "%%% WARNING " : "!!! ERROR!  ");
  l.A(messageText(r, n, scratch));
  if (n == 3 || n == 15) {
    // Exactly six characters of the word, blank-padded like a 6-character field.
    char w[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    for (std::size_t i = 0; i < word.size() && i < 6; ++i) w[i] = word[i];
    l.A(std::string_view(w, 6));
  }
  l.A(" ISN = ").I(isn, r.prog->msg.isnWidth);
  if (code <= 0) {
    errorLine(r, l);
    return;
  }
  r.all3(l);
  ++r.ctl.NWARN;
}

void errorLine(Run& r, std::string_view line, unsigned to) {
  if (to & kErrListing) r.lst(line);
  if (to & kErrStatus) r.sta(line);
  if (to & kErrConsole) r.con_(line);
  if (to & kErrConsoleFree) r.con_(freeForm(line));
  ++r.ctl.NERR;
}

bool fieldFits(Run& r, double v, int w, std::string_view what, std::string_view refused) {
  if (fitsField(v, w)) return true;
  ERRMSG(r, -41, r.st.ISN);
  Line e;
  e.A(" ### ").A(what).A(" ").F(v, 16, 4).A(" DOES NOT FIT ").A(refused);
  r.lstSta(e);
  return false;
}

bool fitField(Run& r, Line& l, double v, int w, int d, std::string_view what, std::string_view refused) {
  if (!fieldFits(r, v, w, what, refused)) return false;
  l.Fit(v, w, d);
  return true;
}

}  // namespace zem
