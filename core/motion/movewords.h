// The two words of a move that no statement gives directly but every block
// that moves the tool depends on: the motion code (register G1: rapid,
// linear, ...) and the feed (register F1, and the lathe's feed per
// revolution in F2). Each has this one owner. Every
// routine that writes a move (the machines' GOTOs, circles, cycles,
// helices, the chords of a linearised circle, retracts, macro lines) asks
// here which code and which F its block carries, so that no block leaves
// the tool in a mode it was not meant to move in, or at a feed the part
// program did not give.
//
// What the control holds is what the registers say. The value of G1 is the
// motion mode the blocks work in: a canned cycle, its cancel and a tool
// change leave a value there that is no straight mode, so the next move of
// the GOTO states its code. The last word of G1 is the mode the control was
// last put in by a block (an arc's G2 or G3, a cycle's cancel), the last
// word of F1 the feed it cuts at.
#pragma once

namespace zem {

struct Run;

// How a block moves the tool in a straight line.
enum class Motion {
  Rapid,     // at rapid traverse: the rapid code
  Feed,      // cutting at the feed: the linear code
  Straight,  // as the control moves in a straight line already (rapid or
             // linear, whichever its last motion word gave it); after an
             // arc, a thread, a canned cycle or its cancel the linear code:
             // an axis word alone would be read as part of that, or refused
};

// The motion code of the block being built for a straight move of kind
// `m`: set (and marked) where the control does not hold it already. Before
// any motion code was written (the control's own start mode) Straight
// leaves the block as it is. A Straight block that moves at the feed with
// the control in inverse time goes back to feed per minute in the block
// and carries the cutting feed (the inverse-time number was the last
// block's own).
void motionCode(Run& r, Motion m);

// Whether the block, its registers marked as they stand, moves an axis of
// the machine with no code of its own (no G register marked: a block with a
// reference return or a preset leaves its axis words to that code): a macro
// line such a block comes from asks for Motion::Straight.
bool movesWithoutCode(const Run& r);

// The feed mode of a cutting block: per minute (kPerMinute) or inverse time
// (kInverseTime). Where the blocks hold another in the register that carries
// it, or the control was last put in another, the code goes out in a block
// of its own and the F word after it is written again (a control takes no
// feed over a change of feed mode).
void feedMode(Run& r, double mode);
// A block wrote the feed-mode code `mode` with other words (the head's
// unwinding, an expanded hole): the control is in that mode.
void feedModeWritten(Run& r, double mode);
// The control is in inverse-time feed: by the register's value, or by the
// feed-mode word last written (the register may have written G90 or G91
// since).
bool inverseTimeHeld(const Run& r);

// The programmed feed every cutting move runs at, straight or circular: per
// minute, in output units, held within the feed limits; a feed per
// revolution is converted at the spindle speed (FEED). The control is run
// in feed per minute (or inverse time, whose numbers are the moves' own).
double cuttingFeed(const Run& r);

// A feed number as the F word writes it: rounded once, halves away from
// zero, to the decimals of the F register's active format (FEDTOL). A feed
// is compared and stored as written, so that a value the block writer
// rounds again does not move to another number.
double feedAsWritten(const Run& r, double f);

// The F word of a cutting block at the feed f (per minute): set when the
// control holds another feed (its last F word, as written, differs: a
// cycle's feed, a rapid written as a feed move, a block that was not
// written, no F ever written) or must be told it again (after a change of
// feed mode or a restart the last F word is stale). A feed that a statement
// made due (LFDOUT: a new FEDRAT or spindle speed under feed per
// revolution) goes out even at the number the control holds on the
// machines whose row says so. The due feed is consumed.
void feedWord(Run& r, double f);

// An inverse-time number f: it belongs to its block and is written in
// every block that carries one. The due feed is consumed.
void feedNumber(Run& r, double f);

// ---------------------------------------------------------------- the registers themselves
// The writers whose blocks state a motion code or a feed of their own (an
// arc, a cycle's point, a dwell, a macro's sequence, a restart, the moves
// of an expanded or helical hole) put it here, and nowhere else.

// The plain codes of an ISO control, which some blocks write as these
// numbers whatever the configuration's code table holds: rapid, linear,
// dwell, and the arcs (clockwise 2, counter-clockwise 3).
inline constexpr double kPlainRapid = 0.0, kPlainLinear = 1.0, kPlainDwell = 4.0;
constexpr double plainArcCode(bool ccw) { return ccw ? 3.0 : 2.0; }
// The block carries the motion code `code` (marked; the modal rule leaves
// it out where the control holds it).
void motionStated(Run& r, double code);
// The same, only where the blocks work in another mode (the register's
// value differs); the control's last word is not asked.
void motionChanged(Run& r, double code);
// The configuration's rapid code, where the register holds any value but
// the plain rapid code.
void rapidUnlessPlain(Run& r);
// The code a macro line or a later mark takes into a block: not marked.
void motionPreset(Run& r, double code);
// The control holds `code` without a block of ours having written it (a
// cycle's cancel, a dwell): the next move states its own.
void motionHeldAs(Run& r, double code);
// The block being built goes out without its motion code.
void motionLeftOut(Run& r);
// The motion code's repeat switch: modal (the block writer leaves the code
// out where the control holds it, the configuration's choice as a rule) or
// written in every block (the blocks of an arc or a probing sequence that
// must each state it); kept while a sequence switches it and given back.
bool motionModal(const Run& r);
void motionModalAs(Run& r, bool modal);

// The block carries the F word f as it stands (marked; the modal rule
// leaves it out where the control holds it).
void feedStated(Run& r, double f);
// The same, only where the register holds another number.
void feedChanged(Run& r, double f);
// The feed a macro line or a later mark takes into a block: not marked.
void feedPreset(Run& r, double f);
// The control holds the F word f without a block of ours having written it.
void feedHeldAs(Run& r, double f);
// The control must be told its feed again: the next block that carries F
// writes it, whatever its number.
void feedRepeated(Run& r);

// The lathe's second feed word (register F2): the feed per revolution, and
// a thread's lead. Stated in the block being built; its number without the
// mark; held by the control without a block of ours (kUnset, kNoFeed: the
// next feed move per revolution writes its own); to be told again; its
// repeat switch, off for the threading blocks that each write the lead.
void revFeedStated(Run& r, double f);
void revFeedPreset(Run& r, double f);
void revFeedHeldAs(Run& r, double f);
void revFeedRepeated(Run& r);
bool revFeedModal(const Run& r);
void revFeedModalAs(Run& r, bool modal);

// The feed-mode code `mode` (kPerMinute, kInverseTime) goes out with the
// other words of the block being built, in the register that carries it
// with the positioning codes (a code still waiting there goes out first):
// the control is in that mode.
void feedModeWith(Run& r, double mode);
// The same in place of whatever code the register waits with (the
// expanded hole's feed moves: the distance mode goes out as the record
// asks for it).
void feedModeInstead(Run& r, double mode);
// The machines whose feed mode has a register of its own (G5): its code
// stated; stated where the register holds another; held by the control
// without a block of ours (no code: the next feed move states its own).
void feedModeCode(Run& r, double code);
void feedModeChanged(Run& r, double code);
void feedModeHeldAs(Run& r, double code);

// ---------------------------------------------------------------- the next move
// What the next motion statement must do besides its move: go at rapid (a
// RAPID statement, a new tool) and bring the machine back through the
// restart block (a tool change, a RESTAR statement, a sequence that stopped
// the spindle). Set and consumed here only.

// RAPID: the next move goes at rapid.
void rapidNext(Run& r);
// A feed, an arc or a move made at rapid: no rapid is pending.
void rapidDropped(Run& r);
// The next move writes the restart block.
void restartNext(Run& r);
// The next move writes the restart block after a retract or home sequence
// that stopped what the control held: a move that cuts comes down at its
// feed from where the tool stands.
void restartAfterSequence(Run& r);
// A new tool is in the spindle: the next move comes in at rapid through
// the restart, at its first point, and states its motion code.
void toolChanged(Run& r);
// The restart block has been written.
void restartMade(Run& r);
// The motion statement is done: the pending rapid and restart are consumed.
void moveMade(Run& r);
// The start of a run: nothing pending.
void nothingPending(Run& r);

}  // namespace zem
