// The real 5-axis part programs of the samples folder (other CAM systems'
// simultaneous contours, tilted holes, indexed set-ups) through Drunmere
// with its shipped configuration, every point read back through the head's
// forward kinematics: after the blocks of each GOTO the tool tip and the
// spindle axis are the programmed point and tool axis. The shipped travel
// does not reach every point of these programs (tools pointing down, C
// past its stops): such a run ends with its travel errors, but no written
// point is another than the programmed one. A point the program refuses
// (reported at its statement) writes no block; a hole of a cycle is
// written along its tool axis, so every block of it stays on the line
// through the point along that axis.
//
// The shipped Drunmere.CFG: the pivot 150 mm up the spindle, given in the
// configuration's inches (SET/PIVOTZ,5.90551181,ON), and the tool length
// under SET/TLCOMP,ON; the samples name no machine, so their numbers are
// taken as written, in inches.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/head_kinematics.h"
#include "tests/support/install.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

constexpr double kPivot = 5.90551181;
constexpr double kTipTol = 0.003;   // lengths to 4 decimals, angles to 3 over the pivot
constexpr double kAxisTol = 0.00004;

const char* const kFiveAxisSamples[] = {
    "nx_5axis_variable_contour_ust_a2.cls",
    "nx_drill_cycle_deep_drill.clsf",
    "swcam_3plus2_csys_cycles_shimemcunha.apt",
    "camworks_rotabl_4axis_UniSource.clt",
};

head::V3 unit(head::V3 a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return n > 0 ? head::V3{a[0] / n, a[1] / n, a[2] / n} : head::V3{0, 0, 1};
}

// Starts with the major word `w` (compared up to the "/").
bool major(const std::string& text, const std::string& w) { return text.rfind(w, 0) == 0; }

class DrunmereSamples : public ::testing::TestWithParam<const char*> {};

TEST_P(DrunmereSamples, EveryWrittenPointIsTheProgrammedPoint) {
  const fs::path file = fs::path(ZEM_SAMPLES_DIR) / GetParam();
  if (!fs::exists(file)) GTEST_SKIP() << "no sample " << file;
  Install in;
  fs::copy_file(file, in.file(file.filename().string()));
  const Result res = in.post("Drunmere", {file.filename().string()});
  ASSERT_TRUE(res.exitCode == 0 || res.exitCode == 1) << res.console;
  const std::string stem = file.stem().string();
  const auto stmts = head::statements(lines(in.get(stem + ".NCList")), lines(in.get(stem + ".VRX")));

  head::Frame f;
  f.comp = kPivot;
  head::Pose pose;
  head::V3 axis{0, 0, 1};  // the stored tool axis before any is given
  bool cycle = false;
  int checked = 0, wrong = 0;
  std::string first;  // the first few points that are not the programmed ones
  auto miss = [&](const head::Stmt& s, const std::string& what) {
    if (++wrong <= 5) first += s.text.substr(0, s.text.find_last_not_of(' ') + 1) + ": " + what + "\n";
  };
  for (const head::Stmt& s : stmts) {
    const std::vector<double> v = head::numbers(s.text);
    if (major(s.text, "CYCLE")) cycle = s.text.find("OFF") == std::string::npos;
    if (major(s.text, "TLAXIS") && v.size() >= 3) axis = unit({v[0], v[1], v[2]});
    if (major(s.text, "LOAD") && s.text.find("LENGTH") != std::string::npos) {
      const std::string after = s.text.substr(s.text.find("LENGTH"));
      f.comp = kPivot + head::numbers("/" + after.substr(after.find(',') + 1))[0];
    }
    if (!major(s.text, "GOTO") || v.size() < 3) {
      for (const std::string& b : s.blocks) pose.take(b);
      continue;
    }
    if (v.size() >= 6) axis = unit({v[3], v[4], v[5]});
    const head::V3 p{v[0], v[1], v[2]};
    if (s.blocks.empty() && s.error) continue;  // refused, and said so
    ++checked;
    for (const std::string& b : s.blocks) {
      if (!pose.take(b) || !cycle) continue;
      // A hole: every position on the tool axis through the point.
      const head::V3 t = pose.tip(f);
      const head::V3 d{t[0] - p[0], t[1] - p[1], t[2] - p[2]};
      const head::V3 x{d[1] * axis[2] - d[2] * axis[1], d[2] * axis[0] - d[0] * axis[2], d[0] * axis[1] - d[1] * axis[0]};
      if (std::hypot(x[0], x[1], x[2]) > kTipTol) miss(s, "off the hole's axis in " + b);
    }
    const head::V3 a = pose.axis();
    const head::V3 t = pose.tip(f);
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      ok = ok && std::fabs(a[k] - axis[k]) <= kAxisTol;
      if (!cycle) ok = ok && std::fabs(t[k] - p[k]) <= kTipTol;
    }
    if (!ok) {
      std::ostringstream o;
      o << "tip " << t[0] << " " << t[1] << " " << t[2] << " axis " << a[0] << " " << a[1] << " " << a[2];
      miss(s, o.str());
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_EQ(wrong, 0) << "of " << checked << " points; the first:\n" << first;
}

INSTANTIATE_TEST_SUITE_P(FiveAxis, DrunmereSamples, ::testing::ValuesIn(kFiveAxisSamples),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                           std::string n = fs::path(i.param).stem().string();
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
}  // namespace zem::test
