// Tovrick: postprocessor for a 3-axis vertical machining centre.
#include "core/kernel/kernel.h"
#include "core/kernel/platform.h"
#include "core/kernel/program.h"
#include "core/kernel/progs.h"

int main(int argc, char** argv) {
  zem::processStart();
  zem::StdConsole con;
  return zem::PPMAIN(argc, argv, zem::programOf(zem::ProgId::Tovrick), con);
}
