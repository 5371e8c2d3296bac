// Byte identity of everything the programs write. The checksums below were
// taken from the outputs of the programs as they stood before the number
// formatting, the statement reader, the pre-passes and the block output were
// rewritten for speed; they guard against ANY change of output, to the
// byte, from work that is meant to make the programs faster and nothing
// else. A change that is meant to change an output (a new word, a mended
// fault) re-records the rows it changes: the failure message prints the
// whole table as it now stands, to be pasted here after checking that only
// the intended files moved.
//
// What is posted (the clock fixed at 2026-01-02 03:04:05):
// - generated simultaneous 5-axis part programs (a helix whose tool axis
//   tilts and turns at every point, tool changes, feeds, speeds, dwells),
//   with the benchmark's inch configuration and the listing on, and with
//   the shipped metric configuration and the listing off; and a 3-axis one;
// - the shipped example part program;
// - the shipped example NCI file through Pelvato;
// - every sample of the shared samples folder (skipped when it is absent).
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/install.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// FNV-1a, 64 bits: enough to tell any two outputs apart.
std::uint64_t fnv1a(const std::string& s) {
  std::uint64_t h = 14695981039346656037ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// One recorded output: the run, the file (or "console", or "exit" with the
// exit status as its size), its size and its checksum.
struct Sum {
  std::string run;
  std::string file;
  std::uint64_t size;
  std::uint64_t hash;
};

std::string row(const Sum& s) {
  char buf[256];
  std::snprintf(buf, sizeof buf, "    {\"%s\", \"%s\", %" PRIu64 ", 0x%016" PRIx64 "ull},", s.run.c_str(),
                s.file.c_str(), s.size, s.hash);
  return buf;
}

// ---------------------------------------------------------------- generated part programs

// Numbers of the generated programs come from +, -, * and / alone (no
// library trigonometry), so that every machine writes the same text.
// A point of the unit circle for parameter t, and a unit tool axis from the
// two tilt parameters u and v (both by the rational parametrisations).
void circlePoint(double t, double& c, double& s) {
  const double q = 1 + t * t;
  c = (1 - t * t) / q;
  s = 2 * t / q;
}
void axisOf(double u, double v, double& i, double& j, double& k) {
  const double q = 1 + u * u + v * v;
  i = 2 * u / q;
  j = 2 * v / q;
  k = (1 - u * u - v * v) / q;
}

// n motion statements on a helix of radius 4 (inch) or 100 (metric), the
// tool axis changing at every point when fiveAxis; a tool change every n/8
// statements, a new feed every 500, a new speed and a dwell every 1000.
std::string generated(int n, bool fiveAxis, const std::string& machin, double scale) {
  std::string out = "PARTNO/GENERATED " + std::string(fiveAxis ? "5" : "3") + "-AXIS HELIX\n";
  out += machin + "\n";
  char buf[200];
  const int every = std::max(1, n / 8);
  for (int i = 0; i < n; ++i) {
    if (i % every == 0) {
      const int t = i / every % 6 + 1;
      out += "CUTTER/0.5,0.0625,0.1875,0.0625,0,0,2\n";
      std::snprintf(buf, sizeof buf, "TPRINT/T%d BALL MILL D0.5\nLOADTL/%d,LENGTH,%.2f\n", t, t, 3 + t * 0.25);
      out += buf;
      std::snprintf(buf, sizeof buf, "SPINDL/RPM,%d,CLW\nCOOLNT/FLOOD\n", 6000 + t * 100);
      out += buf;
    }
    if (i % 500 == 0) {
      std::snprintf(buf, sizeof buf, "FEDRAT/IPM,%d\n", 20 + i / 500 % 3 * 5);
      out += buf;
    }
    if (i % 1000 == 500) {
      std::snprintf(buf, sizeof buf, "SPINDL/RPM,%d\nDWELL/0.5\n", 7000 + i / 1000 % 5 * 250);
      out += buf;
    }
    // The helix parameter runs from -1 to 1 and back (half a turn each way).
    const int m = i % 4000;
    const double t = (m < 2000 ? m - 1000 : 3000 - m) / 1000.0;
    double c, s;
    circlePoint(t, c, s);
    const double x = 4 * scale * c, y = 4 * scale * s, z = scale * (1 + (i % 2000) * 0.0001);
    if (fiveAxis) {
      const double u = 0.18 + 0.09 * ((i % 700) / 700.0), v = 0.25 * ((i % 900) - 450) / 450.0;
      double a, b, k;
      axisOf(u, v, a, b, k);
      std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f,%.7f,%.7f,%.7f\n", x, y, z, a, b, k);
    } else {
      std::snprintf(buf, sizeof buf, "GOTO/%.4f,%.4f,%.4f\n", x, y, z);
    }
    out += buf;
  }
  out += "SPINDL/OFF\nCOOLNT/OFF\nEND\nFINI\n";
  return out;
}

// ---------------------------------------------------------------- runs

// Posts `input` (copied into a fresh install folder as `name`) with the
// program and arguments given, and adds the checksums of the console, the
// exit status and every output file to `sums`.
void record(std::vector<Sum>& sums, const std::string& run, const std::string& prog, const std::string& name,
            const std::string& input, const std::vector<std::string>& args,
            const std::vector<std::string>& outputs, const std::string& extraCfg = "") {
  Install in;
  if (!extraCfg.empty()) fs::copy_file(std::string(ZEM_SOURCE_DIR) + "/" + extraCfg, in.cfg(fs::path(extraCfg).filename()));
  in.put(name, input);
  const Result res = in.post(prog, args);
  sums.push_back({run, "exit", static_cast<std::uint64_t>(res.exitCode), 0});
  sums.push_back({run, "console", res.console.size(), fnv1a(res.console)});
  for (const std::string& o : outputs) {
    const std::string text = in.has(o) ? in.get(o) : std::string();
    sums.push_back({run, o, text.size(), fnv1a(text)});
  }
}

void recordPost(std::vector<Sum>& sums, const std::string& run, const std::string& name, const std::string& input,
                bool listing, const std::string& extraCfg = "") {
  const std::string stem = fs::path(name).stem().string();
  std::vector<std::string> args = {name};
  if (!listing) args.push_back("off");
  record(sums, run, "Halvetor", name, input, args, {stem + ".VRX", stem + ".NCList", stem + ".NCStat"}, extraCfg);
}

void compare(const std::vector<Sum>& want, const std::vector<Sum>& got) {
  bool same = want.size() == got.size();
  for (std::size_t i = 0; same && i < want.size(); ++i) {
    const Sum &a = want[i], &b = got[i];
    same = a.run == b.run && a.file == b.file && a.size == b.size && a.hash == b.hash;
  }
  if (same) return;
  std::ostringstream msg;
  if (want.size() != got.size()) msg << "rows: " << want.size() << " recorded, " << got.size() << " now\n";
  for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i) {
    const Sum &a = want[i], &b = got[i];
    if (a.run != b.run || a.file != b.file || a.size != b.size || a.hash != b.hash)
      msg << "changed: " << b.run << " " << b.file << " (size " << a.size << " -> " << b.size << ")\n";
  }
  msg << "the table as it now stands:\n";
  for (const Sum& s : got) msg << row(s) << "\n";
  ADD_FAILURE() << msg.str();
}

