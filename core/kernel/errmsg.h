// The message table: one row per message of core/kernel/msg.h, with its
// number and text per program, its kind and where its line goes. The
// reporting routines include msg.h alone; this header is for the table's
// readers (the door in errmsg.cpp, the configuration stop, the tests).
#pragma once

#include <string_view>

#include "core/kernel/msg.h"

namespace zem {

class Line;

// What a row is and how it is reported.
enum class MsgKind : unsigned char {
  Warning,      // numbered, reported with warn
  Error,        // numbered, reported with error
  Either,       // numbered, reported as a warning or an error as the statement calls for
  ErrorLine,    // a counted error with a line of its own (report)
  WarningLine,  // a counted warning with a line of its own (report)
  Note,         // a line that says what became of the statement, not counted (report)
  Stop,         // a line of a run that stops: a configuration fault (configError), a fatal condition
};

// Where the line of a row goes (in the order listing, status file, console).
enum MsgTo : unsigned {
  kToListing = 1u << 0,
  kToStatus = 1u << 1,
  kToConsole = 1u << 2,      // the console, as the line is
  kToConsoleFree = 1u << 3,  // the console, one blank in front (a free-form line)
  kToListingFree = 1u << 4,  // the listing, one blank in front
  kToListingStatus = kToListing | kToStatus,
  kToAll = kToListing | kToStatus | kToConsole,
};

// The number and text a message has in one program.
struct MsgFace {
  int number = 0;
  std::string_view text;  // numbered rows: 36 characters; empty: the program's table has no text
};

struct MsgRow {
  Msg id;
  MsgKind kind;
  unsigned progs;  // programs that report it (Progs bits)
  // Numbered rows: the number and text. Others: the line ("\n" between
  // lines), with "@" where a piece of the caller goes.
  MsgFace face;
  // The number and text in the programs of `variantProgs` (an empty text:
  // the row's).
  MsgFace variant = {};
  unsigned variantProgs = 0;
  bool namesWord = false;  // the word follows the text (six characters)
  unsigned to = kToAll;
};

extern const MsgRow kMessages[];

// The row of a message.
const MsgRow& messageRow(Msg m);

// The number and text of a numbered message in the program with the bit
// `prog`; a number with no text gets a text of its own that names it
// (written into scratch).
MsgFace messageFace(Msg m, unsigned prog, char (&scratch)[64]);

// A number for a field of w columns of a line that a control, an operator
// or the next program reads: true when Line::Fit writes it there as a number
// (with at least its whole part). Otherwise the line would show no number:
// InvalidValue is reported with the note FieldDoesNotFit (" ### <what> <the
// number> DOES NOT FIT <refused>"), and the caller writes nothing of the line.
bool fieldFits(Run& r, double v, int w, std::string_view what, std::string_view refused);
// The same, and the number written into l with as many of its d decimals
// as fit (Line::Fit) when it fits.
bool fitField(Run& r, Line& l, double v, int w, int d, std::string_view what, std::string_view refused);

}  // namespace zem
