// Numbered warnings and errors: one line to the listing, the status file and
// the console, counted for the end-of-run banner.
#pragma once

#include <string_view>

namespace zem {

struct Run;

// Message tables: index 1..N holds the 36-character text of message N.
extern const std::string_view kMessages5Axis[];  // Halvetor, Drunmere
extern const int kMessages5AxisCount;
extern const std::string_view kMessagesShort[];  // Tovrick (1..37), Salquin (1..38)
extern const int kMessagesShortCount;

// Reports message |code|: a warning when code > 0, an error otherwise. The
// word (its first six characters) is appended for codes 3 and 15. The code is
// taken by value: the caller's variable never changes.
void ERRMSG(Run& r, int code, int isn, std::string_view word = {});

// The 36-character text of message n for the run's program; a number with no
// text gets a text of its own that names the number.
std::string_view messageText(const Run& r, int n, char (&scratch)[64]);

}  // namespace zem
