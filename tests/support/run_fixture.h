// A test fixture on one program's row with its NC program file open; the
// fixtures of a machine module derive from it and lay out their registers
// and macros in SetUp.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_run.h"

namespace zem::test {

template <ProgId Id>
class RunFixture : public ::testing::Test {
 protected:
  RunFixture() { t.openNc(); }

  TestRun t{Id};
  zem::Run& r = t.r;

  // Closes the NC program and returns its lines.
  std::vector<std::string> nc() { return t.nc(); }
};

}  // namespace zem::test