// ---------------------------------------------------------------- recorded outputs

const std::vector<Sum> kGenerated = {
    {"5-axis inch", "exit", 1, 0x0000000000000000ull},
    {"5-axis inch", "console", 1459, 0xda9a4e7f4754154bull},
    {"5-axis inch", "helix5.VRX", 693814, 0x3d5d8245189c5d32ull},
    {"5-axis inch", "helix5.NCList", 4164360, 0xe98386d5e0337e3eull},
    {"5-axis inch", "helix5.NCStat", 3354, 0x6ed3bb87eeeed512ull},
    {"5-axis metric", "exit", 0, 0x0000000000000000ull},
    {"5-axis metric", "console", 1042, 0xb6222abf2dee96a3ull},
    {"5-axis metric", "helix5m.VRX", 324754, 0x69a4df9fc72168d7ull},
    {"5-axis metric", "helix5m.NCList", 824866, 0x387bae7e1f8fb711ull},
    {"5-axis metric", "helix5m.NCStat", 2830, 0xc2d19b44f927473bull},
    {"3-axis metric", "exit", 0, 0x0000000000000000ull},
    {"3-axis metric", "console", 1039, 0x2443d29f7b3c68d7ull},
    {"3-axis metric", "helix3.VRX", 182312, 0x409f7d50da5145cbull},
    {"3-axis metric", "helix3.NCList", 2220774, 0xeb742f6a4bf4404dull},
    {"3-axis metric", "helix3.NCStat", 2830, 0x7e16576c2def762eull},
};

