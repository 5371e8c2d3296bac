// The shared samples folder (ZEM_SAMPLES_DIR): real part programs written
// by other CAM systems, kept outside the repository and read where they
// lie. Tests that read them skip when the folder is missing.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace zem::test {

// The part programs of the samples folder in name order (its notes, .txt
// and .md, left out); none when there is no such folder.
inline std::vector<std::filesystem::path> sampleFiles() {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(ZEM_SAMPLES_DIR, ec)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = e.path().extension().string();
    if (ext == ".txt" || ext == ".md") continue;
    out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace zem::test
