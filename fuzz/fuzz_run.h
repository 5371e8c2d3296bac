// What the fuzz targets share: the input written as a part program of this
// process, and a run whose files all go nowhere.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/kernel/kernel.h"
#include "core/kernel/program.h"
#include "core/kernel/run.h"
#include "core/output/config.h"
#include "core/output/output.h"

namespace zem::fuzz {

// A file or folder of this process in the system's temporary folder (TMPDIR
// when set), named after the target, the process and `suffix`. Everything
// named here is removed when the process ends.
inline std::string scratchPath(const char* target, const char* suffix) {
  struct Owned {
    std::vector<std::string> paths;
    ~Owned() {
      for (const std::string& p : paths) {
        std::error_code ec;
        std::filesystem::remove_all(p, ec);
      }
    }
  };
  static Owned owned;
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
  if (ec) dir = "/tmp";
  const std::string path = (dir / (std::string(target) + "_" + std::to_string(::getpid()) + suffix)).string();
  if (std::find(owned.paths.begin(), owned.paths.end(), path) == owned.paths.end()) owned.paths.push_back(path);
  return path;
}

// Writes data from byte `skip` on to the target's scratch file; returns its
// path.
inline std::string inputFile(const char* target, const std::uint8_t* data, std::size_t size,
                             std::size_t skip = 0) {
  const std::string path = scratchPath(target, ".apt");
  if (std::FILE* fp = std::fopen(path.c_str(), "wb")) {
    if (size > skip) std::fwrite(data + skip, 1, size - skip, fp);
    std::fclose(fp);
  }
  return path;
}

// A scratch install of the target holding the shipped configuration `cfg`
// as Zemlot/cfg/<name>, and a file machin.apt with the one statement
// MACHIN/<name stem> that reads it. Made once per process; returns its
// folder.
inline std::string shippedMachine(const char* target, const std::string& cfg, const std::string& name) {
  static std::string dir;
  if (!dir.empty()) return dir;
  dir = scratchPath(target, "");
  std::filesystem::create_directories(dir + "/Zemlot/cfg");
  std::error_code ec;
  std::filesystem::copy_file(cfg, dir + "/Zemlot/cfg/" + name, std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) __builtin_trap();  // no machine to drive
  if (std::FILE* fp = std::fopen((dir + "/machin.apt").c_str(), "wb")) {
    const std::string stem = name.substr(0, name.find('.'));
    std::fputs(("MACHIN/" + stem + "\n").c_str(), fp);
    std::fclose(fp);
  }
  return dir;
}

// A run of program `id` with its defaults, its listing, status file and NC
// program open on /dev/null and the listing's column header laid out.
inline std::unique_ptr<Run> quietRun(Console& con, ProgId id = ProgId::Halvetor) {
  auto run = std::make_unique<Run>();
  Run& r = *run;
  r.prog = &programOf(id);
  r.con = &con;
  r.f.lst.open("/dev/null");
  r.f.sta.open("/dev/null");
  r.f.nc.open("/dev/null");
  startState(r);
  LAYOUT(r);
  return run;
}

// Reads the machine configuration of the scratch install `dir` (made by
// shippedMachine) into r, as the MACHIN statement of a run does, and gives
// the run its start position. The shipped configuration is read without a
// stop.
inline void readMachine(Run& r, const std::string& dir, const char* exe) {
  r.reg.reset();
  r.fl.LMIXED = false;
  r.ch.INSDIR.set(dir + "/");
  r.ch.EXENAM.set(exe);
  r.f.apt.open(dir + "/machin.apt");
  int nw = 0, nlines = 0;
  APTRX(r, r.f.apt, nw, nlines);
  r.st.NPARAM = nw;
  r.loop.machinLines = nlines;
  try {
    PPMACH(r);
  } catch (const RunStop&) {
    __builtin_trap();
  }
  r.f.apt.close();
  r.ch.MACDIR.set(dir + "/no-macros");  // CALL/ finds no macro file
  r.fl.LFROM = true;
}

// A quiet run of Tovrick on the machine of its shipped configuration,
// read as a run reads it.
inline std::unique_ptr<Run> tovrickRun(const char* target, Console& con, const char* sourceDir) {
  const std::string dir = shippedMachine(target, std::string(sourceDir) + "/examples/tovrick/Tovrick.CFG", "Tovrick.CFG");
  auto run = quietRun(con, ProgId::Tovrick);
  readMachine(*run, dir, "Tovrick");
  return run;
}

// True when v is a number: neither NaN nor infinite.
inline bool real(double v) { return std::isfinite(v); }

// Stops the process when the last point, the FROM point or one of `values`
// is no number.
inline void trapUnlessReal(const Run& r, std::initializer_list<double> values) {
  for (double v : r.geo.CLAST)
    if (!real(v)) __builtin_trap();
  for (double v : r.geo.FROMPT)
    if (!real(v)) __builtin_trap();
  for (double v : values)
    if (!real(v)) __builtin_trap();
}

// Reads the part program at `path` statement by statement and dispatches
// each as the main loop does, then calls after(r). A run that stops ends the
// walk. After every statement no register may hold a value that is no
// number, and the block may not pass its buffer.
template <class After>
void postAll(Run& r, const std::string& path, After after) {
  r.f.apt.open(path);
  r.f.src = &r.f.apt;
  try {
    for (int guard = 0; guard < 10000; ++guard) {
      ++r.st.ISN;
      int nw = 0, nlines = 0;
      APTRX(r, *r.f.src, nw, nlines);
      if (nlines < 0) break;
      r.st.NAPTW = nlines;
      r.st.NPARAM = nw;
      if (r.st.badNumber) continue;
      DISPAT(r);
      after(r);
      for (int k = 1; k <= r.reg.nregs; ++k) {
        const double v = r.reg.value(k);
        if (std::isnan(v) || std::isinf(v)) __builtin_trap();
      }
      if (r.is.NCP < 0 || r.is.NCP > kBlockCap) __builtin_trap();
    }
  } catch (const RunStop&) {
  }
}

}  // namespace zem::fuzz
