// Help screens. While the help flag LHELP is set a word handler writes its
// screen to the console instead of acting: every line of the screen is an
// 80-character line (trailing blanks kept) behind 12 blanks, the title first
// and its underline second.
#pragma once

#include <span>
#include <string_view>

#include "core/kernel/fmt.h"
#include "core/kernel/run.h"
#include "core/kernel/text.h"

namespace zem {

inline void writeHelp(Run& r, std::span<const std::string_view> screen) {
  for (std::string_view s : screen) {
    Text<80> t(s);
    Line l;
    l.X(12).A(t.sv());
    r.con_(l);
  }
}

}  // namespace zem
