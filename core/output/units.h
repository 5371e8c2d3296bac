// The output units: whether the numbers of the NC program are inches or
// millimetres, the units code that tells the control, and what follows a
// change of them in the middle of a run.
#pragma once

namespace zem {

struct Run;

// The numbers of the NC program are millimetres: the output units, or,
// where a factor stands in their place (SET/UNITS,...,OUT,f), the input
// units.
bool metricOutput(const Run& r);

// The factor from the part program's units (inches unless millimetres were
// set) to the output units "IN" or "MM": 1, 25.4 or 1/25.4.
double unitFactor(const Run& r);

// The units code of the output units (the G and M code table's inch or
// metric code): what the FROM sequence and a change of units write.
double unitsCode(const Run& r);

// The feed limits of a machine that holds its feeds to the ranges of its
// F1 and F2 register lines (and those ranges, which the block output checks
// the words against), times k: the configuration gives them in its own
// units, as its other feeds.
void scaleFeedRegisters(Run& r, double k);

// The rate a rapid move is timed at: 200 a minute in the configuration's
// units (inches), in the units its lengths and feeds are held in.
double rapidTimeRate(const Run& r);

// A statement of the part program changed the output units; `wasMetric`
// is what they were before it. A change between inches and millimetres:
// - a canned cycle the control holds is cancelled (its levels were read in
//   the old units; its next point states it whole again);
// - every length and feed the run holds in the output units (the machine's
//   travel limits, largest feed, load point, clearance, pivot, strokes,
//   the feed in force, the cycle's values, the position the control stands
//   at, and the machine's own) is converted, so that it keeps its size;
// - the next block that moves writes every axis and the next feed move its
//   feed: the control's last words were the old units' numbers;
// - the units code goes out with the next block, once the control has been
//   told units (a configuration without the units register has the change
//   reported).
// Nothing happens among the configuration's settings, whose lengths the
// configuration's own units convert.
void outputUnitsChanged(Run& r, bool wasMetric);

// The output units are inches or millimetres by name (MODE/INCHES, MODE/MM,
// or the configuration as read): the configuration's lengths and feeds
// that the part program has not stated again (travel limits, largest and
// smallest feed, rapid rate, clearance, load point, pivot, cut depth, and
// the machine's own groups) are converted into them when they are held in
// the others. The unit factor stays, and with it the part program's own
// lengths and every position. Nothing happens on the configuration's
// setting lines: the configuration is brought into the units once it has
// been read.
void heldUnitsFollow(Run& r);

}  // namespace zem
