// Whole texts compared line by line, as a reader sees a difference: a
// unified diff of the first differing lines with three lines of context.
// The output guard shows its changed outputs so; the tests that compare a
// whole output with the lines they expect (EXPECT_LINES) do the same, where
// gtest's own message would print the first 32 lines of each side and hide
// a difference further down.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zem::test {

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

// The lines, each ended with "\n".
inline std::string joinedLines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s.append(l).append("\n");
  return s;
}

// The predicate of EXPECT_LINES: equal, or the diff from the expected lines
// to the written ones.
inline testing::AssertionResult sameLines(const char* writtenExpr, const char* expectedExpr,
                                          const std::vector<std::string>& written,
                                          const std::vector<std::string>& expected) {
  if (written == expected) return testing::AssertionSuccess();
  return testing::AssertionFailure() << writtenExpr << " is not " << expectedExpr << ":\n"
                                     << unifiedDiff(joinedLines(expected), joinedLines(written), "expected", "written");
}

}  // namespace zem::test

// The lines a run wrote against the lines expected, whole; a difference
// shows as a unified diff.
#define EXPECT_LINES(written, expected) EXPECT_PRED_FORMAT2(::zem::test::sameLines, written, expected)
#define ASSERT_LINES(written, expected) ASSERT_PRED_FORMAT2(::zem::test::sameLines, written, expected)
