// The four postprocessors side by side: everything in which they differ.

#include "core/kernel/errmsg.h"
#include "core/kernel/program.h"

namespace zem {

// clang-format off
const Program kPrograms[] = {
  // Halvetor: 5-axis horizontal machining centre, B and C rotary tables.
  {
    /* id */           ProgId::Halvetor,
    /* name */         "Halvetor",
    /* title */        " 5-axis Horizontal Machining Center - Machine Kinematic Ortolan",
    /* prepLine */     "prepared for Quillmont, Inc by Varnic 64-bit 03-OCT-2018",
    /* nameWidth */    12,
    /* nameInBanner */ true,
    /* echoIsnWidth */ 9,
    /* msgIsnWidth */  9,
    /* nMessages */    47,
    /* msgOverrides */ nullptr, 0,
    /* msgUnits, msgRegLow, msgRegHigh */ 45, 46, 47,
    /* macroLines */   31,
    /* cfgListLines */ true,
    /* cfgPivotz */    true,
    /* cfgMode */      false,
    /* regRotary3 */   true,
    /* regM0Codes */   true,
    /* unitsAngtol */  true,
    /* toolRows */     500,
    /* fedmin */       1.0,
    /* tprintLen */    120,
    /* spindleLock */  false,
    /* prgend4 */      true,
    /* footerFixed */  false,
    /* fiveAxis */     true,
    /* roundBias */    RoundBias::None,
    /* putncDecimals */ 6,
    /* keepTrailingBlank */ false,
    /* tildeOutOfModalPass */ false,
    /* timeLinesF10 */ false,
    /* editBlock */    true,
    /* macroReset */   true,
    /* chainOmit */    0,
    /* PPWORD */       nullptr,
    /* PPSETX */       nullptr,
    /* PPMODEX */      nullptr,
    /* setCirxym */    true,
    /* setCutcomChecked */ false,
  },
};
// clang-format on

}  // namespace zem
