// The run header: the two banner lines framed in the listing and repeated on
// the console, once the NC file is open.

#include "core/kernel/fmt.h"
#include "core/kernel/kernel.h"

namespace zem {

void PPHEDR(Run& r) {
  constexpr std::string_view kFrame = "--------------------------------------------------------------------------";
  static_assert(kFrame.size() == 74);
  r.lst(kFrame);
  r.lst(r.ch.BANNR1.sv());
  r.con_(r.ch.BANNR1.sv());
  r.lst(r.ch.BANNR2.sv());
  r.con_(r.ch.BANNR2.sv());
  r.lst(kFrame);
}

}  // namespace zem
