// The run header: the banner lines framed in the listing and on the
// console, and the signature comment that SET/FNAME,ON puts at the head of
// the NC program, numbered or as a whole 80-character line.
#include <gtest/gtest.h>

#include "core/kernel/kernel.h"
#include "tests/support/registers.h"
#include "tests/support/test_run.h"

namespace zem {
namespace {

using Lines = std::vector<std::string>;
using test::pad;

struct Header : test::TestRun {
  Header() {
    test::defineRegister(r, {RN_N1, "N", 410, false, 0, 9999});
    test::defineRegister(r, {RN_G1, "G", 210, true, 0, 99});
    r.reg.preset(RN_N1, 7);
    r.ch.BANNR1.set("Halvetor     5-axis");
    r.ch.BANNR2.set("prepared");
    r.f.nc.open(dir / "t.VRX");
  }
  Lines nc() {
    r.f.nc.close();
    return test::lines(test::readFile(dir / "t.VRX"));
  }
};

const std::string kFrame(74, '-');
const std::string kSigned = "(ZEMLOT POSTPROCESSOR WWW.VARNIC.EXAMPLE 5550100)";

TEST(Pphedr, BannersWithoutSignature) {
  Header t;
  PPHEDR(t.r);
  EXPECT_EQ(t.nc(), Lines{});
  EXPECT_EQ(t.r.reg.value(RN_N1), 7.0);  // N1 left alone
  EXPECT_EQ(t.listing(), (Lines{kFrame, pad("Halvetor     5-axis", 80), pad("prepared", 80), kFrame}));
  EXPECT_EQ(test::lines(t.con.out), (Lines{pad("Halvetor     5-axis", 80), pad("prepared", 80)}));
}

TEST(Pphedr, SignatureNumberedOne) {
  Header t;
  t.r.fl.LFNAME = true;
  t.r.fl.LSQCOM = true;
  t.r.fl.LSEQNO = true;
  t.r.fl.LBLANK = true;
  PPHEDR(t.r);
  // The text line drops the trailing blanks of the closing delimiter.
  EXPECT_EQ(t.nc(), Lines{"N1 " + kSigned});
  EXPECT_EQ(t.r.reg.value(RN_N1), 1.0 + t.r.rs.SEQINC);
}

TEST(Pphedr, SignatureAsAWholeLine) {
  Header t;
  t.r.fl.LFNAME = true;
  t.r.fl.LSQCOM = false;
  t.r.fl.LSEQNO = true;
  PPHEDR(t.r);
  EXPECT_EQ(t.nc(), Lines{pad(kSigned + "     ", 80)});
  EXPECT_EQ(t.r.reg.value(RN_N1), 1.0);  // the next block is number 1
}

TEST(Pphedr, SignatureWithOtherDelimiters) {
  Header t;
  t.r.fl.LFNAME = true;
  t.r.fl.LSQCOM = false;
  t.r.ch.COMOPN.set("; X");  // up to its first blank
  t.r.ch.COMCLS.set("*END*");
  PPHEDR(t.r);
  EXPECT_EQ(t.nc(), Lines{pad(";ZEMLOT POSTPROCESSOR WWW.VARNIC.EXAMPLE 5550100*END* ", 80)});
}

}  // namespace
}  // namespace zem
