// Test fixture of the turning module: a Salquin run with an ISO lathe's
// register table (as the shipped configuration lays it out), the start
// position taken, block numbers off, whole numbers written with their point.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/words/testutil.h"
#include "machines/turning/state.h"

namespace zem::test {

inline const std::vector<RegDef> kLatheRegs = {
    {RN_N1, "N", 120, false, 0, 9999},  {RN_G1, "G", 220, true, 0, 99},    {RN_G8, "G", 220, false, 0, 99},
    {RN_G9, "G", 220, false, 0, 99},    {RN_G10, "G", 220, true, 0, 99},   {RN_G3, "G", 220, true, 0, 99},
    {RN_G5, "G", 220, true, 0, 99},     {RN_G4, "G", 220, true, 0, 99},    {RN_X1, "X", 414, true, -99, 99},
    {RN_Z1, "Z", 414, true, -99, 99},   {RN_U1, "U", 414, false, -99, 99}, {RN_W1, "W", 414, false, -99, 99},
    {RN_Z2, "Z", 414, false, -99, 99},  {RN_R1, "R", 414, false, -99, 99}, {RN_I1, "I", 414, false, -99, 99},
    {RN_K1, "K", 414, false, -99, 99},  {RN_Q1, "Q", 414, false, 0, 99},   {RN_P1, "P", 313, false, 0, 999},
    {RN_F1, "F", 412, true, 0, 9999},   {RN_F2, "F", 216, true, 0, 99},    {RN_S1, "S", 120, true, 0, 99999},
    {RN_T1, "T", 420, false, 0, 9999},  {RN_M3, "M", 220, false, 0, 99},   {RN_M1, "M", 220, false, 0, 99},
    {RN_M2, "M", 220, false, 0, 99},    {RN_M0, "M", 220, false, 0, 999},
};

struct LatheRun : WordRun {
  LatheRun() : WordRun(kLatheRegs, ProgId::Salquin) {
    r.fl.LSEQNO = false;
    r.fl.LDECPT = true;
    r.fl.LFROM = true;
  }
  turning::LatheState& lt() { return r.machine<turning::LatheState>(); }
  // The NC lines written so far (the file stays open).
  std::vector<std::string> ncSoFar() {
    r.f.nc.flush();
    return lines(readFile(dir / "t.VRX"));
  }
};

}  // namespace zem::test
