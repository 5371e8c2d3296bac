// A number in, the same number or an error out. The input chooses the
// coordinates of GOTO statements (and now and then an ORIGIN) on the
// machine of the shipped Tovrick.CFG: numbers at and past -100000 (which a
// register once took for "no value"), far beyond any travel, and ordinary
// ones, each written the way the input spells it. After every GOTO that the
// run reported no error for, each axis the control holds is the coordinate
// read, less ORIGIN, as the block writes it: no word of the move was left
// out of its block.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/kernel/kernel.h"
#include "fuzz/fuzz_run.h"

namespace {

// Numbers at and around the old "no value", and a few that no register
// holds.
constexpr const char* kEdges[] = {"-100000",    "-100000.",   "-100000.0001", "-99999.9999", "-100000.5",
                                  "-1000000",   "-250000",    "-9999",        "-99999",      "100000",
                                  "-1000000.1", "999999999.", "0",            "-0.00004",    "1.00005"};

// A coordinate as a statement spells it.
std::string number(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
      return kEdges[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kEdges) - 1)];
    case 1: {
      // The input's own characters, those a number is made of.
      std::string s;
      for (char c : in.ConsumeRandomLengthString(14))
        if ((c >= '0' && c <= '9') || c == '-' || c == '.') s.push_back(c);
      return s.empty() ? "0" : s;
    }
    default: {
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.4f", in.ConsumeFloatingPointInRange(-20.0, 20.0));
      return buf;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace zem;
  static ScriptConsole con;
  auto run = fuzz::tovrickRun("value_fuzz", con, ZEM_SOURCE_DIR);
  Run& r = *run;

  // A tool at work, then the input's statements.
  FuzzedDataProvider in(data, size);
  std::string apt = "LOADTL/1,LENGTH,4\nSPINDL/RPM,3000,CLW\nFEDRAT/20,IPM\nGOTO/0,0,1\nGOTO/0,0,0\n";
  for (int s = 0; s < 48 && in.remaining_bytes() > 0; ++s) {
    const bool origin = in.ConsumeIntegralInRange(0, 7) == 0;
    apt += origin ? "ORIGIN/" : "GOTO/";
    apt += number(in) + "," + number(in) + "," + number(in) + "\n";
  }
  const std::string path = fuzz::scratchPath("value_fuzz", ".apt");
  if (std::FILE* fp = std::fopen(path.c_str(), "wb")) {
    std::fputs(apt.c_str(), fp);
    std::fclose(fp);
  }

  // After each statement: a GOTO that no error was reported for leaves the
  // control holding the point read, each axis as the block wrote it
  // (rounded to the register's decimals).
  constexpr RegName kAxes[3] = {RN_X1, RN_Y1, RN_Z1};
  std::int32_t errors = r.ctl.NERR;
  fuzz::postAll(r, path, [&](Run& run) {
    const bool reported = run.ctl.NERR != errors;
    errors = run.ctl.NERR;
    if (reported || !run.st.WORD[1].starts("GOTO")) return;
    const Geom& g = run.geo;
    for (std::size_t i = 0; i < 3; ++i) {
      double want = g.CUTPT[i] - g.ORIGIN[i] + g.TRANS[i];
      if (i == 2 && run.fl.LTLCMP) want += run.rs.TLLEN;
      const double held = run.reg.last(kAxes[i]);
      if (!(std::fabs(held - want) <= 6.0e-5 + 1.0e-12 * std::fabs(want))) __builtin_trap();
    }
  });
  r.f.apt.close();
  con.out.clear();
  return 0;
}
