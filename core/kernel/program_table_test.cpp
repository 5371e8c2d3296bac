// The program table side by side: every column, then its value in each
// program's row, in ProgId order. The test log shows the whole table; the
// expected text below is the table as it was reviewed, so a changed value
// shows in review as a changed line of this file. A new column gets a line
// here (and in kExpected); a fifth program gets a value on every line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/kernel/bannertexts.h"
#include "core/kernel/defaultvalues.h"
#include "core/kernel/looprules.h"
#include "core/kernel/messagerules.h"
#include "core/kernel/program.h"
#include "core/kernel/readerrules.h"
#include "core/kernel/routines.h"
#include "core/kernel/state.h"
#include "core/motion/circlerules.h"
#include "core/motion/cyclerules.h"
#include "core/motion/setuprules.h"
#include "core/output/configrules.h"
#include "core/output/macrorules.h"
#include "core/output/outputrules.h"
#include "core/output/regs.h"
#include "core/output/restartrules.h"
#include "core/output/setrules.h"
#include "core/words/wordrules.h"

namespace zem {
namespace {

// ---------------------------------------------------------------- values as text

std::string show(bool v) { return v ? "yes" : "no"; }
// Overload choice follows the declared type of the column. A bool, int or double column matches
// its own overload exactly, but an unsigned one would convert equally well to all three and fail
// to compile as ambiguous, so a new integer type needs an overload of its own or a cast.
std::string show(int v) { return std::to_string(v); }
// %g keeps six significant digits and drops trailing zeros, so 53.0 prints as 53 and 0.1 as 0.1.
// Two values that differ only beyond the sixth digit print alike: 0.1234567 and 0.1234568 both
// give 0.123457, and the comparison cannot tell them apart. The longest %g result is about a dozen
// characters, well within the buffer.
std::string show(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", v);
  return b;
}
// Text columns have to be string_view to arrive here. A plain const char* would rather convert to
// bool, a built-in conversion, than to string_view, and would print yes for any non-null pointer.
std::string show(std::string_view v) {
  if (v.empty()) return "-";
  // The quotes make blanks at either end of a text visible, and the closing one keeps trimEnd from
  // removing trailing blanks that belong to the value. They also separate a text that is itself a
  // dash, printed as "-" in quotes, from an empty one, printed as a bare dash. Quotes inside the
  // text are not escaped.
  std::string s = "\"";
  s += v;
  s += '"';
  return s;
}
// The enumerator's value is the index into kRegNames, with no range test, so it must lie inside
// that table. restart.nextTool reaches this through COL, and the load preset list calls it for the
// register part of each entry.
std::string show(RegName r) { return std::string(kRegNames[static_cast<std::size_t>(r)]); }

// A routine slot: filled by the row, or empty ("-").
template <class R, class... A>
std::string show(R (*f)(A...)) {
  // Only presence is compared, not identity: putting another routine into a slot that is already
  // filled leaves the table unchanged, while filling or emptying a slot changes its line. The
  // template matches a function pointer exactly and so wins over the bool overload, which would
  // otherwise accept the pointer and print yes.
  return f != nullptr ? "filled" : "-";
}

// An enumeration by the names of its values, in declaration order.
template <class E, std::size_t N>
std::string named(E e, const char* const (&names)[N]) {
  // The value is used directly as the index into the list, so each list must follow its
  // enumeration's declaration order, with values counting up from 0. N is deduced from the number
  // of names in the braces, and nothing else ties the list to the enumeration.
  const auto i = static_cast<std::size_t>(e);
  if (i < N) return names[i];
  // A value past the end of the list prints as a question mark and its number instead of reading
  // outside the array. With the three names of TitleSource, value 2 gives BaseName and value 3
  // would give ?3. An enumerator appended without a name here therefore shows up as soon as a row
  // uses it.
  std::string s = "?";
  s += std::to_string(i);
  return s;
}
// Each enumeration needs its own overload, declared ahead of kColumns, because the call in COL is
// resolved where the macro is expanded. Without one, a scoped enumeration does not compile and an
// unscoped one is promoted to int and prints as a bare number.
std::string show(TitleSource v) { return named(v, {"Banner", "CfgName", "BaseName"}); }
std::string show(MotionAxis v) { return named(v, {"Stored", "ResetToZ", "None"}); }
std::string show(ToolChangeWord v) { return named(v, {"Load", "Turret"}); }
std::string show(ImplicitLoad v) { return named(v, {"LoadTool", "TurretFace"}); }
std::string show(VectorFrame v) { return named(v, {"TableRotation", "Tracut"}); }
// The names are labels kept by hand: swapping two of them changes the printed table although no
// row has changed, and an enumerator inserted in the middle of the enumeration moves every later
// value onto the wrong label. Change the list together with the enumeration.
std::string show(RoundBias v) { return named(v, {"None", "Fixed", "NextDecimal"}); }
std::string show(CfgEcho v) { return named(v, {"Always", "Never", "Debug"}); }
std::string show(TracutLines v) { return named(v, {"RotaryAngles", "ZeroAngles", "None"}); }
std::string show(OriginBase v) { return named(v, {"Const53", "Gmachc"}); }
std::string show(OffRadius v) { return named(v, {"Drop", "DropWithLines"}); }
std::string show(CircleTurns v) { return named(v, {"Pitch", "Turns"}); }
std::string show(PositionFeed v) { return named(v, {"Raprat", "Fedmax"}); }
std::string show(ThreadPath v) { return named(v, {"Down", "Up"}); }
std::string show(PassFit v) { return named(v, {"FewerPasses", "SmallerStep"}); }
std::string show(HelixRefusal v) { return named(v, {"ReachPoint", "SkipPoint"}); }
// Names such as Never and None occur in several lists without clashing, since each overload passes
// its own list. The printed word has meaning only together with the column name at the start of
// its line.
std::string show(From4 v) { return named(v, {"NparamOrMultax", "Nparam", "Never"}); }
std::string show(ClearpForm v) { return named(v, {"Box", "Plane"}); }
std::string show(LimitListing v) { return named(v, {"PerAxis", "ThreeAfter", "TwoAfter"}); }
std::string show(OriginForm v) { return named(v, {"Groups", "ThreeAxis", "Lathe"}); }
std::string show(PivotzForm v) { return named(v, {"ThreeValues", "OneScaled"}); }
std::string show(RotateForm v) { return named(v, {"Tables", "Reject"}); }
std::string show(MchtolForm v) { return named(v, {"RotaryDecimals", "AaxisOnly"}); }
std::string show(PprintForm v) { return named(v, {"Keyed", "Verbatim"}); }
std::string show(RetractForm v) { return named(v, {"HomeMacro", "ClearancePlane"}); }

// The axes of a LIMITS mask as letters.
std::string showAxes(unsigned m) {
  // A mask with none of the six bits set gives an empty string, so its field in the table is all
  // blanks, not the dash that an empty text or an empty routine slot gets.
  std::string s;
  // The letters come out in the order of this list, whatever the numeric order of the bits: LX and
  // LZ together give XZ, and all but LA give XYZBC. Bits outside the six add no letter. Spelling
  // out std::pair on the first element fixes the element type, and the remaining braces are
  // converted to it.
  for (const auto& [bit, c] : {std::pair{LX, 'X'}, {LY, 'Y'}, {LZ, 'Z'}, {LA, 'A'}, {LB, 'B'}, {LC, 'C'}})
    if (m & bit) s += c;
  return s;
}

// The registers the load point presets, each with its element of LOADPT.
std::string show(std::span<const LoadPreset> v) {
  std::string s;
  // Entries are printed in the order the row holds them, so a mere reordering also changes the
  // line. The number is the element as stored, counted from 0: X1=0 Z1=2 is a list of two entries
  // that passes over element 1. An empty list gives an empty string.
  for (const LoadPreset& p : v) {
    if (!s.empty()) s += ' ';
    s += show(p.reg);
    s += '=';
    s += std::to_string(p.index);
  }
  return s;
}

// The MODE/INCHES|MM formats, by the table they are.
std::string show(std::span<const ModeFormat> v) {
  // The table is recognised by the address of its first element, not by its contents. A copy with
  // equal formats prints as other, and an edit inside kModeFormats itself does not change this
  // line. The length is not looked at either, so a shorter span starting at the same element gets
  // the same name.
  if (v.data() == kModeFormats) return "kModeFormats";
  if (v.data() == kModeFormatsLathe) return "kModeFormatsLathe";
  return "other";
}

// The column holds a pointer to a member, which says which field of GmCode to read and not the
// number stored there. Without this overload it would convert to bool and print yes for every row.
// A member not named here, or a null pointer, prints as other, so a new choice of field needs its
// own line.
std::string show(double GmCode::*v) {
  if (v == &GmCode::GCYC85) return "GCYC85";
  if (v == &GmCode::GCYC76) return "GCYC76";
  return "other";
}

// ---------------------------------------------------------------- the columns

struct Column {
  const char* name;
  // A plain function pointer is enough because the lambdas that fill it capture nothing; the row
  // to read is passed in at each call. One entry thus serves all the programs.
  std::string (*value)(const Program&);
};

// The same token sequence becomes both the printed name and the member access, so the two cannot
// drift apart, and a renamed member stops compiling until its line here is renamed too. The path
// may go through nested groups, as cycle.helix.thread does. The type of the member selects the
// show overload at compile time.
#define COL(path) Column{#path, [](const Program& p) { return show(p.path); }}

// The order of the entries is the order of the printed lines, and the test compares by position,
// so an entry and its line in kExpected must be added, moved or removed together. A column left
// out of this array is neither printed nor compared. setup.limitAxes is written out by hand
// because its mask is to appear as letters, which COL, always calling show, would not do.
const Column kColumns[] = {
    COL(texts.title),
    COL(texts.prepLine),
    COL(texts.nameWidth),
    COL(texts.nameInBanner),
    COL(texts.nameCut),
    COL(texts.headerSource),
    COL(texts.headerTitle),
    COL(texts.headerNotice),
    COL(texts.signature),
    COL(reader.echoIsnWidth),
    COL(reader.readOpname),
    COL(reader.textJoin),
    COL(loop.pprintToDisply),
    COL(loop.cutterSetsType),
    COL(loop.motionAxis),
    COL(loop.motionSetsMultax),
    COL(loop.vectorFrame),
    COL(loop.loadPreset),
    COL(loop.toolListKept),
    COL(loop.toolListScanned),
    COL(loop.macroListParams),
    COL(loop.plabelQuoteFix),
    COL(loop.plabelTrace),
    COL(loop.toolChangeWord),
    COL(loop.implicitLoad),
    COL(loop.fromSetsLast),
    COL(msg.isnWidth),
    COL(msg.count),
    COL(cfg.echo),
    COL(cfg.regM0Codes),
    COL(cfg.unitsAngtol),
    COL(cfg.fileField),
    COL(cfg.regFeedLimits),
    COL(cfg.mchtolFromActive),
    COL(mac.lines),
    COL(mac.tracutLines),
    COL(mac.dquoteFirst),
    COL(out.roundBias),
    COL(out.putncDecimals),
    COL(out.keepTrailingBlank),
    COL(out.tildeOutOfModalPass),
    COL(out.timeLinesF10),
    COL(out.editBlock),
    COL(out.keepZero),
    COL(out.commentMax),
    COL(set.cutcomChecked),
    COL(set.toolMaxCap),
    COL(set.originBase),
    COL(set.pprintKey),
    COL(set.cutcomZero),
    COL(set.gotoSwitches),
    COL(set.toolNumber),
    COL(set.loadptFourth),
    COL(set.cycleModal),
    COL(set.cutcomRegstr),
    COL(set.modeFormats),
    COL(setup.fromPresetA1),
    COL(setup.from4),
    COL(setup.clearp),
    Column{"setup.limitAxes", [](const Program& p) { return showAxes(p.setup.limitAxes); }},
    COL(setup.limitListing),
    COL(setup.origin),
    COL(setup.pivotz),
    COL(setup.rotate),
    COL(setup.mchtol),
    COL(circle.timesLayout),
    COL(circle.radiusLimit),
    COL(circle.sweepTurns),
    COL(circle.planeErrorLines),
    COL(circle.offRadius),
    COL(circle.turns),
    COL(circle.modalGIJ),
    COL(circle.planeChecked),
    COL(circle.helixAnyPlane),
    COL(circle.planeAxesWritten),
    COL(circle.traceAtOddDebug),
    COL(circle.machinePlane),
    COL(circle.directionFromAxisSum),
    COL(cycle.boreCode),
    COL(cycle.expandArms),
    COL(cycle.cancelExpanded),
    COL(cycle.pointState),
    COL(cycle.armFeedLimits),
    COL(cycle.traceLines),
    COL(cycle.macroCommentStop),
    COL(cycle.returnWords),
    COL(cycle.modalResetGIJ),
    COL(cycle.threadTurnsWhole),
    COL(cycle.positionFeed),
    COL(cycle.traceAtOddDebug),
    COL(cycle.depthUnsigned),
    COL(cycle.helix.thread),
    COL(cycle.helix.passFit),
    COL(cycle.helix.refusal),
    COL(cycle.helix.approachAsProgrammed),
    COL(cycle.helix.descentFromLevel),
    COL(cycle.helix.millAbove),
    COL(cycle.helix.millOut),
    COL(cycle.helix.millRetract),
    COL(cycle.helix.threadAbove),
    COL(cycle.helix.threadOut),
    COL(cycle.helix.threadRetract),
    COL(restart.rotary),
    COL(restart.nextTool),
    COL(restart.wZero),
    COL(words.toolRows),
    COL(words.tprintLen),
    COL(words.spindleLock),
    COL(words.prgend4),
    COL(words.timeFixed),
    COL(words.cutcomToolNo),
    COL(words.probeSavedFeed),
    COL(words.startColon),
    COL(words.startProgidQuote),
    COL(words.pprint),
    COL(words.tool.refuseSame),
    COL(words.tool.presetSpindle),
    COL(words.tool.setool),
    COL(words.tool.textParens),
    COL(words.maxFeedSetsRapid),
    COL(words.dueFeedRepeated),
    COL(words.retract),
    COL(words.opskipOffRestarts),
    COL(defaults.fedmin),
    COL(defaults.glocal),
    COL(defaults.gmachc),
    COL(defaults.leadingZeros),
    COL(defaults.nturns),
    COL(routines.PPINITX),
    COL(routines.PPSETX),
    COL(routines.PPMODEX),
    COL(routines.PPWORD),
    COL(routines.PPGOTO),
    COL(routines.GTMILL),
    COL(routines.afterLIMITS),
    COL(routines.afterFROM),
    COL(routines.aheadOfFROM),
    COL(routines.afterCUTTER),
    COL(routines.beforeCIRC),
    COL(routines.PPCIRC),
    COL(routines.PPSPIN),
    COL(routines.PPFEDR),
    COL(routines.PPPITC),
    COL(routines.PPGOHO),
    COL(routines.PPLOAD),
    COL(routines.PPTURR),
    COL(routines.PPTHRE),
    COL(routines.PPTAPR),
    COL(routines.PPTLST),
    COL(routines.MAPPT),
    COL(routines.moveTime),
    COL(routines.retractZ),
    COL(routines.feedWords),
    COL(routines.scaleLengths),
};

#undef COL

// Every field is padded, the last on a line included, while the lines of kExpected end at their
// last visible character; without this trim nearly every comparison would fail. Only blanks are
// removed, and the test for an empty string comes first because back() must not be called on one.
void trimEnd(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

// The table as text: a heading with the programs' names, then one line a
// column, the values left-aligned in fields of `width` (a longer value takes
// what it needs and is followed by one blank).
std::string sideBySide() {
  // These widths are part of the expected text: changing either one moves the values on
  // practically every line, and kExpected has to be laid out again to match.
  constexpr std::size_t nameWidth = 30, width = 16;
  const auto cell = [](std::string s, std::size_t w) {
    s += std::string(s.size() < w ? w - s.size() : 1, ' ');
    return s;
  };
  std::string out = cell("column", nameWidth);
  // The heading goes through the same cells as the values, so the names stand above their columns
  // wherever no longer value has shifted the line. The loop runs over the rows actually present:
  // with a row more or fewer, the heading and the column lines differ from kExpected.
  for (int i = 0; i < kProgramRows; ++i) out += cell(std::string(kPrograms[i].name), width);
  trimEnd(out);
  out += '\n';
  for (const Column& c : kColumns) {
    std::string line = cell(c.name, nameWidth);
    // The rows are visited in the same order as in the heading, which is what ties a value to its
    // program. The fields carry no program name of their own.
    for (int i = 0; i < kProgramRows; ++i) line += cell(c.value(kPrograms[i]), width);
    trimEnd(line);
    out += line + '\n';
  }
  return out;
}

std::vector<std::string> lines(const std::string& s) {
  std::vector<std::string> v;
  std::istringstream in(s);
  // getline drops the newline and reports no extra empty line after a final one, so a text ending
  // in a newline gives exactly as many entries as it has lines. Blank lines in between are kept as
  // empty strings, and an empty text gives an empty vector.
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// clang-format off
constexpr std::string_view kExpected = R"table(
column                        Halvetor        Drunmere        Tovrick         Salquin
texts.title                   " 5-axis Horizontal Machining Center - Machine Kinematic Ortolan" " 5-axis Vertical Machining Center - Machine Kinematic Quessel" -               -
texts.prepLine                "prepared for Quillmont, Inc by Varnic 64-bit 03-OCT-2018" "prepared for Quillmont, Inc by Varnic 64-bit 04-OCT-2018" "prepared for Quillmont, Inc by Varnic 64-bit 22-NOV-2014" "prepared for Quillmont, Inc by Varnic 64-bit 31-JAN-2013"
texts.nameWidth               12              12              6               6
texts.nameInBanner            yes             yes             no              no
texts.nameCut                 no              no              no              yes
texts.headerSource            Banner          Banner          CfgName         BaseName
texts.headerTitle             -               -               " 3-Axis Vertical Machining Center - Zemlot Tovrick" " 2-Axis Horizontal Turning Center - Zemlot Salquin"
texts.headerNotice            -               -               -               "Zemlot NC postprocessors are licensed to Quillmont, Inc; do not copy them."
texts.signature               -               -               -               "Zemlot  www.varnic-soft.example  (555) 010-4477"
reader.echoIsnWidth           9               9               6               6
reader.readOpname             yes             yes             no              yes
reader.textJoin               yes             yes             no              yes
loop.pprintToDisply           no              no              yes             yes
loop.cutterSetsType           yes             yes             no              no
loop.motionAxis               Stored          Stored          ResetToZ        None
loop.motionSetsMultax         yes             yes             no              no
loop.vectorFrame              TableRotation   TableRotation   Tracut          TableRotation
loop.loadPreset               X1=0 Y1=1 Z1=2 A1=3 X1=0 Y1=1 Z1=2 A1=3 X1=0 Y1=1 Z1=2  X1=0 Z1=2
loop.toolListKept             120             120             72              120
loop.toolListScanned          120             120             80              120
loop.macroListParams          yes             yes             no              no
loop.plabelQuoteFix           yes             yes             no              no
loop.plabelTrace              no              no              no              yes
loop.toolChangeWord           Load            Load            Load            Turret
loop.implicitLoad             LoadTool        LoadTool        LoadTool        TurretFace
loop.fromSetsLast             no              no              no              yes
msg.isnWidth                  9               9               5               5
msg.count                     47              47              37              38
cfg.echo                      Always          Always          Never           Debug
cfg.regM0Codes                yes             yes             no              no
cfg.unitsAngtol               yes             yes             no              no
cfg.fileField                 16              16              12              12
cfg.regFeedLimits             no              no              no              yes
cfg.mchtolFromActive          no              no              no              yes
mac.lines                     31              31              13              13
mac.tracutLines               RotaryAngles    RotaryAngles    ZeroAngles      None
mac.dquoteFirst               no              no              no              yes
out.roundBias                 None            Fixed           Fixed           NextDecimal
out.putncDecimals             6               6               4               6
out.keepTrailingBlank         no              yes             yes             yes
out.tildeOutOfModalPass       no              no              yes             no
out.timeLinesF10              no              no              yes             yes
out.editBlock                 yes             yes             no              no
out.keepZero                  no              no              no              yes
out.commentMax                72              72              72              120
set.cutcomChecked             no              yes             no              no
set.toolMaxCap                500             500             0               0
set.originBase                Const53         Const53         Gmachc          Const53
set.pprintKey                 yes             yes             no              no
set.cutcomZero                no              no              yes             no
set.gotoSwitches              no              no              yes             no
set.toolNumber                yes             yes             yes             no
set.loadptFourth              yes             yes             yes             no
set.cycleModal                yes             yes             yes             no
set.cutcomRegstr              yes             yes             yes             no
set.modeFormats               kModeFormats    kModeFormats    kModeFormats    kModeFormatsLathe
setup.fromPresetA1            yes             yes             no              no
setup.from4                   NparamOrMultax  NparamOrMultax  Nparam          Never
setup.clearp                  Box             Box             Plane           Plane
setup.limitAxes               XYZBC           XYZBC           XYZA            XZ
setup.limitListing            PerAxis         PerAxis         ThreeAfter      TwoAfter
setup.origin                  Groups          Groups          ThreeAxis       Lathe
setup.pivotz                  ThreeValues     ThreeValues     OneScaled       ThreeValues
setup.rotate                  Tables          Tables          Reject          Tables
setup.mchtol                  RotaryDecimals  RotaryDecimals  AaxisOnly       RotaryDecimals
circle.timesLayout            yes             yes             no              no
circle.radiusLimit            yes             yes             no              no
circle.sweepTurns             yes             yes             no              no
circle.planeErrorLines        yes             yes             no              yes
circle.offRadius              Drop            Drop            DropWithLines   DropWithLines
circle.turns                  Pitch           Pitch           Turns           Pitch
circle.modalGIJ               no              no              yes             no
circle.planeChecked           no              yes             no              no
circle.helixAnyPlane          no              yes             no              no
circle.planeAxesWritten       no              yes             no              no
circle.traceAtOddDebug        no              yes             no              no
circle.machinePlane           0               0               0               3
circle.directionFromAxisSum   no              yes             no              no
cycle.boreCode                GCYC85          GCYC85          GCYC85          GCYC76
cycle.expandArms              no              no              no              yes
cycle.cancelExpanded          no              no              no              yes
cycle.pointState              yes             yes             yes             no
cycle.armFeedLimits           yes             yes             no              no
cycle.traceLines              yes             yes             no              no
cycle.macroCommentStop        yes             yes             no              yes
cycle.returnWords             yes             yes             no              yes
cycle.modalResetGIJ           no              no              yes             no
cycle.threadTurnsWhole        no              no              yes             no
cycle.positionFeed            Raprat          Raprat          Fedmax          Raprat
cycle.traceAtOddDebug         no              yes             no              no
cycle.depthUnsigned           no              yes             no              no
cycle.helix.thread            Down            Down            Up              Down
cycle.helix.passFit           FewerPasses     FewerPasses     SmallerStep     FewerPasses
cycle.helix.refusal           ReachPoint      ReachPoint      SkipPoint       ReachPoint
cycle.helix.approachAsProgrammed no              no              yes             no
cycle.helix.descentFromLevel  no              no              yes             no
cycle.helix.millAbove         -               -               "  (POSITION MILL TO CENTER AT CLEARANCE)" -
cycle.helix.millOut           -               -               "  (FEED MILL TO RADIAL DEPTH)" -
cycle.helix.millRetract       -               -               "(RETRACT MILL FROM HOLE)" -
cycle.helix.threadAbove       -               -               "  (POSITION THREAD MILL TO CENTER AT CLEARANCE)" -
cycle.helix.threadOut         -               -               "  (FEED THREAD MILL INT0 THREAD)" -
cycle.helix.threadRetract     -               -               "  (RETRACT THREAD MILL TO CLEAR Z)" -
restart.rotary                yes             yes             no              yes
restart.nextTool              T2              T1              T2              T2
restart.wZero                 no              yes             no              no
words.toolRows                500             500             32              32
words.tprintLen               120             120             72              120
words.spindleLock             no              no              yes             no
words.prgend4                 yes             yes             yes             no
words.timeFixed               no              no              yes             yes
words.cutcomToolNo            no              yes             no              no
words.probeSavedFeed          no              no              yes             no
words.startColon              yes             yes             no              yes
words.startProgidQuote        yes             yes             no              yes
words.pprint                  Keyed           Keyed           Verbatim        Verbatim
words.tool.refuseSame         no              no              yes             no
words.tool.presetSpindle      yes             yes             no              yes
words.tool.setool             yes             yes             no              yes
words.tool.textParens         no              no              yes             no
words.maxFeedSetsRapid        yes             yes             no              yes
words.dueFeedRepeated         yes             yes             no              yes
words.retract                 HomeMacro       HomeMacro       ClearancePlane  ClearancePlane
words.opskipOffRestarts       no              no              no              yes
defaults.fedmin               1               0.1             1               1
defaults.glocal               52              52              0               52
defaults.gmachc               53              53              0               53
defaults.leadingZeros         yes             yes             no              no
defaults.nturns               0               0               1               0
routines.PPINITX              filled          filled          -               filled
routines.PPSETX               filled          filled          -               filled
routines.PPMODEX              -               filled          -               -
routines.PPWORD               -               filled          -               -
routines.PPGOTO               -               -               filled          filled
routines.GTMILL               filled          filled          -               -
routines.afterLIMITS          -               filled          -               -
routines.afterFROM            -               -               -               filled
routines.aheadOfFROM          -               -               -               filled
routines.afterCUTTER          -               -               -               filled
routines.beforeCIRC           -               filled          -               -
routines.PPCIRC               -               -               -               filled
routines.PPSPIN               -               -               -               filled
routines.PPFEDR               -               -               -               filled
routines.PPPITC               -               -               -               filled
routines.PPGOHO               -               -               -               filled
routines.PPLOAD               -               -               -               filled
routines.PPTURR               -               -               -               filled
routines.PPTHRE               -               -               -               filled
routines.PPTAPR               -               -               -               filled
routines.PPTLST               -               -               -               filled
routines.MAPPT                -               -               -               filled
routines.moveTime             -               -               -               filled
routines.retractZ             -               filled          -               -
routines.feedWords            -               -               -               filled
routines.scaleLengths         -               filled          -               filled
)table";
// clang-format on

TEST(ProgramTable, SideBySide) {
  const std::string got = sideBySide();
  // Printing comes before any comparison, so the log holds the complete table on a passing run as
  // well, and its lines can be copied into kExpected after an intended change.
  std::cout << got;
  // The raw string opens with a newline, there so that the heading can start at the left margin in
  // the source. substr(1) removes it; without that, the first expected line would be empty and
  // every following one would be compared with its neighbour. The text must therefore keep that
  // leading newline.
  const std::vector<std::string> g = lines(got), w = lines(std::string(kExpected.substr(1)));
  // Running to the longer of the two lengths makes surplus lines on either side count as
  // differences; stopping at the shorter would let a column appended only to kColumns pass
  // unnoticed. Matching is by position, so one line inserted in the middle of a single side makes
  // the lines after it differ too, and the first failure reported is the one to look at.
  for (std::size_t i = 0; i < std::max(g.size(), w.size()); ++i) {
    const std::string row = i < g.size() ? g[i] : "(no line)";
    const std::string reviewed = i < w.size() ? w[i] : "(no line)";
    EXPECT_EQ(row, reviewed) << "line " << i + 1;
  }
}

}  // namespace
}  // namespace zem
