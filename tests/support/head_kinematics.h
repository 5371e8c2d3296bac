// The head-head machine read back from what a run wrote, independently of
// the program: the axis words of its blocks taken as the control takes
// them, and where they put the tool. A C head about Z carries a B head
// that tilts the spindle: the spindle axis of B, C (degrees) is
// (sin B cos C, sin B sin C, cos B); the linear axes address the head's
// pivot, so the tool tip lies the compensation length (pivot length plus
// tool length, as the run switched them on) back down that axis from X, Y,
// Z, with the Z shift added back, TRANS taken off and ORIGIN put back.
//
// A run's listing echoes every statement after a line of dashes and lists
// each block it writes: `statements` pairs the two files into the blocks
// each statement wrote.
#pragma once

#include <array>
#include <cctype>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace zem::test::head {

using V3 = std::array<double, 3>;

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The spindle axis of head angles B and C (degrees).
inline V3 spindle(double b, double c) {
  return {std::sin(b * kDeg) * std::cos(c * kDeg), std::sin(b * kDeg) * std::sin(c * kDeg), std::cos(b * kDeg)};
}

// The value of a word in a block ("X-1.5" in "G01 Y2."), if present.
// A comment in parentheses holds no words; a quill block's "_" ends its
// last word.
inline bool word(const std::string& block, char letter, double& v) {
  std::istringstream in(block.substr(0, block.find('(')));
  std::string w;
  while (in >> w) {
    if (w.size() > 1 && w[0] == letter && (std::isdigit(static_cast<unsigned char>(w[1])) || w[1] == '-' || w[1] == '.')) {
      if (w.back() == '_') w.pop_back();
      v = std::stod(w.substr(1));
      return true;
    }
  }
  return false;
}

// The cutter axis of a right-angle head at head angles B and C (degrees).
// An X head (the first SETOOL offset) holds its cutter at right angles to
// the spindle in the spindle's vertical plane, a quarter turn of B further
// on; a Y head (the second offset) holds it along the B head's own axis,
// horizontal whatever B. `stored` is the offset as LOADTL stores it (the
// programmed value negated): its sign says to which side the cutter points.
enum class RightAngle { X, Y };
inline V3 cutter(RightAngle head, double stored, double b, double c) {
  const double s = stored > 0 ? 1.0 : -1.0;
  if (head == RightAngle::X) return spindle(b + 90.0 * s, c);
  return {-s * std::sin(c * kDeg), s * std::cos(c * kDeg), 0.0};
}

// A G code in a block (G2 in "G02 X1."), if present.
inline bool hasG(const std::string& block, int code) {
  std::istringstream in(block.substr(0, block.find('(')));
  std::string w;
  while (in >> w)
    if (w.size() > 1 && w[0] == 'G' && std::isdigit(static_cast<unsigned char>(w[1])) && std::stoi(w.substr(1)) == code)
      return true;
  return false;
}

// How the run placed the tip: the compensation length along the spindle,
// the Z shift, ORIGIN and TRANS.
struct Frame {
  double comp = 0;
  double zshift = 0;
  V3 origin{};
  V3 trans{};
};

// The machine's axes as the blocks so far left them (0 before a word set
// one).
struct Pose {
  double X = 0, Y = 0, Z = 0, B = 0, C = 0;
  bool incremental = false;  // G91 in force: the words are moves

  // Takes the axis words of one block; true when it has any.
  bool take(const std::string& block) {
    if (hasG(block, 90)) incremental = false;
    if (hasG(block, 91)) incremental = true;
    bool any = false;
    for (auto [letter, v] : {std::pair{'X', &X}, {'Y', &Y}, {'Z', &Z}, {'B', &B}, {'C', &C}}) {
      double w = 0;
      if (!word(block, letter, w)) continue;
      *v = incremental ? *v + w : w;
      any = true;
    }
    return any;
  }
  V3 axis() const { return spindle(B, C); }
  V3 tip(const Frame& f) const {
    const V3 a = axis();
    return {X - f.comp * a[0] + f.origin[0] - f.trans[0], Y - f.comp * a[1] + f.origin[1] - f.trans[1],
            Z + f.zshift - f.comp * a[2] + f.origin[2] - f.trans[2]};
  }
};

