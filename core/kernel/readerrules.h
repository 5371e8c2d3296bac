// Statement-reader columns of the program table, read by the reader (APTRX)
// alone.
#pragma once

namespace zem {

struct ReaderRules {
  int echoIsnWidth = 9;     // ISN field of the listing echo line
  bool readOpname = true;   // a "$$ OPERATION NAME :" comment names the operation
  bool textJoin = true;     // a text statement with "$" in column 72 takes in the next line
};

}  // namespace zem
