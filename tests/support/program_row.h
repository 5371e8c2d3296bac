// A program's row with one group of its columns replaced, for a test that
// runs the core under another value of a column: the test keeps its own copy
// of the group (which must outlive the row) and changes it; the row's other
// groups stay the program's.
#pragma once

#include <type_traits>

#include "core/kernel/program.h"

namespace zem::test {

// `group` where the row's group is of its type, else the row's own.
template <class Own, class Group>
const Own& pick(const Own& own, const Group& group) {
  if constexpr (std::is_same_v<Own, Group>)
    return group;
  else
    return own;
}

// `row` with the group of columns of `group`'s type replaced by `group`.
template <class Group>
Program withGroup(const Program& row, const Group& group) {
  return {row.id,
          row.name,
          pick(row.texts, group),
          pick(row.reader, group),
          pick(row.loop, group),
          pick(row.msg, group),
          pick(row.cfg, group),
          pick(row.mac, group),
          pick(row.out, group),
          pick(row.set, group),
          pick(row.setup, group),
          pick(row.circle, group),
          pick(row.cycle, group),
          pick(row.restart, group),
          pick(row.words, group),
          pick(row.defaults, group),
          pick(row.routines, group)};
}

}  // namespace zem::test
