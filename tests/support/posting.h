// One part program posted in a fresh install folder (the run's clock fixed at
// 2026-01-02 03:04:05), with its NC program, listing and status file read
// back from beside it. For the end-to-end tests: the source tree is
// ZEM_SOURCE_DIR.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/install.h"

namespace zem::test {

struct Posting {
  Install in;
  Result res;
  std::string stem;  // the part program is <stem>.apt, its outputs <stem>.VRX, ...

  // `cfg`, when given, is a configuration of the source tree (its path below
  // it) put in the install's cfg folder before the run; `input` is the
  // program's standard input.
  Posting(const std::string& program, const std::string& apt, const std::string& stem = "part",
          const std::string& cfg = "", const std::string& input = "")
      : stem(stem) {
    if (!cfg.empty())
      writeFile(in.cfg(std::filesystem::path(cfg).filename().string()),
                readFile(std::string(ZEM_SOURCE_DIR) + "/" + cfg));
    in.put(stem + ".apt", apt);
    res = in.post(program, {stem + ".apt"}, input);
  }
  std::vector<std::string> nc() const { return lines(in.get(stem + ".VRX")); }
  std::vector<std::string> listing() const { return lines(in.get(stem + ".NCList")); }
  std::vector<std::string> status() const { return lines(in.get(stem + ".NCStat")); }
};

// A shipped example, examples/<folder>/<stem>.apt, posted by `program` with
// its shipped configuration.
struct PostedExample : Posting {
  PostedExample(const std::string& program, const std::string& folder, const std::string& stem)
      : Posting(program, readFile(std::string(ZEM_SOURCE_DIR) + "/examples/" + folder + "/" + stem + ".apt"), stem) {}
};

}  // namespace zem::test
