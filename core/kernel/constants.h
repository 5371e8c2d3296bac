// The numbers the machines' arithmetic shares: pi, degrees per radian and
// millimetres per inch, each value once. Where a routine of the machine
// worked in single precision, its constant is the double value of the
// single-precision number, and its name says so: the results must be the
// same digits on every machine, so no routine may take the double value in
// its place.
#pragma once

#include <numbers>

namespace zem {

// pi in single precision: the rotary solutions of both 5-axis machines,
// their degree factor and the tool-axis tolerance come from it.
inline constexpr double kPiSingle = static_cast<double>(3.14159265358979f);
inline constexpr double kTwoPiSingle = 2.0 * kPiSingle;
// Degrees per radian built from that pi (180 / kPiSingle).
inline constexpr double kDegPerRadOfPiSingle = 180.0 / kPiSingle;

// pi in double precision (the chord count of a linearised circle).
inline constexpr double kPiDouble = std::numbers::pi;

// Degrees per radian as 57.295776 in single precision (the cutter-path
// rotations of TRACUT and the cycle's TLANGL).
inline constexpr double kDegPerRadSingle = static_cast<double>(57.295776f);
// Degrees per radian as the reciprocal of 0.0174532925, radians per degree
// to ten decimals (the angles of a circle record's points).
inline constexpr double kDegPerRadOfRadPerDeg = 1.0 / 0.0174532925;

// Millimetres per inch, and its reciprocal: the factors between the units
// of a part program and of its NC program.
inline constexpr double kMmPerInch = 25.4;
inline constexpr double kInchPerMm = 1.0 / kMmPerInch;
// 25.4 in single precision: the configuration's travel limits and largest
// feed are converted into metric output with it.
inline constexpr double kMmPerInchSingle = static_cast<double>(25.4f);

// The digits each one has; a change of any of them changes the NC programs.
static_assert(kPiSingle == 3.1415927410125732);
static_assert(kDegPerRadOfPiSingle == 57.29577791868205);
static_assert(kPiDouble == 3.141592653589793);
static_assert(kDegPerRadSingle == 57.2957763671875);
static_assert(kDegPerRadOfRadPerDeg == 57.295779578552306);
static_assert(kInchPerMm == 0.03937007874015748);
static_assert(kMmPerInchSingle == 25.399999618530273);

}  // namespace zem
