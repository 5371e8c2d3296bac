// A turning centre's NC program read as an ISO lathe control reads it in
// G18: X a diameter, Z along the spindle, G2/G3 arcs in the ZX plane (G3
// turns from +Z towards +X) with I the radial offset of the centre from the
// start as a radius and K the axial one, or a radius R (negative past half
// a turn), G32 a straight threading move with its lead in F, a drilling
// cycle (G73-G89) a hole at its X down to its Z, after which the tool
// stands at the R level (the control starts in G99); under G91 the X and Z
// words of a move are increments. For the lathe tests'
// independent check of what the program wrote.
#pragma once

#include <cmath>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace zem::test {

// A move of the tool in the lathe's plane: where it ends (radius, Z), and
// for an arc where it starts, its centre and its sense (+1 counter-clockwise
// from +Z towards +X, the control's G3; -1 clockwise).
struct LatheMove {
  double r = 0, z = 0;
  int motion = 0;  // 0, 1, 2, 3 or 32; the cycle's code for a hole
  bool arc = false;
  double sr = 0, sz = 0;  // an arc's start
  double cr = 0, cz = 0;  // an arc's centre
  int sense = 0;
  bool hole = false;  // a drilling cycle's point: z is the bottom of the hole
  double f = 0;       // the F word in force (a threading move's lead)
};

// The centre of an arc from s to e of radius |rad| turning `sense` (radius,
// Z pairs): the short way round for a positive radius, the long way for a
// negative one.
inline void centreFromRadius(double sr, double sz, double er, double ez, double rad, int sense, double& cr,
                             double& cz) {
  // In the plane of Z (first) and the radius (second): counter-clockwise
  // is from +Z towards +X.
  const double mz = (sz + ez) / 2, mr = (sr + er) / 2;
  const double dz = ez - sz, dr = er - sr;
  const double chord = std::sqrt(dz * dz + dr * dr);
  const double h = std::sqrt(std::fmax(rad * rad - chord * chord / 4, 0.0));
  // The left of the chord (seen from the start towards the end).
  const double lz = -dr / chord, lr = dz / chord;
  // A counter-clockwise arc of less than half a turn has its centre on the left.
  const double side = (sense > 0) == (rad > 0) ? 1.0 : -1.0;
  cz = mz + side * h * lz;
  cr = mr + side * h * lr;
}

// The moves of the NC program by block number, in the order of `order`.
// Blocks that position nothing are no moves. `diameter` off: X words are
// radii (a control in radius programming).
inline std::map<int, LatheMove> latheMoves(const std::vector<std::string>& nc, std::vector<int>& order,
                                           bool diameter = true) {
  const double perX = diameter ? 0.5 : 1.0;
  std::map<int, LatheMove> out;
  double x = 0, z = 0, f = 0;
  int motion = 0;
  bool incremental = false;  // G91: X and Z words are increments
  const std::regex block("/?N([0-9]+) (.*)");
  for (const std::string& l : nc) {
    std::smatch m;
    if (!std::regex_match(l, m, block)) continue;
    const int n = std::stoi(m[1]);
    std::istringstream in(m[2].str());
    std::string w;
    std::optional<double> nx, nz, rword, i, k;
    int cycle = 0;
    while (in >> w) {
      const char c = w[0];
      if (c == '(') break;
      const double v = std::stod(w.substr(1));
      if (c == 'G') {
        const int g = static_cast<int>(v);
        if (g == 0 || g == 1 || g == 2 || g == 3 || g == 32) motion = g;
        if (g == 90 || g == 91) incremental = g == 91;
        if ((g >= 73 && g <= 76) || (g >= 81 && g <= 89)) cycle = g;
      } else if (c == 'X') {
        nx = v;
      } else if (c == 'Z') {
        nz = v;  // a cycle's Z is the bottom of its hole
      } else if (c == 'R') {
        rword = v;
      } else if (c == 'I') {
        i = v;
      } else if (c == 'K') {
        k = v;
      } else if (c == 'F') {
        f = v;
      }
    }
    if (cycle != 0) {
      // The hole at X, to the bottom Z; the slides stand where they stood.
      LatheMove h;
      h.motion = cycle;
      h.r = nx.value_or(x) * perX;
      h.z = nz.value_or(z);
      h.hole = true;
      h.f = f;
      out[n] = h;
      order.push_back(n);
      // The control comes back to the R level (G99, as it starts).
      if (nx) x = *nx;
      if (rword) z = *rword;
      continue;
    }
    if (!nx && !nz) continue;
    LatheMove mv;
    mv.motion = motion;
    mv.f = f;
    mv.sr = x * perX;
    mv.sz = z;
    if (nx) x = incremental ? x + *nx : *nx;
    if (nz) z = incremental ? z + *nz : *nz;
    mv.r = x * perX;
    mv.z = z;
    if (motion == 2 || motion == 3) {
      mv.arc = true;
      mv.sense = motion == 3 ? 1 : -1;
      if (rword && !i && !k) {
        centreFromRadius(mv.sr, mv.sz, mv.r, mv.z, *rword, mv.sense, mv.cr, mv.cz);
      } else {
        mv.cr = mv.sr + i.value_or(0);
        mv.cz = mv.sz + k.value_or(0);
      }
    }
    out[n] = mv;
    order.push_back(n);
  }
  return out;
}

// The moves in order.
inline std::vector<LatheMove> latheMoves(const std::vector<std::string>& nc) {
  std::vector<int> order;
  const std::map<int, LatheMove> by = latheMoves(nc, order);
  std::vector<LatheMove> out;
  for (int n : order) out.push_back(by.at(n));
  return out;
}

// The arcs in order.
inline std::vector<LatheMove> latheArcs(const std::vector<std::string>& nc) {
  std::vector<LatheMove> out;
  for (const LatheMove& m : latheMoves(nc))
    if (m.arc) out.push_back(m);
  return out;
}

// Distance of a point (radius, Z) from an arc's centre.
inline double fromCentre(const LatheMove& a, double r, double z) { return std::hypot(r - a.cr, z - a.cz); }

}  // namespace zem::test
