// The messages of a run by name. Every warning, error and note a routine
// reports is a row of the message table (core/kernel/errmsg.cpp): its
// number and text per program, whether it is a warning or an error, where
// its line goes. This header is all a reporting routine needs; it holds no
// text, so a changed text rebuilds the table alone.
#pragma once

#include <string_view>

namespace zem {

struct Run;

// ORDER: the rows of kMessages (core/kernel/errmsg.cpp).
enum class Msg : unsigned char {
  // Numbered messages: "%%% WARNING " or "!!! ERROR!  ", the 36-character
  // text, the statement number. By the table-table program's numbers.
  ParameterWordExpected,   //  1
  NumberExpected,          //  2
  InvalidParameter,        //  3 (names the word)
  UnrecognizedMinorWord,   //  4
  WrongParameterCount,     //  5
  SpindleOffForTapping,    //  6
  InvalidSyntax,           //  7
  AxisNotNormalToXY,       //  8
  MachineIdNotSupported,   //  9
  MachineNameUnknown,      // 10
  RpmNotComputable,        // 11
  SpindleAboveMaximum,     // 12
  SpindleBelowMinimum,     // 13
  EndBeforeFini,           // 14
  UnrecognizedMajorWord,   // 15 (names the word)
  InvalidCircularSyntax,   // 16
  InvalidCircularPlane,    // 17
  ToolAxisInvalid,         // 18
  FeedAboveMaximum,        // 19
  FeedBelowMinimum,        // 20
  MissingFrom,             // 21
  MissingLoadTool,         // 22
  MissingPartno,           // 23
  CutcomWithoutXYMove,     // 24
  NoProgramNumber,         // 25
  RemovedToolChangePoint,  // 26
  StartOffCircle,          // 27
  CircleMoveTooShort,      // 28
  MissingMachin,           // 29
  ToolNumberTooLarge,      // 30
  BOverTravel,             // 31
  BUnderTravel,            // 32
  COverTravel,             // 33
  CUnderTravel,            // 34
  SpindleOff,              // 35
  ReadPastEnd,             // 36
  NoMachin,                // 37
  CriticalData,            // 38
  CannotFeedRotary,        // 39
  RotaryAndLinear,         // 40
  InvalidValue,            // 41
  InvalidToolType,         // 42
  BUndefinable,            // 43
  CUndefinable,            // 44
  UnitsMismatch,           // 45
  RegisterLow,             // 46
  RegisterHigh,            // 47
  ToolOrderFull,           // 38
  ToolAlreadyInSpindle,    // 34 of the three-axis and turning programs
  ChuckHasNoRanges,        // 38 of the turning program
  NoCsinkDepth,            // 99

  // Counted errors with a line of their own and no number.
  AxisTravelExceeded,          // an axis moved over a wider span than its travel
  BOutOfLimits,                // no B of the rotary solution within the B travel
  COutOfLimits,                // no winding of C within the C travel
  MillingUnavailable,          // a milling move on a machine without one
  TurningUnavailable,          // a turning move on a machine without one
  UnrecognizedProbe,           // a PROBE statement of no known form
  LatheMinorWord,              // the lathe's SPINDL: a minor word it does not know
  LatheMinorWordNamed,         // the lathe's FEDRAT: a minor word it does not know, named
  LatheThreadSyntax,           // THREAD without its words
  LathePitchSyntax,            // PITCH without its words
  LatheParameter,              // GOHOME or TURRET: a word it does not know
  LatheWordExpected,           // TURRET: a number where a keyword belongs
  LatheNumberExpected,         // TURRET: a keyword without its number

  // Counted warnings with a line of their own and no number.
  OverAxisLimit,               // a block beyond an axis's maximum
  UnderAxisLimit,              // a block below an axis's minimum
  MacroFolderNotFound,         // INCLUD names no folder that is there
  CUnwound,                    // the table C unwound by a turn
  TiltInMaxSteps,              // a head tilt cut into the most steps, wider than LINTOL
  PivotLengthUnchanged,        // SET/PIVOTZ without a length
  SettingFromConfigOnly,       // a SET the run reads before the main pass (FNAME, VRXEXT ...) in a part program

