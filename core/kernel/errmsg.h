// Numbered warnings and errors, and the other counted errors: one line to the
// listing, the status file and the console (a few errors keep fewer of them),
// counted for the end-of-run banner.
#pragma once

#include <string_view>

namespace zem {

struct Run;
class Line;

// Message texts: index 1..N holds the 36-character text of message N.
extern const std::string_view kMessageTexts[];
extern const int kMessageTextsCount;

// A text a program puts in place of the table's for one message number.
struct MessageOverride {
  int n;
  std::string_view text;
};
extern const MessageOverride kMessagesThreeAxis[4];
extern const MessageOverride kMessagesTurning[9];

// Reports message |code|: a warning when code > 0, an error otherwise. The
// word (its first six characters) is appended for codes 3 and 15. The code is
// taken by value: the caller's variable never changes. An error goes out
// through errorLine.
void ERRMSG(Run& r, int code, int isn, std::string_view word = {});

// Where the line of a counted error goes. A numbered message goes to all
// three; the reports that are no numbered message keep their own places
// (the travel span error: listing and status file; the lathe's syntax
// reports: the listing alone, or the listing and the console one blank in).
enum ErrorTo : unsigned {
  kErrListing = 1u << 0,      // the listing
  kErrStatus = 1u << 1,       // the status file
  kErrConsole = 1u << 2,      // the console, as the line is
  kErrConsoleFree = 1u << 3,  // the console, one blank in front (a free-form line)
  kErrEverywhere = kErrListing | kErrStatus | kErrConsole,
};

// A counted error with this line of text: the line to the listing, the
// status file and the console as `to` says (in that order), and one more
// error for the end-of-run banner and the exit status. Every error of a
// run is counted here.
void errorLine(Run& r, std::string_view line, unsigned to = kErrEverywhere);

// A number for a field of w columns of a line that a control, an operator
// or the next program reads: true when Line::Fit writes it there as a number
// (with at least its whole part). Otherwise the line would show no number:
// error 41 is reported with a listing and status line " ### <what> <the
// number> DOES NOT FIT <refused>", and the caller writes nothing of the line.
bool fieldFits(Run& r, double v, int w, std::string_view what, std::string_view refused);
// The same, and the number written into l with as many of its d decimals
// as fit (Line::Fit) when it fits.
bool fitField(Run& r, Line& l, double v, int w, int d, std::string_view what, std::string_view refused);

// The 36-character text of message n for the run's program; a number with no
// text gets a text of its own that names the number.
std::string_view messageText(const Run& r, int n, char (&scratch)[64]);

}  // namespace zem
