// Drunmere: postprocessor for a 5-axis vertical machining centre with a C
// and a B rotary head.
#include "core/kernel/kernel.h"
#include "core/kernel/platform.h"
#include "core/kernel/program.h"
#include "core/kernel/progs.h"

int main(int argc, char** argv) {
  zem::processStart();
  zem::StdConsole con;
  return zem::PPMAIN(argc, argv, zem::programOf(zem::ProgId::Drunmere), con);
}
