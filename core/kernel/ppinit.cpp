// Defaults of the shared records at the start of every run.

#include "core/kernel/defaultvalues.h"
#include "core/kernel/kernel.h"
#include "core/kernel/program.h"
#include "core/kernel/routines.h"
#include "core/kernel/run.h"
#include "core/kernel/state.h"
#include "core/motion/movewords.h"
#include "core/motion/vecmat.h"
#include "core/output/control.h"

namespace zem {

namespace {

// Single-precision constants, widened to double as the machine's arithmetic
// always had them.
constexpr double kOuttol = static_cast<double>(0.005f);
constexpr double kFeedpr = static_cast<double>(0.01f);

void initCodes(GmCode& g) {
  g = GmCode{};
  g.GRAPID = 0;  g.GLINR = 1;  g.GCIRCW = 2;  g.GCIRCC = 3;  g.GDWELL = 4;
  g.GPLNXY = 17; g.GPLNZX = 18; g.GPLNYZ = 19;
  g.GHOME = 28;
  g.GTHRED = 32;
  g.GCCOFF = 40; g.GCCLFT = 41; g.GCCRGT = 42;
  g.GTLCP = 43;  g.GTLCM = 44;  g.GTLCOF = 49;
  g.GLOCAL = 52; g.GMACHC = 53;
  g.GWORK1 = 54; g.GWORK2 = 55; g.GWORK3 = 56; g.GWORK4 = 57; g.GWORK5 = 58; g.GWORK6 = 59;
  g.GINCH = 70;  g.GMETRC = 71;
  g.GCYC73 = 73; g.GCYC74 = 74; g.GCYC75 = 75; g.GCYC76 = 76;
  g.GCYOFF = 80; g.GCYC81 = 81; g.GCYC82 = 82; g.GCYC83 = 83; g.GCYC84 = 84;
  g.GCYC85 = 85; g.GCYC86 = 86; g.GCYC87 = 87; g.GCYC88 = 88; g.GCYC89 = 89;
  g.GABSOL = 90; g.GINCRM = 91; g.GSETPO = 92;
  g.GINVTM = 93; g.GFPMIN = 94; g.GFPREV = 95;
  g.GCSS = 96;   g.GRPM = 97;
  g.GRTINI = 98; g.GRTRPL = 99;
  g.MSTOP = 0;   g.MOPSTP = 1;  g.MPGEND = 2;
  g.MSPCW = 3;   g.MSPCCW = 4;  g.MSPOFF = 5;
  g.MTLCHG = 6;
  g.MCLMST = 7;  g.MCLFLD = 8;  g.MCLOFF = 9;
  g.MCOOL4 = 0;  g.MCOOL5 = 0;  g.MCOOL6 = 0;  g.MCOOL7 = 0;  // not defined until configured
  g.MSUBEN = 17; g.MSPORI = 19; g.MSP21 = 21;  g.MSP22 = 22;  g.MREWND = 30;
  g.MGEAR1 = 41; g.MGEAR2 = 42;
  g.MSUBCL = 98; g.MSUBRT = 99;
  g.MBCLMP = 0;  g.MBUNCL = 0;  g.MCCLMP = 0;  g.MCUNCL = 0;  // no clamp codes until configured
}

}  // namespace

void PPINIT(Run& r) {
  const DefaultValues& d = r.prog->defaults;
  initCodes(r.gm);
  r.gm.GLOCAL = d.glocal;
  r.gm.GMACHC = d.gmachc;

  r.ctl.NBYTES = 0;
  r.ctl.NERR = 0;
  r.ctl.NWARN = 0;
  r.ctl.NCUTR = 0;
  r.is.NTLDAT = 0;

  RState& s = r.rs;
  s.SEQNO = 1;     /* SEQNO */
  s.SEQINC = 1;    /* SEQINC */
  s.SEQMAX = 9999; /* SEQMAX */
  r.is.MCHTOL = 4;
  r.is.ANGTOL = 0;
  r.is.FEDTOL = 0;
  s.INTOL = 0;
  s.OUTTOL = kOuttol;
  s.LINTOL = 0;

  r.ch.MACTYP.set("MILL");
  r.ch.MCTYPE.set("MILL");
  r.ch.MCTYPL.set("MILL");
  r.ch.UNITOT.set("IN");
  r.ch.UNITIN.clear();
  r.is.LSTMOD = 2;
  s.FIXCOD = r.gm.GWORK1;
  r.ch.VRXEXT.set(kDefaultNcExt);
  r.ch.COMOPN.set("(");
  r.ch.COMCLS.set(")");

  r.rot.AMIN = -720; r.rot.AMAX = 720;
  s.XMIN = -10; s.XMAX = 10;
  s.YMIN = -20; s.YMAX = 20;
  s.ZMIN = -30; s.ZMAX = 30;
  s.TLSET = 1;
  s.TLMAX = 18;
  s.SPDMAX = 20000;
  s.SPDMIN = 10;
  s.FEDMAX = 1000;
  s.FEDMIN = d.fedmin;
  s.NTURNS = d.nturns;
  s.FEDSCL = 1;
  s.CLIPZ = 98;
  s.UNITFC = 1;
  r.loop.partHeld = 0;
  r.loop.heldMetric = false;
  r.loop.moved = false;
  r.loop.minFeedGiven = false;

  Geom& g = r.geo;
  g.LOADPT = {0, 0, 10, 0};

  for (int row = 1; row <= 32 && row <= kToolRows; ++row)
    for (int col = 1; col <= 10; ++col) r.tl.TOOLTB[row][col] = 0;

  g.CLAST = {0, 0, 0, 0, 0, 1};
  g.FROMPT = {0, 0, 0, 0, 0, 1};
  // A motion statement without a tool axis, before any axis was given,
  // cuts along Z: a zero axis would leave a circle's direction to chance.
  g.TLAXIS = {0, 0, 1};
  r.op.NCOUTV = {0, 0, 0, 0, 0, 1};
  r.op.NCOUTA = {};
  controlReset(r);
  r.op.spindleOffWarned = false;
  nothingPending(r);
  g.TRANS = {};
  g.ORIGIN = {};
  r.tl.TRMAT = kIdentity34;
  // Until the first GOTO turns the tables, circle points and the INDIRV
  // vector go through the table rotation unchanged.
  r.tl.CMPMAT = kIdentity34;
  s.COOLST = r.gm.MCLOFF;

  s.SPDRPM = 1000;
  s.SPDSMM = 0;
  s.FEED = 5;
  s.FEEDPR = kFeedpr;

  // Switches: every one not named here starts false.
  Flags& f = r.fl;
  f = Flags{};
  f.LMIXED = true;
  f.LSEQNO = true;
  f.LBLANK = true;
  f.LLZERO = d.leadingZeros;
  f.LNOSPW = true;
  f.LCINCR = true;
  f.LCYDIN = true;
  f.LCYMOD = true;
  f.LTPRNT = true;
  f.LSQCOM = true;
  f.LHOME = true;
  f.LORGRP = true;
  f.LFMODE = true;
  f.LFEDON = true;
  f.LROTCW = true;
}

void startState(Run& r) {
  PPINIT(r);
  if (r.prog->routines.PPINITX) r.prog->routines.PPINITX(r);
}

void PPINITX(Run& r) {
  RotSta& t = r.rot;
  t = RotSta{};
  t.LCLAUT = true;
  t.BMIN = -360; t.BMAX = 360;
  t.CMIN = -360; t.CMAX = 360;
  t.MAXDPM = 360;
  t.MAXIT = 9999;
  t.ROTPR1 = 1.0; t.ROTPR2 = 1.0;
  t.BDIRS = -1.0; t.CDIRS = -1.0;
}

}  // namespace zem
