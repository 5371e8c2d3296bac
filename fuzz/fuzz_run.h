// What the fuzz targets share: the input written as a part program of this
// process, and a run whose files all go nowhere.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/kernel/kernel.h"

namespace zem::fuzz {

// Writes data from byte `skip` on to a file named after the target and this
// process; returns its path.
inline std::string inputFile(const char* target, const std::uint8_t* data, std::size_t size,
                             std::size_t skip = 0) {
  std::string path = std::string("/tmp/") + target + "_" + std::to_string(::getpid()) + ".apt";
  if (std::FILE* fp = std::fopen(path.c_str(), "wb")) {
    if (size > skip) std::fwrite(data + skip, 1, size - skip, fp);
    std::fclose(fp);
  }
  return path;
}

// A Halvetor run with its defaults, its listing, status file and NC program
// open on /dev/null and the listing's column header laid out.
inline std::unique_ptr<Run> quietRun(Console& con) {
  auto run = std::make_unique<Run>();
  Run& r = *run;
  r.prog = &kPrograms[0];
  r.con = &con;
  r.f.lst.open("/dev/null");
  r.f.sta.open("/dev/null");
  r.f.nc.open("/dev/null");
  PPINIT(r);
  PPINITX(r);
  LAYOUT(r);
  return run;
}

}  // namespace zem::fuzz
