// Salquin: postprocessor for a 2-axis turning centre (X as a diameter, Z), with
// a turret, constant surface speed and per-revolution feed.
#include "core/kernel/kernel.h"
#include "core/kernel/platform.h"
#include "core/kernel/program.h"
#include "core/kernel/progs.h"

int main(int argc, char** argv) {
  zem::processStart();
  zem::StdConsole con;
  return zem::PPMAIN(argc, argv, zem::programOf(zem::ProgId::Salquin), con);
}
