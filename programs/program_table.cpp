// The four postprocessors side by side: everything in which they differ.
// A column a row leaves out keeps its group's default, the core's value.
// This is the only file that names a machine module's routines.

#include "core/kernel/kernel.h"
#include "core/kernel/program.h"
#include "core/motion/motion.h"
#include "core/output/set.h"

namespace zem {

// clang-format off
const Program kPrograms[] = {
  // Halvetor: 5-axis horizontal machining centre, B and C rotary tables.
  // The table-table machine's start state, SET keywords and milling move
  // are core routines; the row names them.
  {
    .id = ProgId::Halvetor,
    .name = "Halvetor",
    .texts = {
      .title = " 5-axis Horizontal Machining Center - Machine Kinematic Ortolan",
      .prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 03-OCT-2018",
      .nameWidth = 12,
      .nameInBanner = true,
    },
    .reader = {.echoIsnWidth = 9},
    .msg = {.isnWidth = 9, .count = 47, .overrides = nullptr, .nOverrides = 0,
            .units = 45, .regLow = 46, .regHigh = 47},
    .cfg = {.listLines = true, .regM0Codes = true, .unitsAngtol = true},
    .mac = {.lines = 31},
    .out = {.roundBias = RoundBias::None, .putncDecimals = 6, .keepTrailingBlank = false,
            .tildeOutOfModalPass = false, .timeLinesF10 = false, .editBlock = true},
    .set = {.cutcomChecked = false},
    .words = {.toolRows = 500, .tprintLen = 120, .spindleLock = false, .prgend4 = true,
              .footerFixed = false, .cutcomToolNo = false, .probeSavedFeed = false},
    .defaults = {.fedmin = 1.0},
    .routines = {
      .PPINITX = PPINITX,
      .PPSETX = PPSETX,
      .GTMILL = GTMILL,
    },
  },
};
// clang-format on

const int kProgramRows = static_cast<int>(std::size(kPrograms));

// Rows stand in ProgId order.
static_assert(std::size(kPrograms) >= 1);

}  // namespace zem