// One statement as the listing shows it: its text, the blocks it wrote (as
// the NC file has them, in order) and whether an error was reported for it.
struct Stmt {
  std::string text;
  std::vector<std::string> blocks;
  bool error = false;
};

// A line as a block compares: without a comment text, its "_" or the
// blanks at its end (the listing shows a block without the text that the
// NC file puts behind it).
inline std::string bare(std::string s) {
  s = s.substr(0, s.find('('));
  while (!s.empty() && (s.back() == ' ' || s.back() == '_')) s.pop_back();
  return s;
}

// The statements of a run, each with the blocks it wrote: the listing
// lines that are the run's next NC block, between one statement's echo and
// the next. Lines of the NC file that the listing does not show (comments
// and the title line written to the NC file alone) are passed over; blocks
// written before the first statement belong to none.
inline std::vector<Stmt> statements(const std::vector<std::string>& listing, const std::vector<std::string>& nc) {
  const std::string dashes(67, '-');
  std::vector<Stmt> out;
  std::vector<std::string> blocks;  // the NC lines that hold words, bare
  for (const std::string& l : nc)
    if (!bare(l).empty()) blocks.push_back(l);
  std::size_t k = 0;
  bool textNext = false;
  for (const std::string& l : listing) {
    if (l.rfind(dashes + " ISN =", 0) == 0) {
      out.emplace_back();
      textNext = true;
      continue;
    }
    if (textNext) {
      out.back().text = l;
      textNext = false;
      continue;
    }
    if (!out.empty() && l.rfind("!!! ERROR!", 0) == 0) out.back().error = true;
    if (bare(l).empty()) continue;
    for (std::size_t j = k; j < blocks.size() && j < k + 4; ++j) {
      if (bare(l) != bare(blocks[j])) continue;
      if (!out.empty()) out.back().blocks.push_back(blocks[j]);
      k = j + 1;
      break;
    }
  }
  return out;
}

// The numbers of a statement's text after its "/" ("GOTO/ 1.5, -2,3 $$ x"
// gives 1.5, -2, 3).
inline std::vector<double> numbers(const std::string& text) {
  std::vector<double> v;
  std::string s = text.substr(text.find('/') == std::string::npos ? text.size() : text.find('/') + 1);
  s = s.substr(0, s.find("$$"));
  std::istringstream in(s);
  std::string item;
  while (std::getline(in, item, ',')) {
    std::size_t used = 0;
    try {
      v.push_back(std::stod(item, &used));
    } catch (...) {
      v.push_back(NAN);
    }
  }
  return v;
}


// Where the tip stands after a block that moves, and the motion code (0 to
// 3) in force for it.
struct TipStop {
  V3 tip;
  int motion = 0;
};

// The tip's stops of an NC program, block by block: the axis words as the
// control takes them, the tip `comp(block)` back down the spindle (asked at
// every block: a tool change changes the tool length). A block in machine
// coordinates (G53) leaves the tip's height unknown until a Z word places
// it again; stops of an unknown height are left out.
template <class Comp>
std::vector<TipStop> tipStops(const std::vector<std::string>& nc, Comp comp) {
  Pose pose;
  Frame frame;
  bool known = false;
  int motion = 0;
  std::vector<TipStop> out;
  for (const std::string& line : nc) {
    const std::string b = bare(line);
    if (b.empty() || b[0] == '(') continue;
    frame.comp = comp(b);
    for (int g : {0, 1, 2, 3})
      if (hasG(b, g)) motion = g;
    double z = 0;
    const bool zWord = word(b, 'Z', z);
    if (!pose.take(b)) continue;
    if (hasG(b, 53)) {
      known = false;
      continue;
    }
    known = known || zWord;
    if (known) out.push_back({pose.tip(frame), motion});
  }
  return out;
}

}  // namespace zem::test::head