  // Notes: what a numbered message above did to the statement, not counted.
  LineCutStatementDropped,     // a line past column 120
  LineCutTextCut,              // a text past column 120
  JoinedStatementDropped,      // a text's "$" in column 72 took in a statement
  HugeNumber,                  // a number of 1E9 or more
  EndInContinuedStatement,     // the input ended in a continued statement
  NestedCall,                  // CALL/ in a macro file
  FieldDoesNotFit,             // a number too wide for the text field a reader reads
  MachinNotReread,             // the MACHIN statement could not be read again
  NoRegisterNotWritten,        // a word for a register the configuration lacks
  ZeroFeedMove,                // a feed that shows as zero in the format of F
  CircleDirectionUndefined,    // a circle axis of no direction
  CycleFeedZero,               // a cycle feed that shows as zero
  CycleFeedNotPositive,        // a cycle feed not above zero
  NoCycleToTurnOn,             // CYCLE/ON with no cycle
  NotBuilt,                    // a word or keyword this build does not carry out

  // Configuration stops: the line, then the run ends on the configuration
  // error (configError, which writes ConfigTerminated).
  ConfigLineTooLong,           // a configuration line past the columns read
  ConfigBadNumber,             // a setting whose number cannot be read
  EndInSequenceMacro,          // the file ended in a sequence macro
  NoEndLine,                   // a sequence macro longer than its lines
  UnknownSequenceMacro,        // MACRO/ of no known name
  EndInSectionFour,            // the file ended before its EOF line
  EndInSectionNoEot,           // the file ended in section 1, 2 or 3
  InvalidConfigParameter,      // a section-four line of no known form
  SeqnoWithoutN1,              // sequence numbers on without the register N1
  SeqnoOnInMacro,              // SEQNO/ON in a macro without the register N1
  CannotReadConfig,            // the configuration file cannot be read
  InvalidSyndefParameter,      // a SYNDEF capture of no number
  InvalidMacroParameter,       // a macro value that is no number or variable
  InvalidMacroRegister,        // a macro line naming no register
  InvalidMacroLetter,          // a macro register without a letter
  NoClosingQuotes,             // a macro text without its closing quotes
  TooManyRegisters,            // a REGDEF past the 64th
  InvalidRegister,             // REGDEF of no known register
  InvalidRegisterParameters,   // a REGDEF with words missing or not numbers
  InvalidRegisterFormat,       // a format code outside 0 to 999
  InvalidRegisterModality,     // a modal flag other than T or F
  RegisterDefinedTwice,        // two REGDEF lines of one name
  NoRegisterForMove,           // no axis or motion-code register for a move
  TooManySyndefs,              // more SYNDEF lines than the table holds
  ConfigTerminated,            // the run ends on the configuration fault

  // Lines of a run that stops (not counted: the run ends on them).
  EndInConfigSection,          // the file ended in section 1 or 3 (the listing)
  EndInConfigSectionTwo,       // the file ended in section 2 (the status file)
  MacroFileNotFound,           // a CALL/ names no macro file
  TooManyToolChanges,          // more tool changes than 50
  AbnormallyTerminated,        // the run ends on the tool changes
  BadNcExtension,              // SET/VRXEXT names no safe extension
  NcReplacesInput,             // the NC file would be the part program
  CannotWriteNc,               // the NC file cannot be written
  Unresolvable,                // the run ends on the B travel
  CircleWithoutEnd,            // the input ended before a circle's end point
  CannotRetract,               // no clearance box to retract into
  CommentInCycleMacro,         // a comment line in the CYCLE macro
  StoppedBySignal,             // stopped from outside
  RunAborted,                  // the run ends without its banner
  FolderNotFound,              // no install folder on the program's path
  NameTooLong,                 // a part program name past 256 characters
  InputNotFound,               // the part program cannot be read
  OutputReplacesInput,         // the listing or status file would be the part program
  CannotWriteListing,          // the listing or status file cannot be written

  kCount  // rows of the table
};

// A numbered message reported as a warning or as an error, with the
// statement number `isn` and, for the rows that name it, the word (its
// first six characters). Messages are the exception on a long program:
// the compiler keeps the code that leads to them (cold) away from the
// statement's usual path.
[[gnu::cold]] void warn(Run& r, Msg m, int isn, std::string_view word = {});
[[gnu::cold]] void error(Run& r, Msg m, int isn, std::string_view word = {});

// A message without a number: its line (or lines), with the pieces put in
// place of its "@" marks in order, to the places its row names; counted when
// the row is an error or a warning.
[[gnu::cold]] void report(Run& r, Msg m, std::string_view a = {}, std::string_view b = {}, std::string_view c = {});

}  // namespace zem
