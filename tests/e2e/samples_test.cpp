// Real part programs of other CAM systems (circles, cycles, 5-axis motion,
// words of other dialects) through each milling program with its shipped
// configuration: the table-table and the head-head 5-axis machines and the
// 3-axis mill, which refuses the tilted tool axes of the 5-axis programs
// point by point.
// They are read from the shared samples folder at test time and copied
// into the test's own work folder only, because the program writes its
// files beside the input. What is asked of each: the run ends as a run
// ends, with the success or the failure banner, the words it does not know
// reported; never a crash, and a fatal stop only where the program
// documents one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/install.h"
#include "tests/support/samples.h"

namespace zem::test {
namespace {

namespace fs = std::filesystem;

// The fatal stops a part program can lead to with a sound configuration,
// each with the line (listing or console) that names it.
const std::vector<std::string> kDocumentedStops = {
    "*** CIRCLE NOT FOLLOWED BY END POINT GOTO",
    "!!! ERROR: COMMENT IS INVALID IN CYCLE MACRO",
    "UNRESOLVABLE PROBLEM. PROCESSING TERMINATED !!",  // a B position beyond both limits
    " EXCEEDS MAXIMUM OF 50",                          // tool changes
    " POSTPROCESSING ABORTED!",                        // a CALL/ of a missing macro file
    "%%%ERROR: CAN NOT RETRACT TOOL. INVALID",         // the head-head C unwind without a clearance box
};

bool stopDocumented(const std::string& text) {
  for (const std::string& s : kDocumentedStops)
    if (text.find(s) != std::string::npos) return true;
  return false;
}

class Samples : public ::testing::TestWithParam<const char*> {};

TEST_P(Samples, PostWithoutACrash) {
  if (!fs::is_directory(ZEM_SAMPLES_DIR)) GTEST_SKIP() << "no samples folder " << ZEM_SAMPLES_DIR;
  const std::vector<fs::path> files = sampleFiles();
  if (files.empty()) GTEST_SKIP() << "no samples in " << ZEM_SAMPLES_DIR;
  for (const fs::path& p : files) {
    SCOPED_TRACE(p.filename().string());
    Install in;
    const std::string name = p.filename().string();
    fs::copy_file(p, in.file(name));
    Result res = in.post(GetParam(), {name});
    const std::string stem = p.stem().string();
    const std::string listing = in.get(stem + ".NCList");
    if (res.exitCode == 2) {
      EXPECT_TRUE(stopDocumented(listing + res.console)) << res.console;
      continue;
    }
    ASSERT_TRUE(res.exitCode == 0 || res.exitCode == 1) << "exit " << res.exitCode << "\n" << res.console;
    // The run went to its end: the end-of-run lines are in the listing.
    EXPECT_NE(listing.find(res.exitCode == 0 ? "PROGRAM SIZE IN BYTES" : "ERRORS FOUND DURING POSTPROCESSING"),
              std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Programs, Samples, ::testing::Values("Halvetor", "Drunmere", "Tovrick"),
                         [](const ::testing::TestParamInfo<const char*>& i) { return std::string(i.param); });

}  // namespace
}  // namespace zem::test
