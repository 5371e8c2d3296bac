// Tovrick's three-axis module: the routines in which the 3-axis vertical
// machining centre differs from the core. The program table binds them to
// Tovrick's row; the core never names them.
#pragma once

namespace zem {
struct Run;
}

namespace zem::threeaxis {

// GOTO and GODLTA: the point in the frame of ORIGIN, TRACUT and TRANS,
// written as a rapid (Z first when it rises, last when it falls) or a feed
// move, through the restart sequence after a tool change, as a cycle point
// (a canned-cycle block, an expanded hole, a macro-file call, a probe), or
// dropped: the CAM system's jump point before a cycle that retracts by
// itself, and its tool-change point above CLIPZ. In help mode the GOTO
// help screen.
void PPGOTO(Run& r);

}  // namespace zem::threeaxis
