// Pelvato: Mastercam NCI file to APT source for the postprocessors.
//   Pelvato [nci-file [on]]
#include <string>
#include <vector>

#include "converter/cnv.h"

int main(int argc, char** argv) {
  zem::processStart();
  std::vector<std::string> args(argv + 1, argv + argc);
  zem::StdConsole con;
  return zem::cnv::MAIN_(args, zem::exePath(), con);
}
