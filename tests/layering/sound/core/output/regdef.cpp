// The configuration reader: each register's repeat switch from its line,
// and a table row that names the motion code.
#include "core/output/regs.h"
constexpr Row kRows[] = {{RN_G1, 13, 5, {&GmCode::GRAPID, &GmCode::GLINR}}};
void define(Reg& g, bool modal) { g.REGMOD = modal; }
