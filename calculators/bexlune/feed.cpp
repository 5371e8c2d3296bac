#include "bexlune/feed.h"

#include <cmath>

namespace zem::bexlune {

// The rotary arc is worked with pi to five decimals: a quarter turn at
// radius 100 is 157.0795 long, where the full value would give 157.0796.
constexpr double kPi5 = 3.14159;

Fault inverseTimeFeed(const Position& previous, const Position& current, double feed, bool seconds,
                      FrnResult& out) {
  const double dx = current.x - previous.x;
  const double dy = current.y - previous.y;
  const double dz = current.z - previous.z;
  const double turn = current.rotary - previous.rotary;  // degrees

  // Radius of the rotary motion at each end, always in the X-Z plane.
  const double rPrevious = std::sqrt(previous.x * previous.x + previous.z * previous.z);
  const double rCurrent = std::sqrt(current.x * current.x + current.z * current.z);
  const double arc = (turn / 360) * ((rCurrent + rPrevious) * kPi5);

  const double distance = std::sqrt(((dx * dx + dy * dy) + dz * dz) + arc * arc);
  if (feed == 0) return Fault::zeroFeed;
  if (distance == 0) return Fault::zeroDistance;

  double time = distance / feed;
  if (seconds) time = time * 60;

  out = {dx, dy, dz, arc, distance, time, 1 / time};
  return Fault::none;
}

Fault feedPerMinute(const Position& previous, const Position& current, double frn, UpmResult& out) {
  const double dx = current.x - previous.x;
  const double dy = current.y - previous.y;
  const double dz = current.z - previous.z;
  const double distance = std::sqrt((dx * dx + dy * dy) + dz * dz);
  if (frn == 0) return Fault::zeroFrn;

  out = {dx, dy, dz, distance, distance * frn, 1 / frn};
  return Fault::none;
}

}  // namespace zem::bexlune
