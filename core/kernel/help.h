// Help screens. While the help flag LHELP is set a word handler writes its
// screen to the console instead of acting: every line of the screen is an
// 80-character line (trailing blanks kept) behind 12 blanks, the title first
// and its underline second.
#pragma once

#include <initializer_list>
#include <span>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/run.h"
#include "core/kernel/text.h"

namespace zem {

// One help screen of a handler and the programs that show it. A handler
// whose screen differs between programs keeps one row per screen, next to
// the handler, never a copy of the handler.
struct HelpScreen {
  unsigned progs;
  std::span<const std::string_view> lines;
};

// Writes the first of `screens` that the running program holds; a program
// that no row holds shows nothing.
inline void writeHelp(Run& r, std::initializer_list<HelpScreen> screens) {
  for (const HelpScreen& h : screens) {
    if (!r.prog->holds(h.progs)) continue;
    for (std::string_view s : h.lines) {
      Text<80> t(s);
      Line l;
      l.X(12).A(t.sv());
      r.con_(l);
    }
    return;
  }
}

}  // namespace zem
