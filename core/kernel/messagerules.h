// Message columns of the program table, read by the message writer. The
// number and text of each message per program are columns of the message
// table (core/kernel/errmsg.cpp).
#pragma once

namespace zem {

struct MessageRules {
  int isnWidth = 9;  // ISN field of warning and error lines
  int count = 47;    // numbers of the program's own table (1..count)
};

}  // namespace zem
