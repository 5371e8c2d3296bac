// The machine's axes after every numbered block of an NC program, read from
// the blocks' own words: each letter keeps its value until a block writes
// it again (comments are no words).
#pragma once

#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace zem::test {

// Block number -> letter -> value, for the letters in `letters`.
inline std::map<int, std::map<char, double>> positions(const std::vector<std::string>& nc,
                                                       std::string_view letters = "XYZBC") {
  std::map<int, std::map<char, double>> at;
  std::map<char, double> cur;
  const std::regex block("N([0-9]+) (.*)");
  for (const std::string& l : nc) {
    std::smatch m;
    if (!std::regex_match(l, m, block)) continue;
    std::istringstream words(m[2].str().substr(0, m[2].str().find('(')));
    std::string w;
    while (words >> w)
      if (letters.find(w[0]) != std::string_view::npos) cur[w[0]] = std::stod(w.substr(1));
    at[std::stoi(m[1])] = cur;
  }
  return at;
}

}  // namespace zem::test
