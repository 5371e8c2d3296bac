/*
 * Holds the messages in one constant table and turns a message id into lines on the listing, the
 * status file and the console. warn and error take the numbered rows: they build one line from a
 * prefix, the program's own text and the ISN given, and raise the warning or error count. report
 * takes the rows without a number and puts the caller's pieces into their text, counting only the
 * two counted kinds. Both ways end in sendLine, which reads the row's destination bits. Rows are
 * looked up by position, so their order is checked at compile time.
 */
#include "core/kernel/errmsg.h"

#include <cassert>
#include <cstdio>
#include <iterator>

#include "core/kernel/fmt.h"
#include "core/kernel/messagerules.h"
#include "core/kernel/progs.h"
#include "core/kernel/run.h"

namespace zem {

namespace {

// Either suits a message that is a warning in one place and an error in another: numberedReport
// accepts such a row from warn and from error alike, while a W or E row passes its assert from one
// side only.
constexpr MsgKind W = MsgKind::Warning, E = MsgKind::Error, WE = MsgKind::Either;
// The three-axis and turning programs' own numbering.
constexpr unsigned TS = T | S;

// The rows without a number.
constexpr MsgRow counted(Msg id, std::string_view text, unsigned to = kToAll, unsigned progs = ALL) {
  // Number 0 marks a row without a number. The variant stays empty and the word flag off, because
  // sendLines reads nothing but the text and the destination; tableInOrder refuses such a row with
  // variant programs or the flag set.
  return {id, MsgKind::ErrorLine, progs, {0, text}, {}, 0, false, to};
}
constexpr MsgRow countedWarning(Msg id, std::string_view text, unsigned to, unsigned progs = ALL) {
  return {id, MsgKind::WarningLine, progs, {0, text}, {}, 0, false, to};
}
constexpr MsgRow note(Msg id, std::string_view text, unsigned to) {
  return {id, MsgKind::Note, ALL, {0, text}, {}, 0, false, to};
}
constexpr MsgRow stop(Msg id, std::string_view text, unsigned to = kToAll) {
  // Stop only labels the row. report writes its line, counts nothing and returns, so ending the
  // run is up to the caller.
  return {id, MsgKind::Stop, ALL, {0, text}, {}, 0, false, to};
}

}  // namespace

// The messages. A numbered row carries the number and the 36-character text
// the table-table program gives it, and the number and text of the
// programs of `variantProgs` where they differ (an empty variant text: the
// row's). The three-axis and turning programs number their tables 1 to 37
// and 1 to 38: their units and register-limit reports are 31 to 33, where
// the 5-axis programs keep the rotary travel texts and report them as 45 to
// 47; the turning program adds its own past its table. A row without a
// number is one line, with "@" where the caller's pieces go.
constexpr MsgRow kMessages[] = {
    {Msg::ParameterWordExpected, E, ALL, {1, "- SYNTAX, PARAMETER WORD EXPECTED - "}},
    {Msg::NumberExpected, E, ALL, {2, "- INVALID SYNTAX, NUMBER EXPECTED - "}},
    {Msg::InvalidParameter, E, ALL, {3, "- INVALID COMMAND PARAMETER ====>   "}, {}, 0, true},
    {Msg::UnrecognizedMinorWord, WE, ALL, {4, "- UNRECOGNIZED COMMAND MINOR WORD - "}},
    {Msg::WrongParameterCount, WE, ALL, {5, "- INCORRECT NUMBER OF PARAMETERS -- "}},
    {Msg::SpindleOffForTapping, E, ALL, {6, "- SPINDLE NOT ON FOR TAPPING CYCLE- "}},
    {Msg::InvalidSyntax, WE, ALL, {7, "- INVALID COMMAND SYNTAX ---------- "}},
    {Msg::AxisNotNormalToXY, E, ALL, {8, "- TOOL AXIS NOT NORMAL TO XY PLANE- "}},
    {Msg::MachineIdNotSupported, WE, ALL, {9, "- MACHINE IDENTIFIER NOT SUPPORTED- "}},
    {Msg::MachineNameUnknown, WE, ALL, {10, "- MACHINE NAME UNKNOWN ------------ "}},
    {Msg::RpmNotComputable, E, ALL, {11, "- RPM CAN NOT BE COMPUTED, CUTTER=0 "}},
    {Msg::SpindleAboveMaximum, W, ALL, {12, "- SPINDLE REQUESTED EXCEEDS MAXIMUM "}},
    {Msg::SpindleBelowMinimum, WE, ALL, {13, "- SPINDLE REQUESTED BELOW MINIMUM - "}},
    {Msg::EndBeforeFini, W, ALL, {14, "- END OF FILE BEFORE FINI SYNTAX -- "}},
    {Msg::UnrecognizedMajorWord, E, ALL, {15, "- UNRECOGNIZED MAJOR WORD ========> "}, {}, 0, true},
    {Msg::InvalidCircularSyntax, E, ALL, {16, "- INVALID CIRCULAR SYNTAX --------- "}},
    {Msg::InvalidCircularPlane, E, ALL, {17, "- INVALID CIRCULAR PLANE ---------- "}},
    {Msg::ToolAxisInvalid, E, ALL, {18, "- TOOL AXIS INVALID --------------- "}},
    {Msg::FeedAboveMaximum, W, ALL, {19, "- FEDRAT REQUESTED EXCEEDS MAXIMUM- "}},
    {Msg::FeedBelowMinimum, WE, ALL, {20, "- FEDRAT REQUESTED BELOW MINIMUM -- "}},
    {Msg::MissingFrom, W, ALL, {21, "- MISSING FROM COMMAND ------------ "}},
    {Msg::MissingLoadTool, W, ALL, {22, "- MISSING LOAD/TOOL COMMAND ------- "}},
    {Msg::MissingPartno, W, ALL, {23, "- MISSING PARTNO COMMAND ---------- "}},
    {Msg::CutcomWithoutXYMove, W, ALL, {24, "- CUTCOM NOT FOLLOWED BY XY MOVE -- "}},
    {Msg::NoProgramNumber, W, ALL, {25, "- NO PROGRAM NUMBER IN PARTNO ----- "}},
    {Msg::RemovedToolChangePoint, W, ALL, {26, "- REMOVED CATIA TOOL CHANGE POINT - "}},
    {Msg::StartOffCircle, WE, ALL, {27, "- START POINT OFF CIRCLE RADIUS --- "}},
    {Msg::CircleMoveTooShort, WE, ALL, {28, "- CIRCLE MOVE < (INTOL + OUTTOL) -- "}},
    {Msg::MissingMachin, WE, ALL, {29, "- MISSING MACHIN/ COMMAND --------- "}},
    {Msg::ToolNumberTooLarge, E, ALL, {30, "- TOOL NUMBER TO LARGE ------------ "}},
    {Msg::BOverTravel, E, FIVE_AXIS, {31, "- B-AXIS OVER TRAVEL LIMIT -------- "}},
    {Msg::BUnderTravel, E, FIVE_AXIS, {32, "- B-AXIS UNDER TRAVEL LIMIT ------- "}},
    {Msg::COverTravel, WE, FIVE_AXIS, {33, "- C-AXIS OVER TRAVEL LIMIT -------- "}},
    {Msg::CUnderTravel, E, FIVE_AXIS, {34, "- C-AXIS UNDER TRAVEL LIMIT ------- "}},
    {Msg::SpindleOff, WE, ALL, {35, "- MACHINING WITH SPINDLE OFF ------ "}},
    {Msg::ReadPastEnd, WE, ALL, {36, "- ATTEMPED READ PAST END OF FILE -- "}},
    {Msg::NoMachin, W, ALL, {37, "- NO MACHIN SYNTAX IN APT CLFILE -- "}},
    {Msg::CriticalData, E, ALL, {38, "- CRITICAL DATA INVALID ----------- "}, {40, ""}, S},
    {Msg::CannotFeedRotary, E, FIVE_AXIS, {39, "- MACHINE UNABLE TO FEED ROTARY AXIS"}},
    {Msg::RotaryAndLinear, WE, FIVE_AXIS, {40, "- ROTARY AND LINEAR MOTION IN BLOCK "}},
    {Msg::InvalidValue, E, ALL, {41, "- PARAMETER VALUE INVALID---------- "}},
    {Msg::InvalidToolType, E, ALL, {42, "- INVALID TOOL TYPE --------------- "}},
    {Msg::BUndefinable, W, FIVE_AXIS, {43, "- BAXIS UNDEFINABLE. USING CURRENT B"}},
    {Msg::CUndefinable, W, FIVE_AXIS, {44, "- CAXIS UNDEFINABLE. USING CURRENT C"}},
    {Msg::UnitsMismatch, E, ALL, {45, "- UNITS NOT SAME AS MACHIN UNITS -- "}, {31, ""}, TS},
    {Msg::RegisterLow, E, ALL, {46, "- DATA LESS THAN REGISTER LIMIT --- "}, {32, ""}, TS},
    {Msg::RegisterHigh, E, ALL, {47, "- DATA GREATER THAN REGISTER LIMIT- "}, {33, ""}, TS},
    // A full tool order: the critical-data text under its number, and a
    // text of its own on the lathe.
    {Msg::ToolOrderFull, W, ALL, {38, "- CRITICAL DATA INVALID ----------- "},
     {39, "- TOOL ORDER LIST FULL ------------ "}, S},
    {Msg::ToolAlreadyInSpindle, E, TS, {34, "- TOOL REQUESTED ALREADY IN SPINDL- "}},
    {Msg::ChuckHasNoRanges, W, LATHE, {38, "- CHUCK SPINDLE HAS NO RANGES ----- "}},
    // A countersink with neither depth nor diameter: only the lathe's table
    // has a text for it.
    {Msg::NoCsinkDepth, E, ALL, {99, ""}, {99, "- NO CSINK DEPTH OR DIAMETER ------ "}, S},

    // Counted errors with a line of their own.
    counted(Msg::AxisTravelExceeded, "%%% EXCEEDED @-AXIS TOTAL TRAVEL AT SEQNO @", kToListingStatus),
    counted(Msg::BOutOfLimits, " %%% ERROR - B-AXIS OUT OF LIMITS", kToAll, ROTARY_TABLES),
    counted(Msg::COutOfLimits, " %%% ERROR - C-AXIS OUT OF LIMITS", kToAll, ROTARY_TABLES),
    counted(Msg::MillingUnavailable, "!!! ERROR: MILLING FEATURE UNAVAILABLE"),
    counted(Msg::TurningUnavailable, "!!! ERROR: TURNING FEATURE UNAVAILABLE"),
    counted(Msg::UnrecognizedProbe, " %%% ERROR, UNRECOGNIZED PROBE COMMAND", kToListing),
    counted(Msg::LatheMinorWord, "  UNRECOGNIZED MINOR WORD", kToListing, LATHE),
    counted(Msg::LatheMinorWordNamed, " UNRECOGNIZED MINOR WORD =@", kToListing, LATHE),
    counted(Msg::LatheThreadSyntax, "  INVALID THREAD SYNTAX", kToListing, LATHE),
    counted(Msg::LathePitchSyntax, "  INVALID PITCH SYNTAX", kToListing, LATHE),
    counted(Msg::LatheParameter, "%%% ERROR INVALID PARAMETER ===> @", kToListing | kToConsoleFree, LATHE),
    counted(Msg::LatheWordExpected, "%%% ERROR SYNTAX, PARAMETER WORD EXPECTED", kToListing | kToConsoleFree,
            LATHE),
    counted(Msg::LatheNumberExpected, "%%% ERROR INVALID SYNTAX, NUMBER EXPECTED", kToListing | kToConsoleFree,
            LATHE),

    // Counted warnings with a line of their own.
    countedWarning(Msg::OverAxisLimit, "%%% WARNING - OVER  @-AXIS LIMIT OF @ AT SEQNO @", kToListingStatus),
    countedWarning(Msg::UnderAxisLimit, "%%% WARNING - UNDER @-AXIS LIMIT OF @ AT SEQNO @", kToListingStatus),
    countedWarning(Msg::MacroFolderNotFound, "%%% WARNING - MACRO FOLDER NOT FOUND: @", kToAll),
    countedWarning(Msg::CUnwound, "%%% WARNING: EXCEEDED C-AXIS LIMITS\n%%% UNWINDING C-AXIS", kToListingStatus,
                   ROTARY_TABLES),
    countedWarning(Msg::TiltInMaxSteps, "%%% WARNING: TOOL AXIS CHANGE CUT INTO @ STEPS, WIDER THAN LINTOL",
                   kToListingStatus, HEAD_HEAD),
    countedWarning(Msg::PivotLengthUnchanged, "%%% WARNING - SET/PIVOTZ WITHOUT A LENGTH: THE PIVOT LENGTH IS UNCHANGED",
                   kToAll, HEAD_HEAD),
    countedWarning(Msg::SettingFromConfigOnly,
                   "%%% WARNING - SET/@ ACTS IN THE CONFIGURATION ONLY: THE NC PROGRAM IS NOT CHANGED", kToAll),

    // Notes.
    note(Msg::LineCutStatementDropped, " ### LINE LONGER THAN 120 COLUMNS: THE STATEMENT IS NOT CARRIED OUT",
         kToListingStatus),
    note(Msg::LineCutTextCut, " ### LINE LONGER THAN 120 COLUMNS: THE TEXT IS CUT AT COLUMN 120", kToListingStatus),
    note(Msg::JoinedStatementDropped,
             " ### $ IN COLUMN 72 OF A TEXT TOOK IN THE STATEMENT ON THE NEXT LINE: IT IS NOT CARRIED OUT",
             kToListingStatus),
    note(Msg::HugeNumber, " ### NUMBER OF 1E9 OR MORE: THE STATEMENT IS NOT CARRIED OUT", kToListingStatus),
    note(Msg::EndInContinuedStatement, " ### END OF FILE INSIDE A CONTINUED STATEMENT: IT IS NOT CARRIED OUT",
             kToListingStatus),
    note(Msg::NestedCall, " ### CALL/ INSIDE A MACRO FILE IS NOT ALLOWED", kToListingStatus),
    note(Msg::FieldDoesNotFit, " ### @ @ DOES NOT FIT @", kToListingStatus),
    note(Msg::MachinNotReread, " ### THE MACHIN STATEMENT CANNOT BE READ AGAIN: ITS UNITS ARE NOT APPLIED",
             kToListingStatus),
    note(Msg::NoRegisterNotWritten, " ### THE CONFIGURATION HAS NO REGISTER @: @ IS NOT WRITTEN", kToListingStatus),
    note(Msg::ZeroFeedMove, " ### FEED NUMBER @ IS ZERO IN THE FORMAT OF F: MOVE NOT WRITTEN", kToListingStatus),
    note(Msg::CircleDirectionUndefined,
             " ### CIRCLE DIRECTION UNDEFINED: ITS AXIS IS ZERO OR ACROSS THE TOOL AXIS, CIRCLE NOT WRITTEN",
             kToListing),
    note(Msg::CycleFeedZero, " ### CYCLE FEED @ IS ZERO IN THE FORMAT OF F: CYCLE NOT ARMED", kToListingStatus),
    note(Msg::CycleFeedNotPositive, " ### CYCLE FEED @ IS NOT ABOVE ZERO: CYCLE NOT ARMED", kToListingStatus),
    note(Msg::NoCycleToTurnOn, " ### NO CYCLE TO TURN ON: CYCLE/ON NOT TAKEN", kToListingStatus),
    note(Msg::NotBuilt, " ### NOT YET SUPPORTED IN THIS BUILD: @", kToAll),

    // Configuration stops.
    stop(Msg::ConfigLineTooLong, " ### CONFIGURATION LINE LONGER THAN @ COLUMNS: @"),
    stop(Msg::ConfigBadNumber, " ### INVALID NUMBER IN CONFIGURATION LINE: @"),
    stop(Msg::EndInSequenceMacro, " ### END OF FILE INSIDE SEQUENCE MACRO=@"),
    stop(Msg::NoEndLine, " ### NO END LINE WITHIN @ LINES OF SEQUENCE MACRO=@"),
    stop(Msg::UnknownSequenceMacro, " ### UNKNOWN SEQUENCE MACRO=@"),
    stop(Msg::EndInSectionFour, " ### END OF FILE IN SECTION FOUR: NO EOF LINE"),
    stop(Msg::EndInSectionNoEot, " ### END OF FILE IN SECTION @: NO EOT LINE"),
    stop(Msg::InvalidConfigParameter, " ### INVALID CONFIGURATION PARAMETER=@"),
    stop(Msg::SeqnoWithoutN1, " ### SEQUENCE NUMBERS ON WITHOUT REGISTER N1: SEQNO/OFF OR REGDEF/N1 NEEDED"),
    stop(Msg::SeqnoOnInMacro, " ### SEQNO/ON IN A SEQUENCE MACRO WITHOUT REGISTER N1"),
    stop(Msg::CannotReadConfig, " ### CANNOT READ CONFIGURATION FILE: @"),
    stop(Msg::InvalidSyndefParameter, " ### INVALID PARAMETER IN SYNDEF: @"),
    stop(Msg::InvalidMacroParameter, " ### INVALID PARAMETER IN MACRO: @"),
    stop(Msg::InvalidMacroRegister, " ### INVALID REGISTER IN MACRO: @"),
    stop(Msg::InvalidMacroLetter, " ### INVALID LETTER ADDRESS IN MACRO: @"),
    stop(Msg::NoClosingQuotes, " ### NO CLOSING QUOTES FOUND"),
    stop(Msg::TooManyRegisters, " ### MORE THAN 64 REGISTERS, REGISTER=@"),
    stop(Msg::InvalidRegister, " ### INVALID REGISTER:@"),
    stop(Msg::InvalidRegisterParameters, " ### INVALID # PARAMETERS REGISTER=@"),
    stop(Msg::InvalidRegisterFormat, " ### INVALID FORMAT REGISTER=@"),
    stop(Msg::InvalidRegisterModality, " ### INVALID MODALITY REGISTER=@"),
    stop(Msg::RegisterDefinedTwice, " ### REGISTER @ DEFINED TWICE: CONFIGURATION LINES @ AND @"),
    stop(Msg::NoRegisterForMove, " ### THE CONFIGURATION HAS NO REGISTER @: IT CANNOT WRITE A MOVE"),
    stop(Msg::TooManySyndefs, "%%%ERROR! EXCEEDED SYNDEF COUNT", kToListing),
    stop(Msg::ConfigTerminated, " POSTPROCESSOR TERMINATED ON CONFIGURATION ERROR !", kToConsole),

    // Lines of a run that stops.
    stop(Msg::EndInConfigSection, "*** ON CONFIGURATION FILE SECTION @ ***", kToListing),
    stop(Msg::EndInConfigSectionTwo, "*** ON CONFIGURATION FILE SECTION 2 ***", kToStatus),
    stop(Msg::MacroFileNotFound, "@ NOT FOUND!"),
    stop(Msg::TooManyToolChanges, " NUMER OF TOOL CHANGES @ EXCEEDS MAXIMUM OF 50", kToListing | kToConsole),
    stop(Msg::AbnormallyTerminated, "POSTPROCESSING ABNORMALLY TERMINATED!!", kToListingFree | kToConsole),
    stop(Msg::BadNcExtension, "  ERROR: INVALID NC FILE EXTENSION: @"),
    stop(Msg::NcReplacesInput, "  ERROR: THE NC FILE WOULD REPLACE THE INPUT FILE: @"),
    stop(Msg::CannotWriteNc, "  ERROR: CANNOT WRITE THE NC FILE: @"),
    stop(Msg::Unresolvable, "UNRESOLVABLE PROBLEM. PROCESSING TERMINATED !!", kToConsole),
    stop(Msg::CircleWithoutEnd, "*** CIRCLE NOT FOLLOWED BY END POINT GOTO", kToListing),
    stop(Msg::CannotRetract, "%%%ERROR: CAN NOT RETRACT TOOL. INVALID\n%%%       OR NO CLEARANCE PLANES DEFINED"),
    stop(Msg::CommentInCycleMacro,
         "!!! ERROR: COMMENT IS INVALID IN CYCLE MACRO\n           POST-PROCESSING TERMINATED"),
    stop(Msg::StoppedBySignal, " ERROR: POSTPROCESSING STOPPED BY @"),
    stop(Msg::RunAborted, " POSTPROCESSING ABORTED!", kToConsole),
    // Start-up, before the listing and the status file are open.
    stop(Msg::FolderNotFound,
         "  Zemlot folder not found in the executable path\nFPATH:@\n  ERROR: TERMINATING POSTPROCESSOR", kToConsole),
    stop(Msg::NameTooLong, " ERROR: INPUT FILE NAME LONGER THAN 256 CHARACTERS", kToConsole),
    stop(Msg::InputNotFound, " ERROR: INPUT FILE NOT FOUND OR NOT READABLE: @", kToConsole),
    stop(Msg::OutputReplacesInput, " ERROR: THE @ FILE WOULD REPLACE THE INPUT FILE: @", kToConsole),
    stop(Msg::CannotWriteListing, " ERROR: CANNOT WRITE THE LISTING OR STATUS FILE: @", kToConsole),
};

namespace {

// The split decides which routine a message goes through: these kinds need warn or error, which
// work with a number and a fixed-width text, the others report, which asserts that this is false.
constexpr bool numbered(MsgKind k) { return k == MsgKind::Warning || k == MsgKind::Error || k == MsgKind::Either; }

// One row per message, in the order of Msg; numbered rows first, each with
// a number and, where it has one, a text of 36 characters; every other row
// a line; a variant only for programs that report the row.
constexpr bool tableInOrder() {
  // A message added to Msg without a row, or a row without its message, makes the two lengths
  // differ and stops the compile.
  if (std::size(kMessages) != static_cast<std::size_t>(Msg::kCount)) return false;
  bool lines = false;
  for (std::size_t i = 0; i < std::size(kMessages); ++i) {
    const MsgRow& row = kMessages[i];
    // messageRow uses the id as an index, so a row out of place would give its message the text of
    // another. With the rows at 4 and 5 swapped, i is 4 while the id is 5, and the check fails.
    if (row.id != static_cast<Msg>(i)) return false;
    if (numbered(row.kind)) {
      // Once a row without a number has been seen, lines is true and a later numbered row fails.
      // An empty text passes, since messageFace makes one from the number; any other length than
      // 36 would shift the word and the ISN behind it.
      if (lines || row.face.number <= 0 || (!row.face.text.empty() && row.face.text.size() != 36)) return false;
      if (!row.variant.text.empty() && row.variant.text.size() != 36) return false;
      // A variant needs a number of its own, and its programs must lie within those of the row. A
      // bit left over after masking with ~progs would be a variant for a program that may not
      // report the message at all.
      if (row.variantProgs != 0 && (row.variant.number <= 0 || (row.variantProgs & ~row.progs) != 0)) return false;
    } else {
      lines = true;
      if (row.face.number != 0 || row.face.text.empty() || row.variantProgs != 0 || row.namesWord) return false;
    }
  }
  return true;
}
static_assert(tableInOrder());

// The bits are tested one by one, so a row may name several places. LatheParameter has kToListing
// and kToConsoleFree: the listing gets the line as it stands, the console gets it with a blank in
// front, and the status file gets nothing.
void sendLine(Run& r, std::string_view line, unsigned to) {
  if (to & kToListing) r.lst(line);
  if (to & kToListingFree) r.lst(freeForm(line));
  if (to & kToStatus) r.sta(line);
  if (to & kToConsole) r.con_(line);
  if (to & kToConsoleFree) r.con_(freeForm(line));
}

// The lines of a row without a number: its text, line by line, with the
// pieces in place of its "@" marks, in order, each line to where the row
// sends it.
void sendLines(Run& r, const MsgRow& row, const std::string_view (&pieces)[3]) {
  // Counts pieces across all lines of the row and not per line, so a mark on a later line takes
  // the next unused piece.
  std::size_t next = 0;
  std::string_view text = row.face.text;
  for (;;) {
    const std::size_t end = text.find('\n');
    std::string_view one = text.substr(0, end);
    Line l;
    // The search goes on in the rest of the row's text and not in the line built so far, so an @
    // inside a piece is kept as it is. In AxisTravelExceeded the first mark is at 13: thirteen
    // characters and the first piece are added, fourteen characters are dropped from the front,
    // and the mark at the end takes the second piece.
    for (std::size_t at = one.find('@'); at != std::string_view::npos; at = one.find('@')) {
      l.A(one.substr(0, at));
      if (next < std::size(pieces)) l.A(pieces[next++]);
      one.remove_prefix(at + 1);
    }
    l.A(one);
    sendLine(r, l, row.to);
    // This must come before the removal below: on the last line end is npos, and npos + 1 wraps to
    // 0, so nothing would be removed and the same line would be sent for ever.
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

void numberedReport(Run& r, Msg m, bool warning, int isn, std::string_view word) {
  const MsgRow& row = messageRow(m);
  // Preconditions, checked only in builds without NDEBUG: the row must be numbered and of a kind
  // that fits the call, and the running program must be one that reports it. A Warning row passed
  // to error stops here.
  assert(row.kind == (warning ? MsgKind::Warning : MsgKind::Error) || row.kind == MsgKind::Either);
  assert(r.prog->holds(row.progs));
  char scratch[64];
  Line l;
  // Both prefixes are twelve characters wide, so the 36-character texts start in the same column
  // and the word, where there is one, starts in column 49.
  l.A(warning ? "%%% WARNING " : "!!! ERROR!  ");
  l.A(messageFace(m, r.prog->bit(), scratch).text);
  if (row.namesWord) {
    // Exactly six characters of the word, blank-padded like a 6-character field.
    char w[6] = {' ', ' ', ' ', ' ', ' ', ' '};
    // ZAXISXYZ is cut to ZAXISX, and ON is followed by four blanks, so the ISN behind the word
    // keeps its column. A word passed for a row without namesWord is ignored.
    for (std::size_t i = 0; i < word.size() && i < 6; ++i) w[i] = word[i];
    l.A(std::string_view(w, 6));
  }
  l.A(" ISN = ").I(isn, r.prog->msg.isnWidth);
  sendLine(r, l, row.to);
  // The count does not depend on where the line could be written: it rises with the listing closed
  // as well.
  ++(warning ? r.ctl.NWARN : r.ctl.NERR);
  // Only this path records the last error. The counted lines of report raise NERR but leave
  // lastError as it was.
  if (!warning) r.ctl.lastError = m;
}

}  // namespace

// A plain index without a range check: m must be a real message, since kCount is one past the last
// row.
const MsgRow& messageRow(Msg m) { return kMessages[static_cast<std::size_t>(m)]; }

// Starts from the row's own face, lets the variant replace it where the program's bit is set, and
// last fills in a missing text. UnitsMismatch has number 45 in its row and 31 for the programs of
// TS, with the same text, because its variant text is empty. The text returned may lie in scratch,
// so the result must not outlive that buffer.
MsgFace messageFace(Msg m, unsigned prog, char (&scratch)[64]) {
  const MsgRow& row = messageRow(m);
  MsgFace f = row.face;
  if ((row.variantProgs & prog) != 0) {
    f.number = row.variant.number;
    if (!row.variant.text.empty()) f.text = row.variant.text;
  }
  // Tested after the variant, so that NoCsinkDepth keeps the lathe's own text under S and gets a
  // made-up one elsewhere.
  if (f.text.empty()) {
    // A number without a text still tells the user which message it was.
    std::snprintf(scratch, sizeof scratch, "- MESSAGE %-6d HAS NO TEXT ------ ", f.number);
    // The format gives exactly 36 characters for a number of up to six digits: 10 before it, 6 for
    // the number, aligned left, and 20 after it. So 99 is followed by four blanks of padding. With
    // a longer number the view would cut the dashes at the end.
    f.text = std::string_view(scratch, 36);
  }
  return f;
}

void warn(Run& r, Msg m, int isn, std::string_view word) { numberedReport(r, m, true, isn, word); }

void error(Run& r, Msg m, int isn, std::string_view word) { numberedReport(r, m, false, isn, word); }

// The pieces fill the marks from left to right, so a, b and c must come in the order of the marks
// in the row's text; pieces beyond the last mark are ignored. Notes and stops match neither
// counted kind and leave both counts alone.
void report(Run& r, Msg m, std::string_view a, std::string_view b, std::string_view c) {
  const MsgRow& row = messageRow(m);
  assert(!numbered(row.kind));
  assert(r.prog->holds(row.progs));
  sendLines(r, row, {a, b, c});
  if (row.kind == MsgKind::ErrorLine) ++r.ctl.NERR;
  if (row.kind == MsgKind::WarningLine) ++r.ctl.NWARN;
}

// When the number fits, nothing is written. Otherwise the error goes first and the note that
// explains it follows, and the two together count as one error, since a note is not counted. The
// ISN comes from the current state of the run.
bool fieldFits(Run& r, double v, int w, std::string_view what, std::string_view refused) {
  if (fitsField(v, w)) return true;
  error(r, Msg::InvalidValue, r.st.ISN);
  Line n;
  // Sixteen columns whatever w is: the value was refused because w columns are too few for it, so
  // the note has to show it in a field of its own.
  n.F(v, 16, 4);
  report(r, Msg::FieldDoesNotFit, what, n, refused);
  return false;
}

// The check comes before l is touched, so on false the line is as it was and the error is already
// reported; the caller only has to give up the line and must not report it again.
bool fitField(Run& r, Line& l, double v, int w, int d, std::string_view what, std::string_view refused) {
  if (!fieldFits(r, v, w, what, refused)) return false;
  l.Fit(v, w, d);
  return true;
}

}  // namespace zem
