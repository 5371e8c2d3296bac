// The two words of a move that no statement gives directly but every block
// that moves the tool depends on: the motion code (register G1: rapid,
// linear, ...) and the feed (register F1). Each has this one owner. Every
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

}  // namespace zem