const std::vector<Sum> kExamples = {
    {"example", "exit", 0, 0x0000000000000000ull},
    {"example", "console", 934, 0xc7d3c830fb9ec96eull},
    {"example", "bracket.VRX", 1773, 0x06839cfc4d6c2ad8ull},
    {"example", "bracket.NCList", 36409, 0x80384c1b785194feull},
    {"example", "bracket.NCStat", 2249, 0x9efefd1551d4079eull},
    {"pelvato example", "exit", 0, 0x0000000000000000ull},
    {"pelvato example", "console", 330, 0xbde22a24261ef0b4ull},
    {"pelvato example", "example.apt", 2848, 0x7d799910697a899bull},
    {"pelvato example", "example.ncs", 677, 0x4634da4e30595066ull},
};

const std::vector<Sum> kSamples = {
    {"camworks_rotabl_4axis_UniSource.clt", "exit", 1, 0x0000000000000000ull},
    {"camworks_rotabl_4axis_UniSource.clt", "console", 14026, 0xb0ca13c71f9b9a66ull},
    {"camworks_rotabl_4axis_UniSource.clt", "camworks_rotabl_4axis_UniSource.VRX", 7525, 0x26b8e15b9f9d4f2cull},
    {"camworks_rotabl_4axis_UniSource.clt", "camworks_rotabl_4axis_UniSource.NCList", 238380, 0x6c3340d30177f25cull},
    {"camworks_rotabl_4axis_UniSource.clt", "camworks_rotabl_4axis_UniSource.NCStat", 34159, 0xf0801f126f8686d0ull},
    {"camworks_rotabl_4axis_UniSource.clt off", "exit", 1, 0x0000000000000000ull},
    {"camworks_rotabl_4axis_UniSource.clt off", "console", 14026, 0xb0ca13c71f9b9a66ull},
    {"camworks_rotabl_4axis_UniSource.clt off", "camworks_rotabl_4axis_UniSource.VRX", 7525, 0x26b8e15b9f9d4f2cull},
    {"camworks_rotabl_4axis_UniSource.clt off", "camworks_rotabl_4axis_UniSource.NCList", 91190, 0xd46fa2ffe4ada9ebull},
    {"camworks_rotabl_4axis_UniSource.clt off", "camworks_rotabl_4axis_UniSource.NCStat", 34159, 0xf0801f126f8686d0ull},
    {"nx_3axis_circles_PAZ_125.cls", "exit", 1, 0x0000000000000000ull},
    {"nx_3axis_circles_PAZ_125.cls", "console", 21106, 0xa32590a450492f39ull},
    {"nx_3axis_circles_PAZ_125.cls", "nx_3axis_circles_PAZ_125.VRX", 20597, 0x7316fc711b1a8053ull},
    {"nx_3axis_circles_PAZ_125.cls", "nx_3axis_circles_PAZ_125.NCList", 482420, 0xe3f1221ef0134229ull},
    {"nx_3axis_circles_PAZ_125.cls", "nx_3axis_circles_PAZ_125.NCStat", 142613, 0x0bbf2fff52d22b1eull},
    {"nx_3axis_circles_PAZ_125.cls off", "exit", 1, 0x0000000000000000ull},
    {"nx_3axis_circles_PAZ_125.cls off", "console", 21106, 0xa32590a450492f39ull},
    {"nx_3axis_circles_PAZ_125.cls off", "nx_3axis_circles_PAZ_125.VRX", 20597, 0x7316fc711b1a8053ull},
    {"nx_3axis_circles_PAZ_125.cls off", "nx_3axis_circles_PAZ_125.NCList", 250770, 0x18afa5c915580e27ull},
    {"nx_3axis_circles_PAZ_125.cls off", "nx_3axis_circles_PAZ_125.NCStat", 142613, 0x0bbf2fff52d22b1eull},
    {"nx_5axis_variable_contour_ust_a2.cls", "exit", 2, 0x0000000000000000ull},
    {"nx_5axis_variable_contour_ust_a2.cls", "console", 1215, 0x02eb0304688ab562ull},
    {"nx_5axis_variable_contour_ust_a2.cls", "nx_5axis_variable_contour_ust_a2.VRX", 302, 0x50d7111d8098d27full},
    {"nx_5axis_variable_contour_ust_a2.cls", "nx_5axis_variable_contour_ust_a2.NCList", 5574, 0x9ac46d7a4f7e5056ull},
    {"nx_5axis_variable_contour_ust_a2.cls", "nx_5axis_variable_contour_ust_a2.NCStat", 377, 0xe446bbc3d1d5a323ull},
    {"nx_5axis_variable_contour_ust_a2.cls off", "exit", 2, 0x0000000000000000ull},
    {"nx_5axis_variable_contour_ust_a2.cls off", "console", 1215, 0x02eb0304688ab562ull},
    {"nx_5axis_variable_contour_ust_a2.cls off", "nx_5axis_variable_contour_ust_a2.VRX", 302, 0x50d7111d8098d27full},
    {"nx_5axis_variable_contour_ust_a2.cls off", "nx_5axis_variable_contour_ust_a2.NCList", 3319, 0x442fa0150f0694f0ull},
    {"nx_5axis_variable_contour_ust_a2.cls off", "nx_5axis_variable_contour_ust_a2.NCStat", 377, 0xe446bbc3d1d5a323ull},
    {"nx_drill_cycle_deep_drill.clsf", "exit", 1, 0x0000000000000000ull},
    {"nx_drill_cycle_deep_drill.clsf", "console", 1609, 0x3216e476c5ad5768ull},
    {"nx_drill_cycle_deep_drill.clsf", "nx_drill_cycle_deep_drill.VRX", 383, 0x715f6614617e6c08ull},
    {"nx_drill_cycle_deep_drill.clsf", "nx_drill_cycle_deep_drill.NCList", 7016, 0x99264511320e7b0eull},
    {"nx_drill_cycle_deep_drill.clsf", "nx_drill_cycle_deep_drill.NCStat", 2333, 0x1b08d90df5b64ba0ull},
    {"nx_drill_cycle_deep_drill.clsf off", "exit", 1, 0x0000000000000000ull},
    {"nx_drill_cycle_deep_drill.clsf off", "console", 1609, 0x3216e476c5ad5768ull},
    {"nx_drill_cycle_deep_drill.clsf off", "nx_drill_cycle_deep_drill.VRX", 383, 0x715f6614617e6c08ull},
    {"nx_drill_cycle_deep_drill.clsf off", "nx_drill_cycle_deep_drill.NCList", 4146, 0x3d14f18c3889a723ull},
    {"nx_drill_cycle_deep_drill.clsf off", "nx_drill_cycle_deep_drill.NCStat", 2333, 0x1b08d90df5b64ba0ull},
    {"swcam_3axis_circles_cutcom_basemach.apt", "exit", 1, 0x0000000000000000ull},
    {"swcam_3axis_circles_cutcom_basemach.apt", "console", 13093, 0xeaf8241bfea4b855ull},
    {"swcam_3axis_circles_cutcom_basemach.apt", "swcam_3axis_circles_cutcom_basemach.VRX", 44162, 0xef5f501dbe4b75d4ull},
    {"swcam_3axis_circles_cutcom_basemach.apt", "swcam_3axis_circles_cutcom_basemach.NCList", 1272872, 0x04728fee75df51aaull},
    {"swcam_3axis_circles_cutcom_basemach.apt", "swcam_3axis_circles_cutcom_basemach.NCStat", 268276, 0xd5f15f74f5308bdbull},
    {"swcam_3axis_circles_cutcom_basemach.apt off", "exit", 1, 0x0000000000000000ull},
    {"swcam_3axis_circles_cutcom_basemach.apt off", "console", 13093, 0xeaf8241bfea4b855ull},
    {"swcam_3axis_circles_cutcom_basemach.apt off", "swcam_3axis_circles_cutcom_basemach.VRX", 44162, 0xef5f501dbe4b75d4ull},
    {"swcam_3axis_circles_cutcom_basemach.apt off", "swcam_3axis_circles_cutcom_basemach.NCList", 585917, 0xcd74a2a65a598a92ull},
    {"swcam_3axis_circles_cutcom_basemach.apt off", "swcam_3axis_circles_cutcom_basemach.NCStat", 268276, 0xd5f15f74f5308bdbull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt", "exit", 1, 0x0000000000000000ull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt", "console", 3913, 0xc9f05218ef69350dull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt", "swcam_3plus2_csys_cycles_shimemcunha.VRX", 3428, 0x6b117b2f70bdfa6eull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt", "swcam_3plus2_csys_cycles_shimemcunha.NCList", 76947, 0xad51a0aa1d1e0531ull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt", "swcam_3plus2_csys_cycles_shimemcunha.NCStat", 14056, 0x8766fea2b1e5884aull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt off", "exit", 1, 0x0000000000000000ull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt off", "console", 3913, 0xc9f05218ef69350dull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt off", "swcam_3plus2_csys_cycles_shimemcunha.VRX", 3428, 0x6b117b2f70bdfa6eull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt off", "swcam_3plus2_csys_cycles_shimemcunha.NCList", 32257, 0xddf682094a821d70ull},
    {"swcam_3plus2_csys_cycles_shimemcunha.apt off", "swcam_3plus2_csys_cycles_shimemcunha.NCStat", 14056, 0x8766fea2b1e5884aull},
};

TEST(Identity, GeneratedPrograms) {
  std::vector<Sum> got;
  recordPost(got, "5-axis inch", "helix5.apt",
             generated(12000, true, "MACHIN/BENCH5,UNITS,INCHES,OUT,INCHES", 1.0), true, "bench/BENCH5.CFG");
  recordPost(got, "5-axis metric", "helix5m.apt",
             generated(6000, true, "MACHIN/Halvetor,UNITS,MM,OUT,MM", 25.4), false);
  recordPost(got, "3-axis metric", "helix3.apt",
             generated(6000, false, "MACHIN/Halvetor,UNITS,MM,OUT,MM", 25.4), true);
  compare(kGenerated, got);
}

TEST(Identity, Examples) {
  std::vector<Sum> got;
  recordPost(got, "example", "bracket.apt", readFile(std::string(ZEM_SOURCE_DIR) + "/examples/halvetor/bracket.apt"),
             true);
  record(got, "pelvato example", "Pelvato", "example.nci",
         readFile(std::string(ZEM_SOURCE_DIR) + "/examples/pelvato/example.nci"), {"example.nci"},
         {"example.apt", "example.ncs"});
  compare(kExamples, got);
}

TEST(Identity, Samples) {
  if (!fs::is_directory(ZEM_SAMPLES_DIR)) GTEST_SKIP() << "no samples folder " << ZEM_SAMPLES_DIR;
  std::vector<fs::path> files;
  for (const fs::directory_entry& e : fs::directory_iterator(ZEM_SAMPLES_DIR)) {
    const std::string ext = e.path().extension().string();
    if (e.is_regular_file() && ext != ".txt" && ext != ".md") files.push_back(e.path());
  }
  if (files.empty()) GTEST_SKIP() << "no samples in " << ZEM_SAMPLES_DIR;
  std::sort(files.begin(), files.end());
  std::vector<Sum> got;
  for (const fs::path& p : files) {
    const std::string name = p.filename().string();
    recordPost(got, name, name, readFile(p.string()), true);
    recordPost(got, name + " off", name, readFile(p.string()), false);
  }
  compare(kSamples, got);
}

}  // namespace
}  // namespace zem::test
