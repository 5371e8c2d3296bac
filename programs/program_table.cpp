// The four postprocessors side by side: everything in which they differ.
// Each row starts from the base of its kind of machine and lists what the
// program does otherwise, so every difference from the base stands in the
// row. This is the only file that names a machine module's routines.

#include "core/kernel/bannertexts.h"
#include "core/kernel/defaultvalues.h"
#include "core/kernel/kernel.h"
#include "core/kernel/looprules.h"
#include "core/kernel/messagerules.h"
#include "core/kernel/program.h"
#include "core/kernel/readerrules.h"
#include "core/kernel/routines.h"
#include "core/motion/circlerules.h"
#include "core/motion/cyclerules.h"
#include "core/motion/motion.h"
#include "core/motion/setuprules.h"
#include "core/output/configrules.h"
#include "core/output/macrorules.h"
#include "core/output/outputrules.h"
#include "core/output/restartrules.h"
#include "core/output/set.h"
#include "core/output/setrules.h"
#include "core/words/wordrules.h"
#include "core/words/words.h"
#include "machines/headhead/headhead.h"
#include "machines/threeaxis/threeaxis.h"
#include "machines/turning/turning.h"

namespace zem {
namespace {

// A row as the table builds it: every group of columns a value of its own,
// which a base and a row change in place. The program table's rows
// (kPrograms) hold these groups by reference.
struct Row {
  ProgId id{};
  std::string_view name;
  BannerTexts texts;
  ReaderRules reader;
  LoopRules loop;
  MessageRules msg;
  ConfigRules cfg;
  MacroRules mac;
  OutputRules out;
  SetRules set;
  SetupRules setup;
  CircleRules circle;
  CycleRules cycle;
  RestartRules restart;
  WordRules words;
  DefaultValues defaults;
  Routines routines;
};

// A row: the base with the changes made to it.
template <class Changes>
constexpr Row from(Row base, Changes changes) {
  changes(base);
  return base;
}

// ---------------------------------------------------------------- bases
// A base holds what follows from a kind of machine: its axes and tool axis,
// the forms of the statements that name them, and the routines of its
// motion. A program's row adds its name and texts and whatever its own
// build does otherwise (field widths, message numbers, listing and output
// layout, the handling of records). A new program starts from the base of
// its kind; the three-axis and the lathe bases serve one program each
// today and are that starting point for the next of their kind.

// The table-table 5-axis mill, B and C rotary tables: every column at its
// default (the defaults are this machine's values), and the core's
// table-table start state, SET keywords and milling move in its slots.
constexpr Row kTableTableMill = from(Row{}, [](Row& p) {
  p.routines.PPINITX = PPINITX;
  p.routines.PPSETX = PPSETX;
  p.routines.GTMILL = GTMILL;
});

// The 3-axis mill: X, Y and Z (an A axis at most as a fourth position), no
// tool axis of its own, no rotary solution; the three-axis module's GOTO.
constexpr Row kThreeAxisMill = from(Row{}, [](Row& p) {
  p.loop.cutterSetsType = false;
  p.loop.motionAxis = MotionAxis::ResetToZ;
  p.loop.motionSetsMultax = false;
  p.loop.vectorFrame = VectorFrame::Tracut;
  p.loop.loadPreset = kLoadPresetXYZ;
  p.cfg.unitsAngtol = false;
  p.mac.tracutLines = TracutLines::ZeroAngles;
  p.set.gotoSwitches = true;
  p.setup.fromPresetA1 = false;
  p.setup.from4 = From4::Nparam;
  p.setup.clearp = ClearpForm::Plane;
  p.setup.limitAxes = LX | LY | LZ | LA;
  p.setup.limitListing = LimitListing::ThreeAfter;
  p.setup.origin = OriginForm::ThreeAxis;
  p.setup.pivotz = PivotzForm::OneScaled;
  p.setup.rotate = RotateForm::Reject;
  p.setup.mchtol = MchtolForm::AaxisOnly;
  p.restart.rotary = false;
  p.words.tool.presetSpindle = false;
  p.words.tool.setool = false;
  p.words.retract = RetractForm::ClearancePlane;
  p.routines.PPGOTO = threeaxis::PPGOTO;
});

// The 2-axis turning centre: X (a diameter) and Z, a turret, feeds per
// revolution, no tool axis; the turning module's motion and words.
constexpr Row kLathe = from(Row{}, [](Row& p) {
  p.loop.cutterSetsType = false;
  p.loop.motionAxis = MotionAxis::None;
  p.loop.motionSetsMultax = false;
  p.loop.loadPreset = kLoadPresetXZ;
  p.loop.toolChangeWord = ToolChangeWord::Turret;
  p.loop.implicitLoad = ImplicitLoad::TurretFace;
  p.cfg.unitsAngtol = false;
  p.cfg.regFeedLimits = true;
  p.mac.tracutLines = TracutLines::None;
  p.set.toolNumber = false;
  p.set.loadptFourth = false;
  p.set.cycleModal = false;
  p.set.modeFormats = kModeFormatsLathe;
  p.setup.fromPresetA1 = false;
  p.setup.from4 = From4::Never;
  p.setup.clearp = ClearpForm::Plane;
  p.setup.limitAxes = LX | LZ;
  p.setup.limitListing = LimitListing::TwoAfter;
  p.setup.origin = OriginForm::Lathe;
  p.circle.machinePlane = 3;
  p.cycle.expandArms = true;
  p.cycle.cancelExpanded = true;
  p.cycle.pointState = false;
  p.words.prgend4 = false;
  p.words.retract = RetractForm::ClearancePlane;
  p.routines.PPINITX = turning::PPINITX;
  p.routines.PPSETX = turning::PPSETX;
  p.routines.PPGOTO = turning::PPGOTO;
  p.routines.afterFROM = turning::afterFROM;
  p.routines.aheadOfFROM = turning::aheadOfFROM;
  p.routines.afterCUTTER = turning::noseOffsets;
  p.routines.PPCIRC = turning::PPCIRC;
  p.routines.PPSPIN = turning::PPSPIN;
  p.routines.PPFEDR = turning::PPFEDR;
  p.routines.PPPITC = turning::PPPITC;
  p.routines.PPGOHO = turning::PPGOHO;
  p.routines.PPLOAD = turning::PPTURR;
  p.routines.PPTURR = turning::PPTURR;
  p.routines.PPTHRE = turning::PPTHRE;
  p.routines.PPTAPR = turning::PPTAPR;
  p.routines.feedWords = turning::feedWords;
  p.routines.PPTLST = turning::PPTLST;
  p.routines.MAPPT = turning::MAPPT;
  p.routines.moveTime = turning::moveTime;
  p.routines.scaleLengths = turning::scaleLengths;
});

// ---------------------------------------------------------------- the rows
// The message columns are assigned as a whole: a message column the
// initialiser leaves out takes its default, not the base's value.

// clang-format off
constexpr Row kRows[] = {
  // Halvetor: 5-axis horizontal machining centre, B and C rotary tables.
  from(kTableTableMill, [](Row& p) {
    p.id = ProgId::Halvetor;
    p.name = "Halvetor";
    p.texts.title = " 5-axis Horizontal Machining Center - Machine Kinematic Ortolan";
    p.texts.prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 03-OCT-2018";
    p.texts.nameInBanner = true;
    p.msg = {.isnWidth = 9, .count = 47};
  }),
  // Drunmere: 5-axis vertical machining centre, C and B rotary heads, on
  // the table-table mill's columns. The head-head module brings its milling
  // move, start state, SET and MODE words, W axis and the B preference
  // after LIMITS.
  from(kTableTableMill, [](Row& p) {
    p.id = ProgId::Drunmere;
    p.name = "Drunmere";
    p.texts.title = " 5-axis Vertical Machining Center - Machine Kinematic Quessel";
    p.texts.prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 04-OCT-2018";
    p.texts.nameInBanner = true;
    p.msg = {.isnWidth = 9, .count = 47};
    p.out.roundBias = RoundBias::Fixed;
    p.out.keepTrailingBlank = true;
    p.set.cutcomChecked = true;
    p.circle.planeChecked = true;
    p.circle.helixAnyPlane = true;
    p.circle.planeAxesWritten = true;
    p.circle.traceAtOddDebug = true;
    p.circle.directionFromAxisSum = true;
    p.cycle.traceAtOddDebug = true;
    p.cycle.depthUnsigned = true;
    p.restart.nextTool = RN_T1;
    p.restart.wZero = true;
    p.words.cutcomToolNo = true;
    p.defaults.fedmin = 0.1;
    p.routines.PPINITX = headhead::PPINITX;
    p.routines.PPSETX = headhead::PPSETX;
    p.routines.PPMODEX = headhead::PPMODEX;
    p.routines.PPWORD = headhead::PPWORD;
    p.routines.GTMILL = headhead::GTMILL;
    p.routines.afterLIMITS = headhead::afterLIMITS;
    p.routines.beforeCIRC = headhead::beforeCIRC;
    p.routines.retractZ = headhead::retractZ;
    p.routines.scaleLengths = headhead::scaleLengths;
  }),
  // Tovrick: 3-axis vertical machining centre. The banner is the
  // preparation line alone and the run header names the machine
  // configuration.
  from(kThreeAxisMill, [](Row& p) {
    p.id = ProgId::Tovrick;
    p.name = "Tovrick";
    p.texts.prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 22-NOV-2014";
    p.texts.nameWidth = 6;
    p.texts.headerSource = TitleSource::CfgName;
    p.texts.headerTitle = " 3-Axis Vertical Machining Center - Zemlot Tovrick";
    p.reader.echoIsnWidth = 6;
    p.reader.readOpname = false;
    p.reader.textJoin = false;
    p.loop.pprintToDisply = true;
    p.loop.toolListKept = 72;
    p.loop.toolListScanned = 80;
    p.loop.macroListParams = false;
    p.loop.plabelQuoteFix = false;
    p.msg = {.isnWidth = 5, .count = 37};
    p.cfg.echo = CfgEcho::Never;
    p.cfg.regM0Codes = false;
    p.cfg.fileField = 12;
    p.mac.lines = 13;
    p.out.roundBias = RoundBias::Fixed;
    p.out.putncDecimals = 4;
    p.out.keepTrailingBlank = true;
    p.out.tildeOutOfModalPass = true;
    p.out.timeLinesF10 = true;
    p.out.editBlock = false;
    p.set.toolMaxCap = 0;
    p.set.originBase = OriginBase::Gmachc;
    p.set.pprintKey = false;
    p.set.cutcomZero = true;
    p.circle.timesLayout = false;
    p.circle.radiusLimit = false;
    p.circle.sweepTurns = false;
    p.circle.planeErrorLines = false;
    p.circle.offRadius = OffRadius::DropWithLines;
    p.circle.turns = CircleTurns::Turns;
    p.circle.modalGIJ = true;
    p.cycle.armFeedLimits = false;
    p.cycle.traceLines = false;
    p.cycle.macroCommentStop = false;
    p.cycle.returnWords = false;
    p.cycle.modalResetGIJ = true;
    p.cycle.threadTurnsWhole = true;
    p.cycle.positionFeed = PositionFeed::Fedmax;
    p.cycle.helix.thread = ThreadPath::Up;
    p.cycle.helix.passFit = PassFit::SmallerStep;
    p.cycle.helix.refusal = HelixRefusal::SkipPoint;
    p.cycle.helix.approachAsProgrammed = true;
    p.cycle.helix.descentFromLevel = true;
    p.cycle.helix.millAbove = "  (POSITION MILL TO CENTER AT CLEARANCE)";
    p.cycle.helix.millOut = "  (FEED MILL TO RADIAL DEPTH)";
    p.cycle.helix.millRetract = "(RETRACT MILL FROM HOLE)";
    p.cycle.helix.threadAbove = "  (POSITION THREAD MILL TO CENTER AT CLEARANCE)";
    p.cycle.helix.threadOut = "  (FEED THREAD MILL INT0 THREAD)";
    p.cycle.helix.threadRetract = "  (RETRACT THREAD MILL TO CLEAR Z)";
    p.words.toolRows = 32;
    p.words.tprintLen = 72;
    p.words.spindleLock = true;
    p.words.timeFixed = true;
    p.words.probeSavedFeed = true;
    p.words.startColon = false;
    p.words.startProgidQuote = false;
    p.words.pprint = PprintForm::Verbatim;
    p.words.tool.refuseSame = true;
    p.words.tool.textParens = true;
    p.words.maxFeedSetsRapid = false;
    p.words.dueFeedRepeated = false;
    p.defaults.glocal = 0;
    p.defaults.gmachc = 0;
    p.defaults.leadingZeros = false;
    p.defaults.nturns = 1;
  }),
  // Salquin: 2-axis horizontal turning centre, X (a diameter) and Z, a
  // turret, constant surface speed, per-revolution feed, threading, tail
  // stock. The banner is the preparation line alone; the run header names
  // the program.
  from(kLathe, [](Row& p) {
    p.id = ProgId::Salquin;
    p.name = "Salquin";
    p.texts.prepLine = "prepared for Quillmont, Inc by Varnic 64-bit 31-JAN-2013";
    p.texts.nameWidth = 6;
    p.texts.nameCut = true;
    p.texts.headerSource = TitleSource::BaseName;
    p.texts.headerTitle = " 2-Axis Horizontal Turning Center - Zemlot Salquin";
    p.texts.headerNotice = "Zemlot NC postprocessors are licensed to Quillmont, Inc; do not copy them.";
    p.texts.signature = "Zemlot  www.varnic-soft.example  (555) 010-4477";
    p.reader.echoIsnWidth = 6;
    p.loop.pprintToDisply = true;
    p.loop.macroListParams = false;
    p.loop.plabelQuoteFix = false;
    p.loop.plabelTrace = true;
    p.loop.fromSetsLast = true;
    p.msg = {.isnWidth = 5, .count = 38};
    p.cfg.echo = CfgEcho::Debug;
    p.cfg.regM0Codes = false;
    p.cfg.fileField = 12;
    p.cfg.mchtolFromActive = true;
    p.mac.lines = 13;
    p.mac.dquoteFirst = true;
    p.out.roundBias = RoundBias::NextDecimal;
    p.out.keepTrailingBlank = true;
    p.out.timeLinesF10 = true;
    p.out.editBlock = false;
    p.out.keepZero = true;
    p.out.commentMax = 120;
    p.set.toolMaxCap = 0;
    p.set.pprintKey = false;
    p.set.cutcomRegstr = false;
    p.circle.timesLayout = false;
    p.circle.radiusLimit = false;
    p.circle.sweepTurns = false;
    p.circle.offRadius = OffRadius::DropWithLines;
    p.cycle.boreCode = &GmCode::GCYC76;
    p.cycle.armFeedLimits = false;
    p.cycle.traceLines = false;
    p.words.toolRows = 32;
    p.words.timeFixed = true;
    p.words.pprint = PprintForm::Verbatim;
    p.words.opskipOffRestarts = true;
    p.defaults.leadingZeros = false;
  }),
};
// clang-format on

// The program table's row of a built row: its id and name, its groups by
// reference.
constexpr Program programRow(const Row& r) {
  return {r.id,  r.name,  r.texts,  r.reader, r.loop,    r.msg,   r.cfg,      r.mac,     r.out,
          r.set, r.setup, r.circle, r.cycle,  r.restart, r.words, r.defaults, r.routines};
}

}  // namespace

constexpr Program kPrograms[] = {programRow(kRows[0]), programRow(kRows[1]), programRow(kRows[2]),
                                 programRow(kRows[3])};
static_assert(std::size(kPrograms) == std::size(kRows), "every row is in the program table");

// One row per program, in ProgId order, each with its name.
constexpr bool rowsInProgramOrder() {
  for (std::size_t i = 0; i < std::size(kPrograms); ++i)
    if (static_cast<std::size_t>(kPrograms[i].id) != i || kPrograms[i].name.empty()) return false;
  return true;
}
static_assert(rowsInProgramOrder());

const int kProgramRows = static_cast<int>(std::size(kPrograms));

const Program& programOf(ProgId id) {
  for (const Program& p : kPrograms)
    if (p.id == id) return p;
  // Every entry names a program that is built.
  return kPrograms[0];
}

}  // namespace zem
