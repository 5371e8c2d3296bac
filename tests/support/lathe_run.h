// Test fixture of the turning module: a Salquin run with an ISO lathe's
// register table (as the shipped configuration lays it out), the start
// position taken, block numbers off, whole numbers written with their point.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/kernel/kernel.h"
#include "machines/turning/state.h"
#include "tests/support/word_run.h"

namespace zem::test {

struct LatheRun : WordRun {
  LatheRun() : WordRun(kLatheRegs, ProgId::Salquin) {
    r.fl.LSEQNO = false;
    r.fl.LDECPT = true;
    r.fl.LFROM = true;
  }
  // A statement through the main loop's dispatch.
  void line(std::string_view text) {
    statement(text);
    DISPAT(r);
  }
  turning::LatheState& lt() { return r.machine<turning::LatheState>(); }
  // The NC lines written so far (the file stays open).
  std::vector<std::string> ncSoFar() {
    r.f.nc.flush();
    return lines(readFile(dir / "t.VRX"));
  }
};

}  // namespace zem::test
