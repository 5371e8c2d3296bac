// The motion code and the feed word of every move (movewords.h).

#include "core/motion/movewords.h"

#include "core/kernel/program.h"
#include "core/kernel/run.h"
#include "core/motion/motion.h"
#include "core/output/output.h"
#include "core/words/wordrules.h"

namespace zem {

namespace {

// The registers of the machine's axes: a block that marks one moves the
// tool.
constexpr RegName kAxes[] = {RN_X1, RN_Y1, RN_Z1, RN_A1, RN_B1, RN_C1, RN_U1, RN_V1, RN_W1};

// The code registers: a block that marks one states a code of its own
// (which may take the axis words for itself: a reference return, a preset).
constexpr RegName kCodes[] = {RN_G0, RN_G1, RN_G2,  RN_G3,  RN_G4,  RN_G5, RN_G6,
                              RN_G7, RN_G8, RN_G9, RN_G10, RN_G11, RN_G12};

// The motion modes in which an axis word alone does not move the tool in a
// straight line: arcs, threading, the canned cycles and their cancel.
// (The circle writer's own plain codes besides.)
constexpr double GmCode::*kNotStraight[] = {
    &GmCode::GCIRCW, &GmCode::GCIRCC, &GmCode::GTHRED, &GmCode::GCYC73, &GmCode::GCYC74,
    &GmCode::GCYC75, &GmCode::GCYC76, &GmCode::GCYOFF, &GmCode::GCYC81, &GmCode::GCYC82,
    &GmCode::GCYC83, &GmCode::GCYC84, &GmCode::GCYC85, &GmCode::GCYC86, &GmCode::GCYC87,
    &GmCode::GCYC88, &GmCode::GCYC89,
};

// The value a tool change leaves in the motion register: -99.999 matches
// no motion code, so the next move writes its own.
constexpr double kRearm = static_cast<double>(-99.999f);

// The control, put in the mode `held` by the last motion word, would not
// move an axis word alone in a straight line.
bool notStraight(const Run& r, double held) {
  if (held <= kUnset || held == r.gm.GRAPID || held == r.gm.GLINR) return false;
  for (bool ccw : {false, true})
    if (held == plainArcCode(ccw)) return true;
  for (auto code : kNotStraight)
    if (held == r.gm.*code) return true;
  return false;
}

// A straight block that moves at the feed without one of its own: in
// inverse time a control refuses it (the number belongs to the block that
// gave it), so the block goes back to feed per minute and carries the
// cutting feed.
void feedOfItsOwn(Run& r) {
  if (!inverseTimeHeld(r)) return;
  setCode(r, RN_G3, kPerMinute);
  r.gt.feedModeHeld = kPerMinute;
  r.reg.forgetLast(RN_F1);
  feedWord(r, cuttingFeed(r));
}

// The repeat switch of register n (false for an undefined name, which no
// block writes).
bool modalOf(const Run& r, RegName n) {
  const Reg* g = r.reg.slot(n);
  return g != nullptr && g->REGMOD;
}
void modalAs(Run& r, RegName n, bool modal) {
  if (Reg* g = r.reg.slot(n)) g->REGMOD = modal;
}

}  // namespace

void motionCode(Run& r, Motion m) {
  double code = r.gm.GLINR;
  if (m == Motion::Rapid) {
    code = r.gm.GRAPID;
  } else if (m == Motion::Straight && !notStraight(r, r.reg.last(RN_G1))) {
    // The control moves straight in the mode the last motion word put it in
    // (or in its own start mode, before any).
    if (r.reg.last(RN_G1) == r.gm.GLINR) feedOfItsOwn(r);
    return;
  }
  // The code goes out where the blocks work in another mode (a cycle, a
  // tool change), or where the control was last put in another (a block
  // that was not written, under PCUT/OFF, leaves the register's value
  // behind but not the control's mode).
  if (r.reg.value(RN_G1) != code || r.reg.last(RN_G1) != code) r.reg.set(RN_G1, code);
  if (m == Motion::Straight) feedOfItsOwn(r);
}

bool movesWithoutCode(const Run& r) {
  for (RegName n : kCodes)
    if (r.reg.marked(n)) return false;
  for (RegName n : kAxes)
    if (r.reg.marked(n) && r.reg.value(n) > kUnset) return true;
  return false;
}

void feedMode(Run& r, double mode) {
  const double held = r.gt.feedModeHeld;
  if (r.reg.value(RN_G3) == mode && (held == 0 || held == mode)) return;
  setCode(r, RN_G3, mode);
  NCOUT(r);
  if (r.reg.idx(RN_G3) <= 0) return;
  r.reg.forgetLast(RN_F1);
  r.gt.feedModeHeld = mode;
}

void feedModeWritten(Run& r, double mode) {
  if (r.reg.idx(RN_G3) > 0) r.gt.feedModeHeld = mode;
}

bool inverseTimeHeld(const Run& r) {
  return r.reg.idx(RN_G3) > 0 && (r.reg.value(RN_G3) == kInverseTime || r.gt.feedModeHeld == kInverseTime);
}

double cuttingFeed(const Run& r) { return r.rs.FEED; }

double feedAsWritten(const Run& r, double f) {
  ROUND(f, r.is.FEDTOL);
  return f;
}

void feedWord(Run& r, double f) {
  const double word = feedAsWritten(r, f);
  // A feed made due by a statement, written even where the control holds
  // the number (on the machines whose cutting moves repeat it).
  if (r.fl.LFDOUT && r.prog->words.dueFeedRepeated) r.reg.forgetLast(RN_F1);
  if (r.reg.last(RN_F1) != word) r.reg.set(RN_F1, word);
  r.fl.LFDOUT = false;
}

void feedNumber(Run& r, double f) {
  r.reg.forgetLast(RN_F1);
  r.reg.set(RN_F1, feedAsWritten(r, f));
  r.fl.LFDOUT = false;
}

void motionStated(Run& r, double code) { r.reg.set(RN_G1, code); }

void motionChanged(Run& r, double code) {
  if (r.reg.value(RN_G1) != code) r.reg.set(RN_G1, code);
}

void rapidUnlessPlain(Run& r) {
  if (r.reg.value(RN_G1) != kPlainRapid) r.reg.set(RN_G1, r.gm.GRAPID);
}

void motionPreset(Run& r, double code) { r.reg.preset(RN_G1, code); }

void motionHeldAs(Run& r, double code) { r.reg.asWritten(RN_G1, code); }

void motionLeftOut(Run& r) { r.reg.unmark(RN_G1); }

bool motionModal(const Run& r) { return modalOf(r, RN_G1); }

void motionModalAs(Run& r, bool modal) { modalAs(r, RN_G1, modal); }

void feedStated(Run& r, double f) { r.reg.set(RN_F1, f); }

void feedChanged(Run& r, double f) {
  if (r.reg.value(RN_F1) != f) r.reg.set(RN_F1, f);
}

void feedPreset(Run& r, double f) { r.reg.preset(RN_F1, f); }

void feedHeldAs(Run& r, double f) { r.reg.asWritten(RN_F1, f); }

void feedRepeated(Run& r) { r.reg.forgetLast(RN_F1); }

void revFeedStated(Run& r, double f) { r.reg.set(RN_F2, f); }

void revFeedPreset(Run& r, double f) { r.reg.preset(RN_F2, f); }

void revFeedHeldAs(Run& r, double f) { r.reg.asWritten(RN_F2, f); }

void revFeedRepeated(Run& r) { r.reg.forgetLast(RN_F2); }

bool revFeedModal(const Run& r) { return modalOf(r, RN_F2); }

void revFeedModalAs(Run& r, bool modal) { modalAs(r, RN_F2, modal); }

void feedModeWith(Run& r, double mode) {
  setCode(r, RN_G3, mode);
  feedModeWritten(r, mode);
}

void feedModeInstead(Run& r, double mode) {
  r.reg.set(RN_G3, mode);
  feedModeWritten(r, mode);
}

void feedModeCode(Run& r, double code) { r.reg.set(RN_G5, code); }

void feedModeChanged(Run& r, double code) {
  if (r.reg.idx(RN_G5) > 0 && r.reg.value(RN_G5) != code) r.reg.set(RN_G5, code);
}

void feedModeHeldAs(Run& r, double code) { r.reg.asWritten(RN_G5, code); }

void rapidNext(Run& r) { r.fl.LRAPID = true; }

void rapidDropped(Run& r) { r.fl.LRAPID = false; }

void restartNext(Run& r) { r.fl.LRESTR = true; }

void restartAfterSequence(Run& r) {
  r.fl.LRESTR = true;
  r.op.restartAfterRetract = true;
}

void toolChanged(Run& r) {
  r.fl.LRESTR = true;
  r.op.restartAfterRetract = false;  // the new tool comes in at its first point
  r.fl.LRAPID = true;
  r.reg.preset(RN_G1, kRearm);
}

void restartMade(Run& r) {
  r.fl.LRESTR = false;
  r.op.restartAfterRetract = false;
}

void moveMade(Run& r) {
  r.fl.LRESTR = false;
  r.fl.LRAPID = false;
}

void nothingPending(Run& r) {
  moveMade(r);
  r.op.restartAfterRetract = false;
}

}  // namespace zem
