// The register layout: the column header of the column listing.

#include "core/kernel/kernel.h"

namespace zem {

namespace {

// One field per register group, each starting at the column of its letter;
// a field shared by two letters shows them as "I/R".
constexpr std::string_view kColumnHeader =
    " N----- G--G--G--G-- X+--.---- Y+--.---- Z+--.---- I/R-.---- J/Q-.---- K/P-.---- A/L--.--- F----.-- S----- "
    "T---- D-- H-- M--";
static_assert(kColumnHeader.size() == 124);

}  // namespace

void LAYOUT(Run& r) {
  // The register layout screen of the documentation is not part of this
  // build; outside help mode the header is all a run needs.
  if (r.fl.LHELP) return;
  r.ch.TXTC.set(kColumnHeader);
}

}  // namespace zem
