// The shared records of a postprocessor run, owned by the kernel: the
// statement record, counters and files, 16-bit state, machine state,
// geometry, last output position, rotary state, switches, character state,
// the G and M code table and the tool table. A zeroed record is the state
// before PPINIT; PPINIT and PPINITX give the defaults.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/kernel/platform.h"
#include "core/kernel/text.h"
#include "core/motion/vecmat.h"

namespace zem {

enum class Msg : unsigned char;  // core/kernel/msg.h

// Largest sizes of the fixed tables. A program may use fewer (its row of the
// program table says how many).
inline constexpr int kMaxWords = 33;      // words of one statement
inline constexpr int kToolRows = 500;     // tool table rows (5-axis programs)
inline constexpr int kToolCols = 13;      // tool table columns
inline constexpr int kMaxToolChanges = 50;
inline constexpr int kToolTexts = 80;     // TPRINT texts of the tool list
// "No value": a register (or a position kept from one) that holds none. No
// number a statement or a configuration line gives (each is below 1E9) and
// no value worked out from them comes near it, so a value is never taken
// for "none"; a length added to it stays at or below it. It is a finite
// number: arithmetic on it makes no NaN, and a listing column that shows it
// shows asterisks, as for any number too wide for the column.
inline constexpr double kUnset = -1.0e300;

// ---------------------------------------------------------------- statement

// The current statement as the reader leaves it. Indices are the word
// positions: WORD[1] is the major word. Entries past NW keep what an earlier
// statement left there; handlers look only at the first NPARAM words.
struct Params {
  Text<240> CARD;        // the current line; a read fills positions 1-120
  Text<16> WORD[36];     // word k of the statement
  bool LNUM[36] = {};    // word k is a number
  double PARAM[34] = {}; // value of word k when LNUM[k]
  Text<80> OPNAME;       // operation name of the last "$$OPERATION NAME :" comment
  std::int32_t ISN = 0;  // statement number
  int NAPTW = 0;         // physical lines of the last statement (negative at end of file)
  int NPARAM = 0;        // words of the current statement, major word included
  // Reader diagnostics of the last statement, reported by the main loop.
  bool badNumber = false;   // a numeric word that is no number
  bool hugeNumber = false;  // among them, a number of 1E9 or more (a ten-character field holds none)
  bool wordForNumber = false;  // a handler refused a word where the statement takes a number
  bool tooManyWords = false; // words past the 33rd were dropped
  bool cutLine = false;     // a line of the statement went on past column 120 (not as a comment)
  bool cutText = false;     // the same for a text statement: only its text was cut
  bool endInStatement = false;  // the file ended inside a continued statement
  bool joinedStatement = false; // a "$" in column 72 joined a statement's line to a text
};

// ---------------------------------------------------------------- counters

struct RunCtl {
  std::int32_t NBYTES = 0;  // size of the NC program written so far, bytes
  std::int32_t NCUTR = 0;   // CUTTER statements seen
  std::int32_t NERR = 0;    // errors reported
  std::int32_t NWARN = 0;   // warnings reported
  Msg lastError{};          // the numbered error reported last
};

// The open files of a run. `src` is where the main loop reads its next
// statement: the part program, or a macro file while a CALL/ runs.
struct Files {
  TextIn apt;   // part program
  TextOut nc;   // NC program
  TextOut lst;  // listing
  TextOut sta;  // status file
  TextIn cfg;   // configuration file, then the macro file of a CALL/
  TextIn* src = nullptr;
  std::string aptName;  // the part program's name as given (no output file may take it)
  // The other files the run reads (the configuration, the macro files its
  // CALL/ statements name): no output may be one of them either.
  std::vector<std::string> reads;
  unsigned reported = 0;  // files whose failure has been reported on the console (kFile* bits)
};

// The NC file's extension unless the configuration sets another (SET/VRXEXT).
inline constexpr std::string_view kDefaultNcExt = "VRX";

// 16-bit state.
struct IState {
  int NCP = 0;     // length of the NC block being built
  int IFMODE = 0;  // feed mode: 1 per minute, -1 per revolution, 0 not yet given
  int ISPDIR = 0;  // spindle: 0 off, 1 clockwise, -1 counter-clockwise
  int ICPLAN = 0;  // plane of the current circle record
  int MCHTOL = 0;  // decimals of linear values (4 inch, 3 metric)
  int ANGTOL = 0;  // decimals of angles
  int FEDTOL = 0;  // decimals of feeds
  int NTLDAT = 0;  // tool table rows in use; the row of the current tool
  int NTLSEQ = 0;  // entries of the tool order TLSEQ
  int ITLSEQ = 0;  // position of the current tool in TLSEQ
  int LSTMOD = 0;  // listing: 0 off, 1 FORMAT (columns), 2 MIXED
  int DBGLVL = 0;  // DEBUG/SEC4 level
  int NSYN = 0;    // user-syntax entries
  int SPDRNG = 0;  // spindle gear range in effect: 1 low, 2 high (turning centre)
};

// Machine state; lengths in output units.
struct RState {
  double SEQNO = 0, SEQINC = 0;  // next sequence number and its increment
  double SEQMAX = 0;             // largest sequence number before it starts again
  double CUTDIA = 0;             // cutter diameter of the last CUTTER
  double TOOLNO = 0;             // tool in the spindle
  double TOOLNX = 0;             // tool that follows in the order of use
  double TLSET = 0;              // tool of the implicit load of CUTTER (SET/TOOL,n)
  double TLMAX = 0;              // highest tool number accepted
  double TLLEN = 0;              // tool length
  double TLOFNO = 0;             // tool offset number
  double FEED = 0, FEEDPR = 0;   // feed per minute, per revolution (output units)
  double FEDMAX = 0, FEDMIN = 0; // feed limits per minute
  double FPMMIN = 0, FPMMAX = 0; // turning centre: feed per minute limits of the F1 register line (0: open)
  double FPRMIN = 0, FPRMAX = 0; // and feed per revolution limits of the F2 line (0: open)
  double FEDSCL = 0;             // feed scale factor
  double RAPRAT = 0;             // rapid traverse rate
  double SPDRPM = 0, SPDSMM = 0; // spindle speed, surface speed
  double SPDMAX = 0, SPDMIN = 0; // spindle limits
  double COOLST = 0;             // coolant M code in force
  double CUTRAD = 0;             // cutter compensation code value
  double CCOFST = 0;             // SET/CUTCOM,OFFSET
  double BLKTIM = 0, TOTTIM = 0; // time of the block being built, total (minutes)
  double CLRPLN = 0;             // clearance plane
  double CLRXY1 = 0, CLRXY2 = 0, CLRYZ1 = 0, CLRYZ2 = 0, CLRZX1 = 0, CLRZX2 = 0;  // clearance box
  double CLIPZ = 0;              // SET/CLIPZ
  double FIXCOD = 0;             // active work-offset G code
  double XMIN = 0, XMAX = 0, YMIN = 0, YMAX = 0, ZMIN = 0, ZMAX = 0;  // travel limits
  double XLOW = 0, XHIGH = 0, YLOW = 0, YHIGH = 0, ZLOW = 0, ZHIGH = 0;  // extremes written
  double UNITFC = 0;             // input units to output units
  double INTOL = 0, OUTTOL = 0;  // tolerances
  double LINTOL = 0;             // linearisation tolerance
  double VTOLER = 0;             // SET/VTOLER
  double CUTDP = 0;              // SET/CUTDP
  double CIRAD = 0, CIRDIR = 0, NTURNS = 0;  // current circle record
  double PITCH = 0;              // PITCH statement
};

// Geometry. Points and vectors are x, y, z at index 0, 1, 2 (a 6-element
// position is x, y, z, i, j, k); transformations are 3-by-4 matrices as the
// vector routines lay them out.
struct Geom {
  Vec3 TRANS{};           // TRANS/x,y,z
  std::array<double, 4> LOADPT{};  // tool load point x, y, z and a fourth axis value
  Vec3 ORIGIN{};
  Vec3 TLAXIS{};          // stored tool axis
  Vec3 PIVOTZ{};          // PIVOTZ/ distances: centre of rotation to machine zero, x, y, z
  double PIVOTA = 0;      // machine zero to the A axis's centre line (PIVOTZ/n of the three-axis machine)
  double PIVLEN = 0;      // pivot length of a tilting head (spindle nose to the B pivot); macro variable PIVOTZ
  Vec3 ADRVEC{};          // offset of a right-angle head along the cutter axis at the last move; shifts circles
  double MACVAL[13] = {}; // macro parameters &1 .. &12 (1-based)
  Vec3 CYLVEC{}, CSTPT{}, CIRVT{}, CIREND{}, CIRPT{};
  bool circleRefused = false;  // the circle record being read has had its error 17 (one per record)
  Vec3 CUTPT{};           // cutter location of the current motion statement
  Vec3 TLVEC{};           // tool vector of the current motion statement
  std::array<double, 6> CLAST{};   // last cutter location and tool vector
  std::array<double, 6> FROMPT{};  // FROM point and vector
};

// Last output position.
struct OutPos {
  std::array<double, 6> POSOUT{};  // X1, Y1, Z1, A1, B1, C1 at the start of each statement
  std::array<double, 6> NCOUTA{};
  std::array<double, 6> NCOUTB{};
  std::array<double, 6> NCOUTV{};
  // A cut with the spindle stopped (or never started) has been reported
  // since the spindle last stood still: the next one is not, until a
  // spindle word starts it and it stops again.
  bool spindleOffWarned = false;
  // The restart due follows a retract or home sequence (not a tool change):
  // a move that cuts comes down at its feed from where the tool stands.
  bool restartAfterRetract = false;
  // The output units changed and no block has written an axis since: the
  // control stands at its old place converted, off the new last decimal.
  bool placeConverted = false;
};

// Rotary state (5-axis programs).
struct RotSta {
  bool LBCLMP = false, LCCLMP = false;  // B and C clamped
  bool LCLAUT = false;                  // clamp codes around rotary moves
  double BMIN = 0, BMAX = 0, CMIN = 0, CMAX = 0;  // rotary limits, degrees
  double AMIN = 0, AMAX = 0;            // A limits of the three-axis machine (kept, not checked)
  double MAXDPM = 0;                    // largest rotary speed, degrees per minute
  double MAXIT = 0;                     // largest inverse-time feed number
  double ROTPR1 = 0, ROTPR2 = 0;        // signs of the C and B solution
  double BDIRS = 0, CDIRS = 0;          // signs of the table rotation of part coordinates
  double ROTA = 0, ROTB = 0, ROTC = 0;  // B degrees, continuous C degrees, C radians
  double ROTBL = 0, ROTCL = 0;          // last output B and C
  Vec3 PIVOTB{}, PIVOTC{};
  int ROTTYP = 0;                       // rotary type 1, 2 or 3
};

// Switches.
struct Flags {
  bool LHELP = false;   // handlers print their help screen instead of acting
  bool LMIXED = false;  // statement echo into the listing
  bool LSEQNO = false;  // sequence numbers written
  bool LBLANK = false;  // a blank between the words of a block
  bool LLZERO = false;  // leading zeros
  bool LZEROS = false;  // trailing zeros
  bool LPLUS = false;   // plus sign written
  bool LDECPT = false;  // decimal point written
  bool LCINCR = false;  // circle centre incremental
  bool LCYDIN = false;  // cycle depth incremental
  bool LCYMOD = false;  // cycles modal
  bool LCYEXP = false, LCYMAC = false;  // cycles expanded into moves, through the CYCLE macro
  bool LTPRNT = false;  // tool-text state of the tool list
  bool LSQCOM = false;  // comments written with sequence numbers
  bool LHOME = false;   // tool retracted to home
  bool LORGRP = false;  // standard work-offset group in use
  bool LFMODE = false;  // feed mode output
  bool LFEDON = false;  // feed output on
  bool LROTCW = false;  // part coordinates rotated with the tables
  bool LLIMIT = false;  // travel-limit checking
  bool LPCOFF = false;  // NC output suspended by PCUT/OFF
  bool LRAPID = false;  // next motion at rapid
  bool LMOVAR = false;  // multi-axis motion given
  bool LMCALL = false;  // re-dispatch request of a handler
  bool LPARTN = false, LFROM = false, LEND = false, LCUTTR = false;
  bool LOPSKP = false;  // optional skip in front of blocks
  bool LEOB = false;    // the end-of-block character EOBCH ends every block
  bool LINCR = false;   // incremental mode
  bool LCLRP = false;   // clearance plane active
  bool LRETRC = false;  // automatic retract
  bool LSELAU = false;  // next tool preselected automatically
  bool LDISP = false;   // DISPLY state
  bool LORFIX = false;  // extended work-offset group in use
  bool LFLOCK = false;  // feed locked
  bool LZANAL = false;  // SET/ZANAL
  bool LCAT2P = false;  // SET/CAT2PT
  bool LTLCMP = false;  // tool length compensation output
  bool LFDOUT = false;  // feed to be written with the next motion
  bool LPPLST = false, LTLLST = false;  // set-up sheet and tool list pre-passes
  bool LRESTR = false;  // next motion writes the restart block
  // Options of the SET statement.
  bool LCXYM = false;   // CIRXYM switch of circular interpolation
  bool LCQUAD = false;  // circles split at quadrant boundaries
  bool LCRAD = false;   // circle centre written as a radius
  bool LDATIM = false;  // date and time stamp in the program header
  bool LFOOTR = false;  // machining time and program size at the program end
  bool LFNAME = false;  // signature comment in the NC header
  bool LTAMCL = false;  // TLAXIS rewritten as a cycle call
  bool LSWPXY = false;  // X and Y swapped in that call
  bool LLINT = false;   // circles linearised within LINTOL
  bool LCUTCM = false;  // cutter compensation change waiting for the next qualifying motion block
  bool LNOSPW = false;  // warning 35 for a move cut with the spindle off (SET/NOSPIN,WARNG)
  bool LDZERO = false;  // cancelling cutter compensation writes D0 (SET/CUTCOM,ZERO)
  bool LCSS = false;    // constant surface speed (G96): the spindle speed follows the diameter
  bool LDIAM = false;   // X words are diameters: twice the radial coordinate (turning centre)
};

// Character state.
struct Chars {
  Text<256> FSTEM;   // input name without extension
  Text<256> INSDIR;  // install root, ending with its "/"
  Text<12> EXENAM;   // program base name
  Text<12> CFGNAM;   // machine configuration name
  Text<6> MACTYP;    // machine type
  Text<6> MCTYPE, MCTYPL;  // machining type of the current cutter and the previous one
  Text<6> COMOPN, COMCLS;  // comment delimiters
  Text<2> UNITIN;    // input units ("IN", "MM", empty)
  Text<2> UNITOT;    // output units ("IN", "MM", "NA")
  Text<1> EOBCH;     // end-of-block character
  Text<3> VRXEXT;    // NC file extension
  Text<16> PPRKEY;   // PPRINT text key
  Text<120> MACDIR;  // macro file folder
  Text<120> TPRTXT;  // current TPRINT text
  Text<80> BANNR1, BANNR2;  // banner lines
  Text<124> TXTC;    // listing column header
  Text<120> TLTEXT[kToolTexts];  // TPRINT texts of the tool list
  int NTLTXT = 0;
};

// G and M code numbers that the handlers put into the code registers.
struct GmCode {
  double GRAPID, GLINR, GCIRCW, GCIRCC, GDWELL;
  double GTHRED;  // thread cutting (turning centre)
  double GPLNXY, GPLNZX, GPLNYZ;
  double GHOME;
  double GCCOFF, GCCLFT, GCCRGT;
  double GTLCP, GTLCM, GTLCOF;
  double GLOCAL, GMACHC;
  double GWORK1, GWORK2, GWORK3, GWORK4, GWORK5, GWORK6;
  double GINCH, GMETRC;
  double GCYC73, GCYC74, GCYC75, GCYC76;
  double GCYOFF, GCYC81, GCYC82, GCYC83, GCYC84, GCYC85, GCYC86, GCYC87, GCYC88, GCYC89;
  double GABSOL, GINCRM, GSETPO;
  double GINVTM, GFPMIN, GFPREV;
  double GCSS, GRPM;
  double GRTINI, GRTRPL;
  double MSTOP, MOPSTP, MPGEND;
  double MSPCW, MSPCCW, MSPOFF;
  double MTLCHG;
  double MCLMST, MCLFLD, MCLOFF;
  double MCOOL4, MCOOL5, MCOOL6, MCOOL7;
  double MSUBEN, MSPORI, MSP21, MSP22, MREWND;
  double MGEAR1, MGEAR2;
  double MSUBCL, MSUBRT;
  double MBCLMP, MBUNCL, MCCLMP, MCUNCL;
};

// Tool table.
struct Tools {
  double TLSEQ[kToolRows + 1] = {};  // tool numbers in the order of use (1-based)
  // One row per tool entry (1-based): 1 tool number, 2-5 cutter dimensions,
  // 6-7 tool load values (7 the offset number), 8-13 X, Y, Z minimum and
  // maximum reached with the tool.
  double TOOLTB[kToolRows + 1][kToolCols + 1] = {};
  Mat34 TRMAT{};           // programmed TRACUT matrix
  Mat34 CMPMAT{};          // composite matrix of the table rotation
  Vec3 TOOLPT{};           // SET/TOOLPT point
  double SETOOL[3] = {};   // SETOOL values of a tool load (1-based)
};

}  // namespace zem
