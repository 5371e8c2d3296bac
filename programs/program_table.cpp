// The four postprocessors side by side: everything in which they differ.
// A column a row leaves out keeps its group's default, the core's value.
// This is the only file that names a machine module's routines.

#include "core/kernel/errmsg.h"
#include "core/kernel/kernel.h"
#include "core/kernel/program.h"
#include "core/motion/motion.h"
#include "core/output/set.h"
#include "core/words/words.h"
#include "machines/headhead/headhead.h"
#include "machines/threeaxis/threeaxis.h"
#include "machines/turning/turning.h"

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
    .msg = {.isnWidth = 9, .count = 47},
    .cfg = {.echo = CfgEcho::Always, .regM0Codes = true, .unitsAngtol = true, .fileField = 16},
    .mac = {.lines = 31},
    .out = {.roundBias = RoundBias::None, .putncDecimals = 6, .keepTrailingBlank = false,
            .tildeOutOfModalPass = false, .timeLinesF10 = false, .editBlock = true},
    .set = {.cutcomChecked = false},
    .words = {.toolRows = 500, .tprintLen = 120, .spindleLock = false, .prgend4 = true,
              .timeFixed = false, .cutcomToolNo = false, .probeSavedFeed = false},
    .defaults = {.fedmin = 1.0},
    .routines = {
      .PPINITX = PPINITX,
      .PPSETX = PPSETX,
      .GTMILL = GTMILL,
    },
  },
  // Drunmere: 5-axis vertical machining centre, C and B rotary heads. The
  // head-head module brings its milling move, start state, SET and MODE
  // words, W axis and the B preference after LIMITS.
  {
    .id = ProgId::Drunmere,
    .name = "Drunmere",
    .texts = {
      .title = " 5-axis Vertical Machining Center - Machine Kinematic Quessel",
      .prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 04-OCT-2018",
      .nameWidth = 12,
      .nameInBanner = true,
    },
    .reader = {.echoIsnWidth = 9},
    .msg = {.isnWidth = 9, .count = 47},
    .cfg = {.echo = CfgEcho::Always, .regM0Codes = true, .unitsAngtol = true, .fileField = 16},
    .mac = {.lines = 31},
    .out = {.roundBias = RoundBias::Fixed, .putncDecimals = 6, .keepTrailingBlank = true,
            .tildeOutOfModalPass = false, .timeLinesF10 = false, .editBlock = true},
    .set = {.cutcomChecked = true},
    .circle = {.planeChecked = true, .helixAnyPlane = true, .planeAxesWritten = true, .traceAtOddDebug = true,
               .directionFromAxisSum = true},
    .cycle = {.traceAtOddDebug = true, .depthUnsigned = true},
    .restart = {.nextTool = RN_T1, .wZero = true},
    .words = {.toolRows = 500, .tprintLen = 120, .spindleLock = false, .prgend4 = true,
              .timeFixed = false, .cutcomToolNo = true, .probeSavedFeed = false},
    .defaults = {.fedmin = 0.1},
    .routines = {
      .PPINITX = headhead::PPINITX,
      .PPSETX = headhead::PPSETX,
      .PPMODEX = headhead::PPMODEX,
      .PPWORD = headhead::PPWORD,
      .GTMILL = headhead::GTMILL,
      .afterLIMITS = headhead::afterLIMITS,
      .beforeCIRC = headhead::beforeCIRC,
    },
  },
  // Tovrick: 3-axis vertical machining centre. No rotary solution; the
  // banner is the preparation line alone and the run header names the
  // machine configuration.
  {
    .id = ProgId::Tovrick,
    .name = "Tovrick",
    .texts = {
      .title = "",
      .prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 22-NOV-2014",
      .nameWidth = 6,
      .nameInBanner = false,
      .headerSource = TitleSource::CfgName,
      .headerTitle = " 3-Axis Vertical Machining Center - Zemlot Tovrick",
    },
    .reader = {.echoIsnWidth = 6, .readOpname = false, .textJoin = false},
    .loop = {.pprintToDisply = true, .cutterSetsType = false, .motionAxis = MotionAxis::ResetToZ,
             .motionSetsMultax = false, .vectorFrame = VectorFrame::Tracut, .loadPreset = kLoadPresetXYZ,
             .toolListKept = 72, .toolListScanned = 80, .macroListParams = false, .plabelQuoteFix = false},
    .msg = {.isnWidth = 5, .count = 37},
    .cfg = {.echo = CfgEcho::Never, .regM0Codes = false, .unitsAngtol = false, .fileField = 12},
    .mac = {.lines = 13, .tracutLines = TracutLines::ZeroAngles},
    .out = {.roundBias = RoundBias::Fixed, .putncDecimals = 4, .keepTrailingBlank = true,
            .tildeOutOfModalPass = true, .timeLinesF10 = true, .editBlock = false},
    .set = {.cutcomChecked = false, .toolMaxCap = 0, .originBase = OriginBase::Gmachc, .pprintKey = false,
            .cutcomZero = true, .gotoSwitches = true},
    .setup = {.fromPresetA1 = false, .from4 = From4::Nparam, .clearp = ClearpForm::Plane,
              .limitAxes = LX | LY | LZ | LA, .limitListing = LimitListing::ThreeAfter,
              .origin = OriginForm::ThreeAxis, .pivotz = PivotzForm::OneScaled, .rotate = RotateForm::Reject,
              .mchtol = MchtolForm::AaxisOnly},
    .circle = {.timesLayout = false, .radiusLimit = false, .sweepTurns = false, .planeErrorLines = false,
               .offRadius = OffRadius::DropWithLines, .turns = CircleTurns::Turns,
               .modalGIJ = true},
    .cycle = {.armFeedLimits = false, .traceLines = false, .macroCommentStop = false, .returnWords = false,
              .modalResetGIJ = true, .threadTurnsWhole = true, .positionFeed = PositionFeed::Fedmax},
    .restart = {.rotary = false},
    .words = {.toolRows = 32, .tprintLen = 72, .spindleLock = true, .prgend4 = true,
              .timeFixed = true, .cutcomToolNo = false, .probeSavedFeed = true, .startColon = false,
              .startProgidQuote = false, .pprint = PprintForm::Verbatim,
              .tool = {.refuseSame = true, .presetSpindle = false, .setool = false, .textParens = true},
              .maxFeedSetsRapid = false, .dueFeedRepeated = false, .retract = RetractForm::ClearancePlane},
    .defaults = {.fedmin = 1.0, .glocal = 0, .gmachc = 0, .leadingZeros = false, .nturns = 1},
    .routines = {
      .PPGOTO = threeaxis::PPGOTO,
      .HELIX = threeaxis::HELIX,
    },
  },
  // Salquin: 2-axis horizontal turning centre, X (a diameter) and Z, a
  // turret, constant surface speed, per-revolution feed, threading, tail
  // stock. The banner is the preparation line alone; the run header names
  // the program.
  {
    .id = ProgId::Salquin,
    .name = "Salquin",
    .texts = {
      .title = "",
      .prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 31-JAN-2013",
      .nameWidth = 6,
      .nameInBanner = false,
      .nameCut = true,
      .headerSource = TitleSource::BaseName,
      .headerTitle = " 2-Axis Horizontal Turning Center - Zemlot Salquin",
      .headerNotice = "Zemlot NC postprocessors are licensed to Quillmont, Inc; do not copy them.",
      .signature = "Zemlot  www.varnic-soft.example  (555) 010-4477",
    },
    .reader = {.echoIsnWidth = 6, .readOpname = true, .textJoin = true},
    .loop = {.pprintToDisply = true, .cutterSetsType = false, .motionAxis = MotionAxis::None,
             .motionSetsMultax = false, .vectorFrame = VectorFrame::TableRotation, .loadPreset = kLoadPresetXZ,
             .toolListKept = 120, .toolListScanned = 120, .macroListParams = false, .plabelQuoteFix = false,
             .plabelTrace = true, .toolChangeWord = ToolChangeWord::Turret, .implicitLoad = ImplicitLoad::TurretFace,
             .fromSetsLast = true},
    .msg = {.isnWidth = 5, .count = 38},
    .cfg = {.echo = CfgEcho::Debug, .regM0Codes = false, .unitsAngtol = false, .fileField = 12,
            .regFeedLimits = true, .mchtolFromActive = true},
    .mac = {.lines = 13, .tracutLines = TracutLines::None, .dquoteFirst = true},
    .out = {.roundBias = RoundBias::NextDecimal, .putncDecimals = 6, .keepTrailingBlank = true,
            .tildeOutOfModalPass = false, .timeLinesF10 = true, .editBlock = false, .keepZero = true,
            .commentMax = 120},
    .set = {.cutcomChecked = false, .toolMaxCap = 0, .originBase = OriginBase::Const53, .pprintKey = false,
            .cutcomZero = false, .gotoSwitches = false, .toolNumber = false, .loadptFourth = false,
            .cycleModal = false, .cutcomRegstr = false, .modeFormats = kModeFormatsLathe},
    .setup = {.fromPresetA1 = false, .from4 = From4::Never, .clearp = ClearpForm::Plane, .limitAxes = LX | LZ,
              .limitListing = LimitListing::TwoAfter, .origin = OriginForm::Lathe},
    .circle = {.timesLayout = false, .radiusLimit = false, .sweepTurns = false,
               .offRadius = OffRadius::DropWithLines, .machinePlane = 3},
    .cycle = {.boreCode = &GmCode::GCYC76, .expandArms = true, .cancelExpanded = true,
              .pointState = false,
              .armFeedLimits = false, .traceLines = false},
    .words = {.toolRows = 32, .tprintLen = 120, .spindleLock = false, .prgend4 = false,
              .timeFixed = true, .cutcomToolNo = false, .probeSavedFeed = false, .startColon = true,
              .startProgidQuote = true, .pprint = PprintForm::Verbatim, .retract = RetractForm::ClearancePlane,
              .opskipOffRestarts = true},
    .defaults = {.fedmin = 1.0, .glocal = 52, .gmachc = 53, .leadingZeros = false},
    .routines = {
      .PPINITX = turning::PPINITX,
      .PPSETX = turning::PPSETX,
      .PPGOTO = turning::PPGOTO,
      .afterFROM = turning::afterFROM,
      .aheadOfFROM = turning::aheadOfFROM,
      .afterCUTTER = turning::noseOffsets,
      .PPCIRC = turning::PPCIRC,
      .PPSPIN = turning::PPSPIN,
      .PPFEDR = turning::PPFEDR,
      .PPPITC = turning::PPPITC,
      .PPGOHO = turning::PPGOHO,
      .PPLOAD = turning::PPTURR,
      .PPTURR = turning::PPTURR,
      .PPTHRE = turning::PPTHRE,
      .PPTAPR = turning::PPTAPR,
      .PPTLST = turning::PPTLST,
      .MAPPT = turning::MAPPT,
      .moveTime = turning::moveTime,
    },
  },
};
// clang-format on

const int kProgramRows = static_cast<int>(std::size(kPrograms));

const Program& programOf(ProgId id) {
  for (const Program& p : kPrograms)
    if (p.id == id) return p;
  // Every entry names a program that is built.
  return kPrograms[0];
}

}  // namespace zem
