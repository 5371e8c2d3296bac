// Output guards: what a program wrote for a set of cases, kept beside the
// test and compared whole with what it writes now.
//
// A guarded part is one folder: a folder per case holding the files the run
// wrote (its console text as console.txt), and index.txt with each case's
// exit status, the checksum of every output too long to keep as text (and
// of every output of a long generated stream), and for an input that lives
// outside the repository its own checksum. A text that differs is shown as
// a unified diff of its first differing lines; a checksum that differs as
// its sizes and checksums.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/test_run.h"
#include "tests/support/unified_diff.h"

namespace zem::test::guard {

// 64-bit FNV-1a: enough to tell one output from another.
inline std::string digest(std::string_view bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 1099511628211ull;
  }
  char buf[17];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// One output of a case: the name of the file (console.txt for the console)
// and its bytes.
struct Output {
  std::string file;
  std::string bytes;
};

// One case: a program run on one input.
struct Case {
  std::string name;           // the case's folder in its part ("example", "tour-CYC1")
  int exitCode = -1;          // the program's exit status
  std::string input;          // for an input outside the repository: its bytes, else empty
  bool checksumsOnly = false; // a long generated stream: its outputs kept as checksums
  std::vector<Output> outputs;
};

// The outputs larger than this are kept as checksums.
constexpr std::size_t kTextLimit = 128 * 1024;

// A guarded part: records its cases (the folder rewritten) or compares them
// with the recording. `whole`: every recorded case must be posted again and
// every posted case must be recorded; otherwise (inputs outside the
// repository) only the cases whose input is the one recorded are compared.
class Part {
 public:
  // `shownAs`: the folder's name in messages (its path in the source tree).
  Part(std::filesystem::path folder, std::string shownAs, bool recording, bool whole)
      : folder_(std::move(folder)), shownAs_(std::move(shownAs)), recording_(recording), whole_(whole) {
    if (recording_) {
      std::filesystem::remove_all(folder_);
      std::filesystem::create_directories(folder_);
      return;
    }
    std::istringstream in(readFile((folder_ / "index.txt").string()));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream f(line);
      std::string name, kind, rest;
      f >> name >> kind;
      std::getline(f >> std::ws, rest);
      if (kind == "exit") exit_[name] = rest;
      if (kind == "input") input_[name] = rest;
      if (kind == "checksum") {
        std::istringstream r(rest);
        std::string file, sum;
        r >> file;
        std::getline(r >> std::ws, sum);
        sums_[name][file] = sum;
      }
    }
  }

  // Records the case, or compares it: what differs, one text for each
  // output (its first line names the file), none when the outputs are the
  // recorded ones or the case is not compared.
  std::vector<std::string> take(const Case& c) {
    posted_.insert(c.name);
    if (recording_) {
      record(c);
      return {};
    }
    if (!exit_.count(c.name)) {
      if (whole_) return {"not recorded: " + show(c.name) + "\n"};
      skipped_.push_back(c.name + " (not recorded)");
      return {};
    }
    if (!c.input.empty() && input_[c.name] != sizeAndSum(c.input)) {
      skipped_.push_back(c.name + " (its input changed since it was recorded)");
      return {};
    }
    ++compared_;
    std::vector<std::string> out;
    if (exit_[c.name] != std::to_string(c.exitCode))
      out.push_back(show(c.name) + ": exit status " + std::to_string(c.exitCode) + " now, recorded " +
                    exit_[c.name] + "\n");
    const std::filesystem::path dir = folder_ / c.name;
    std::set<std::string> recorded;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dir, ec)) recorded.insert(e.path().filename().string());
    for (const auto& [file, sum] : sums_[c.name]) recorded.insert(file);
    for (const Output& o : c.outputs) {
      const std::string shown = show(c.name + "/" + o.file);
      if (!recorded.erase(o.file)) {
        out.push_back("written now, not recorded: " + shown + "\n");
      } else if (std::filesystem::exists(dir / o.file)) {
        const std::string was = readFile((dir / o.file).string());
        if (was != o.bytes) out.push_back(unifiedDiff(was, o.bytes, shown, "now"));
      } else if (sums_[c.name][o.file] != sizeAndSum(o.bytes)) {
        out.push_back(shown + " (kept as its checksum) differs: " + sizeAndSum(o.bytes) + " now, recorded " +
                      sums_[c.name][o.file] + " (bytes, checksum)\n");
      }
    }
    for (const std::string& f : recorded) out.push_back("recorded, not written now: " + show(c.name + "/" + f) + "\n");
    return out;
  }

  // After the last case: writes the index when recording; else what was
  // recorded but not posted (a whole part only).
  std::vector<std::string> finish() {
    if (recording_) {
      std::ostringstream o;
      o << "# Outputs of the cases of this folder: \"<case> exit <status>\", \"<case> checksum <file> <bytes>\n"
           "# <FNV-1a 64>\" for an output kept as its checksum, \"<case> input <bytes> <FNV-1a 64>\" for an\n"
           "# input outside the repository. Every other output is the file <case>/<file>.\n";
      for (const auto& [name, lines] : index_) o << lines;
      writeFile((folder_ / "index.txt").string(), o.str());
      return {};
    }
    std::vector<std::string> out;
    if (whole_)
      for (const auto& [name, status] : exit_)
        if (!posted_.count(name)) out.push_back("recorded, not posted now: " + show(name) + "\n");
    return out;
  }

  std::size_t compared() const { return compared_; }
  const std::vector<std::string>& skipped() const { return skipped_; }

 private:
  static std::string sizeAndSum(const std::string& bytes) { return std::to_string(bytes.size()) + " " + digest(bytes); }

  std::string show(const std::string& name) const { return shownAs_ + "/" + name; }

  void record(const Case& c) {
    const std::filesystem::path dir = folder_ / c.name;
    std::filesystem::create_directories(dir);
    std::string& lines = index_[c.name];
    lines += c.name + " exit " + std::to_string(c.exitCode) + "\n";
    if (!c.input.empty()) lines += c.name + " input " + sizeAndSum(c.input) + "\n";
    for (const Output& o : c.outputs) {
      if (c.checksumsOnly || o.bytes.size() > kTextLimit)
        lines += c.name + " checksum " + o.file + " " + sizeAndSum(o.bytes) + "\n";
      else
        writeFile((dir / o.file).string(), o.bytes);
    }
  }

  std::filesystem::path folder_;
  std::string shownAs_;
  bool recording_, whole_;
  std::map<std::string, std::string> exit_, input_;                   // recorded, by case
  std::map<std::string, std::map<std::string, std::string>> sums_;    // recorded checksums, by case and file
  std::map<std::string, std::string> index_;                          // the index lines being recorded, by case
  std::set<std::string> posted_;
  std::vector<std::string> skipped_;
  std::size_t compared_ = 0;
};

}  // namespace zem::test::guard
