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

// The lines of a text, each with its line end ("\n") when it has one.
inline std::vector<std::string_view> splitKeepingEnds(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    const std::size_t end = nl == std::string_view::npos ? text.size() : nl + 1;
    out.push_back(text.substr(at, end - at));
    at = end;
  }
  return out;
}

// A unified diff of `was` against `now` ("--- wasName", "+++ nowName",
// hunks with three lines of context), cut after `maxLines` lines of hunks
// with a line that says how long the texts are. Only the first thousand
// lines from the first difference on are lined up; past them the diff is
// cut the same way. Empty when the texts are equal.
inline std::string unifiedDiff(std::string_view was, std::string_view now, const std::string& wasName,
                               const std::string& nowName, std::size_t maxLines = 30) {
  if (was == now) return {};
  const std::vector<std::string_view> a = splitKeepingEnds(was), b = splitKeepingEnds(now);
  std::size_t p = 0;
  while (p < a.size() && p < b.size() && a[p] == b[p]) ++p;
  std::size_t s = 0;
  while (s < a.size() - p && s < b.size() - p && a[a.size() - 1 - s] == b[b.size() - 1 - s]) ++s;

  // Line up a window of the middle (longest common subsequence).
  constexpr std::size_t kWindow = 1000;
  const std::size_t n = std::min(a.size() - s - p, kWindow), m = std::min(b.size() - s - p, kWindow);
  const bool cut = n < a.size() - s - p || m < b.size() - s - p;
  std::vector<std::uint16_t> lcs((n + 1) * (m + 1), 0);
  const auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return lcs[i * (m + 1) + j]; };
  for (std::size_t i = n; i-- > 0;)
    for (std::size_t j = m; j-- > 0;)
      at(i, j) = a[p + i] == b[p + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));

  // The edit script over the whole texts: ' ' common, '-' only in was, '+' only in now.
  struct Edit {
    char op;
    std::size_t ai, bi;  // line indices (0-based) in a and b
  };
  std::vector<Edit> script;
  for (std::size_t k = 0; k < p; ++k) script.push_back({' ', k, k});
  std::size_t i = 0, j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && a[p + i] == b[p + j]) {
      script.push_back({' ', p + i++, p + j++});
    } else if (i < n && (j == m || at(i + 1, j) >= at(i, j + 1))) {
      script.push_back({'-', p + i++, p + j});
    } else {
      script.push_back({'+', p + i, p + j++});
    }
  }
  if (!cut)
    for (std::size_t k = 0; k < s; ++k) script.push_back({' ', a.size() - s + k, b.size() - s + k});

  std::ostringstream o;
  o << "--- " << wasName << "\n+++ " << nowName << "\n";
  constexpr std::size_t kContext = 3;
  std::size_t written = 0;
  bool stopped = false;
  std::size_t k = 0;
  while (k < script.size() && !stopped) {
    // The next change and the hunk around it: changes closer than twice the
    // context go into one hunk.
    while (k < script.size() && script[k].op == ' ') ++k;
    if (k == script.size()) break;
    const std::size_t from = k >= kContext ? k - kContext : 0;
    std::size_t to = k;
    for (std::size_t q = k, same = 0; q < script.size(); ++q) {
      if (script[q].op != ' ') {
        to = q + 1;
        same = 0;
      } else if (++same > 2 * kContext) {
        break;
      }
    }
    const std::size_t end = std::min(script.size(), to + kContext);
    std::size_t aLines = 0, bLines = 0;
    for (std::size_t q = from; q < end; ++q) {
      aLines += script[q].op != '+';
      bLines += script[q].op != '-';
    }
    const std::size_t aStart = script[from].ai + (aLines ? 1 : 0), bStart = script[from].bi + (bLines ? 1 : 0);
    o << "@@ -" << aStart << "," << aLines << " +" << bStart << "," << bLines << " @@\n";
    std::vector<std::string_view> removed, added;
    for (std::size_t q = from; q < end; ++q) {
      if (written == maxLines) {
        stopped = true;
        break;
      }
      const std::string_view line = script[q].op == '+' ? b[script[q].bi] : a[script[q].ai];
      const bool ended = !line.empty() && line.back() == '\n';
      o << script[q].op << (ended ? line.substr(0, line.size() - 1) : line) << "\n";
      if (!ended) o << "\\ No newline at end of file\n";
      if (script[q].op == '-') removed.push_back(line);
      if (script[q].op == '+') added.push_back(line);
      ++written;
    }
    // Blanks at the end of a line are part of the output, and invisible.
    const auto trimmed = [](const std::vector<std::string_view>& v) {
      std::vector<std::string> out;
      for (std::string_view l : v) {
        const bool ended = !l.empty() && l.back() == '\n';
        if (ended) l.remove_suffix(1);
        out.push_back(std::string(l.substr(0, l.find_last_not_of(' ') + 1)) + (ended ? "\n" : ""));
      }
      return out;
    };
    if (!stopped && !removed.empty() && trimmed(removed) == trimmed(added))
      o << "(these lines differ only in blanks at their ends)\n";
    k = end;
  }
  if (stopped || cut)
    o << "... (diff cut; " << wasName << " has " << a.size() << " lines, " << nowName << " " << b.size()
      << ")\n";
  return o.str();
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
