// Inverse-time feed of one move: the feed rate number (FRN, the reciprocal
// of the move's time) from the move and its feed per minute, and the feed
// per minute back from an FRN. The move is linear in X, Y and Z with a turn
// of one rotary axis in degrees.
#pragma once

namespace zem::bexlune {

// One end of a move: X, Y, Z and the rotary angle in degrees.
struct Position {
  double x, y, z;
  double rotary;
};

// What a computation could not do. ORDER: the message table of the window.
enum class Fault {
  none,
  zeroFeed,      // feed per minute 0: the move would take no time
  zeroDistance,  // the move has no length: there is no time to invert
  zeroFrn,       // FRN 0: the move would never end
};

// The results of "Compute 1/T FRN".
struct FrnResult {
  double dx, dy, dz;  // current - previous
  double arc;         // length of the rotary turn at the mean radius
  double distance;    // length of the whole move
  double time;        // minutes, or seconds when asked
  double frn;         // 1 / time
};

// The rotary turn is taken as an arc at the mean of the two radii, each
// measured in the X-Z plane whatever the rotary axis, with pi as 3.14159.
// With `seconds` the time is in seconds and the FRN per second.
Fault inverseTimeFeed(const Position& previous, const Position& current, double feed, bool seconds,
                      FrnResult& out);

// The results of "Compute UPM Feed". The rotary angles take no part.
struct UpmResult {
  double dx, dy, dz;
  double distance;  // linear length of the move
  double feed;      // distance x FRN, units per minute
  double time;      // 1 / FRN
};

Fault feedPerMinute(const Position& previous, const Position& current, double frn, UpmResult& out);

}  // namespace zem::bexlune
