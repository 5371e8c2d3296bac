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
  AxisTravelExceeded,
  BOutOfLimits,
  COutOfLimits,
  MillingUnavailable,
  TurningUnavailable,
  UnrecognizedProbe,
  LatheMinorWord,
  LatheMinorWordNamed,
  LatheThreadSyntax,
  LathePitchSyntax,
  LatheParameter,
  LatheWordExpected,
  LatheNumberExpected,

  // Counted warnings with a line of their own and no number.
  OverAxisLimit,
  UnderAxisLimit,
  MacroFolderNotFound,
  CUnwound,
  TiltInMaxSteps,

  // Notes: what a numbered message above did to the statement, not counted.
  LineCutStatementDropped,
  LineCutTextCut,
  JoinedStatementDropped,
  HugeNumber,
  EndInContinuedStatement,
  NestedCall,
  FieldDoesNotFit,
  MachinNotReread,
  NoRegisterNotWritten,
  ZeroFeedMove,
  CircleDirectionUndefined,
  CycleFeedZero,
  CycleFeedNotPositive,
  NoCycleToTurnOn,
  NotBuilt,

  // Configuration stops: the line, then the run ends on the configuration
  // error (configError, which writes ConfigTerminated).
  ConfigLineTooLong,
  ConfigBadNumber,
  EndInSequenceMacro,
  NoEndLine,
  UnknownSequenceMacro,
  EndInSectionFour,
  InvalidConfigParameter,
  SeqnoWithoutN1,
  SeqnoOnInMacro,
  CannotReadConfig,
  InvalidSyndefParameter,
  InvalidMacroParameter,
  InvalidMacroRegister,
  InvalidMacroLetter,
  NoClosingQuotes,
  TooManyRegisters,
  InvalidRegister,
  InvalidRegisterParameters,
  InvalidRegisterFormat,
  InvalidRegisterModality,
  NoRegisterForMove,
  TooManySyndefs,
  ConfigTerminated,

  // Lines of a run that stops (not counted: the run ends on them).
  EndInConfigSection,
  EndInConfigSectionTwo,
  MacroFileNotFound,
  TooManyToolChanges,
  AbnormallyTerminated,
  BadNcExtension,
  NcReplacesInput,
  CannotWriteNc,
  Unresolvable,
  CircleWithoutEnd,
  CannotRetract,
  CommentInCycleMacro,
  StoppedBySignal,
  RunAborted,
  FolderNotFound,
  NameTooLong,
  InputNotFound,
  OutputReplacesInput,
  CannotWriteListing,

  kCount  // rows of the table
};

// A numbered message reported as a warning or as an error, with the
// statement number `isn` and, for the rows that name it, the word (its
// first six characters).
void warn(Run& r, Msg m, int isn, std::string_view word = {});
void error(Run& r, Msg m, int isn, std::string_view word = {});

// A message without a number: its line (or lines), with the pieces put in
// place of its "@" marks in order, to the places its row names; counted when
// the row is an error or a warning.
void report(Run& r, Msg m, std::string_view a = {}, std::string_view b = {}, std::string_view c = {});

}  // namespace zem
