// Where an ISO control stands after each statement of a posted part
// program: the NC blocks of the mixed listing read the way the control reads
// them, independently of the program that wrote them. G90 and G91 are modal;
// G53 (machine coordinates) and G28 (reference return) take the axes they
// name outside the program's frame, so the control's program position on
// them is unknown until a block names them again; G92 declares the position.
#pragma once

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace zem::test {

inline constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();

// X, Y and Z in the program's frame; NaN where the control does not know it.
struct Stand {
  double x = kUnknown, y = kUnknown, z = kUnknown;
  bool known() const { return !std::isnan(x) && !std::isnan(y) && !std::isnan(z); }
};

class NcTrack {
 public:
  // One NC block ("N12 G1 X1. F500.", "/N13 X2."); a trailing comment is
  // no word.
  void block(std::string b) {
    if (std::size_t c = b.find('('); c != std::string::npos) b.erase(c);
    std::istringstream words(b);
    std::string w;
    std::map<char, double> axis;  // the axis words of the block
    bool g53 = false, g28 = false, g92 = false;
    while (words >> w) {
      if (w[0] == '/') w.erase(0, 1);
      if (w.size() < 2) continue;
      const char letter = w[0];
      const double v = std::strtod(w.c_str() + 1, nullptr);
      if (letter == 'G') {
        const int g = static_cast<int>(std::lround(v * 10));
        if (g == 900) incremental_ = false;
        if (g == 910) incremental_ = true;
        g53 = g53 || g == 530;
        g28 = g28 || g == 280;
        g92 = g92 || g == 920;
      } else if (letter == 'X' || letter == 'Y' || letter == 'Z') {
        axis[letter] = v;
      }
    }
    // Z moved in the program's frame while the control does not know where
    // X or Y stands (after a return home): the tool comes down blind.
    const bool frame = !g53 && !g28 && !g92;
    if (frame && axis.count('Z') && ((std::isnan(now_.x) && !axis.count('X')) || (std::isnan(now_.y) && !axis.count('Y'))))
      ++blindZ_;
    for (const auto& [letter, v] : axis) {
      double& at = letter == 'X' ? now_.x : letter == 'Y' ? now_.y : now_.z;
      if (g53 || g28)
        at = kUnknown;
      else if (g92 || !incremental_)
        at = v;
      else
        at += v;  // unknown stays unknown
    }
    if (!axis.empty() && frame) ++moves_;
  }
  const Stand& now() const { return now_; }
  int moves() const { return moves_; }
  int blindZ() const { return blindZ_; }

 private:
  Stand now_;
  bool incremental_ = false;
  int moves_ = 0;
  int blindZ_ = 0;
};

// A line of the listing that is an NC block.
inline bool isBlock(const std::string& l) {
  const std::size_t p = l.rfind('/', 0) == 0 ? 1 : 0;
  return l.size() > p + 1 && l[p] == 'N' && l[p + 1] >= '0' && l[p + 1] <= '9';
}

// Where the control stands after each statement of the main pass, by its
// statement number, from the mixed listing. `moves`, when given, gets the
// number of blocks that moved an axis in the program's frame; `blindZ` the
// blocks that moved Z while X or Y stood nobody knows where.
inline std::map<int, Stand> standAfter(const std::vector<std::string>& listing, std::map<int, int>* moves = nullptr,
                                       int* blindZ = nullptr) {
  const std::string echo = std::string(67, '-') + " ISN =";
  std::map<int, Stand> out;
  NcTrack t;
  int isn = 0;
  for (const std::string& l : listing) {
    if (l.rfind(echo, 0) == 0) {
      isn = std::atoi(l.c_str() + echo.size());
    } else if (isBlock(l)) {
      const int before = t.moves();
      t.block(l);
      if (moves) (*moves)[isn] += t.moves() - before;
    }
    if (isn > 0) out[isn] = t.now();
  }
  if (blindZ) *blindZ = t.blindZ();
  return out;
}

}  // namespace zem::test
