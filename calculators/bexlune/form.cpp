/*
 * Builds the calculator window from constant tables and runs its four buttons. The constructor
 * creates the controls, lays them out and connects each button to a free function that takes the
 * form. The two compute handlers follow one path: test for empty boxes, read the texts as numbers,
 * call the arithmetic, then write the results. Each stage can end the click with its own message,
 * and the result boxes change only when the last one succeeds. No numbers are kept between clicks;
 * what the boxes hold is the only state.
 */
#include "bexlune/form.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <array>

#include "bexlune/feed.h"

namespace zem::bexlune {

namespace {

// The window title names the tool, then, after a run of blanks, its maker.
constexpr char kTitle[] = "Inverse Time Feed          Zemlot";

// ---------------------------------------------------------------- controls

struct LabelRow {
  // A pointer to member lets the table be constant although no window exists yet; the constructor
  // applies it to its own object to store the new label.
  QLabel* Form1::*label;
  const char* name;
  const char* caption;
  const char* tip;  // nullptr: none
};
// Every label but the title (Label12), which has a font of its own.
constexpr std::array<LabelRow, 11> kLabels = {{
    {&Form1::Label8, "Label8", "X-Axis \"", nullptr},
    {&Form1::Label9, "Label9", "Y-Axis \"", nullptr},
    {&Form1::Label10, "Label10", "Z-Axis \"", nullptr},
    {&Form1::Label11, "Label11", "Rotary (Deg)", nullptr},
    {&Form1::Label1, "Label1", "Previous Position", "Previous (last) cutter position"},
    {&Form1::Label2, "Label2", "Current Position", "Current cutter position (to apply feed)"},
    {&Form1::Label3, "Label3", "Delta \"", "Delta = Current - Previous"},
    {&Form1::Label5, "Label5", "Distance \"",
     "Distance = Square Root of the Sum of the squares of each delta "},
    {&Form1::Label6, "Label6", "Time", "Time = Distance / Rate"},
    {&Form1::Label4, "Label4", "UPM Feed", "Rate = Distance X FRN"},
    {&Form1::Label7, "Label7", "1/T FRN", "FRN = Rate / Distance"},
}};

struct BoxRow {
  QLineEdit* Form1::*box;
  const char* name;
  const char* text;  // opening text
  bool readOnly;
  const char* tip;
};
// The opening values already make a computable move: the three deltas are 1, so the distance is
// 1.7321, and at feed 12 the time is 0.1443 minutes and the FRN 6.9282. IVT opens empty, so the
// reverse button asks for it first.
constexpr std::array<BoxRow, 16> kBoxes = {{
    {&Form1::LX, "LX", "0", false, "Previous X-axis position"},
    {&Form1::LY, "LY", "0", false, "Previous Y-axis position"},
    {&Form1::LZ, "LZ", "0", false, "Previous Z-axis position"},
    {&Form1::LR, "LR", "0", false, "Previous Rotary Axis"},
    {&Form1::CX, "CX", "1", false, "Current X-axis position"},
    {&Form1::CY, "CY", "1", false, "Current Y-axis position"},
    {&Form1::CZ, "CZ", "1", false, "Current Z-axis position"},
    {&Form1::CR, "CR", "0", false, "Current Rotary Axis"},
    {&Form1::DX, "DX", "", true, "X-axis difference"},
    {&Form1::DY, "DY", "", true, "Y-axis difference"},
    {&Form1::DZ, "DZ", "", true, "Z-axis difference"},
    {&Form1::DR, "DR", "", false, "Rotary Axis Difference"},
    {&Form1::Dist, "Dist", "", true, "Cut distance in units"},
    {&Form1::Time, "Time", "", true, "Time for cut"},
    {&Form1::FR, "FR", "12", false, "Input/Output feed rate"},
    {&Form1::IVT, "IVT", "", false, "Input/Output feed rate number"},
}};

// ---------------------------------------------------------------- checks

// A box the button needs, and the message when it is empty.
struct Needed {
  // The rotary boxes have no such entry. An empty one is caught later, as not a number, and only
  // by the button that reads it.
  QLineEdit* Form1::*box;
  const char* text;
};
// Both compute buttons test the two positions first, in this order.
constexpr std::array<Needed, 6> kPositionsNeeded = {{
    {&Form1::LX, "Please enter value for Previous X-axis."},
    {&Form1::LY, "Please enter value for Previous Y-axis."},
    {&Form1::LZ, "Please enter value for Previous Z-axis."},
    {&Form1::CX, "Please enter value for Current X-axis."},
    {&Form1::CY, "Please enter value for Current Y-axis."},
    {&Form1::CZ, "Please enter value for Current Z-axis."},
}};
constexpr Needed kFeedNeeded = {&Form1::FR, "Please enter value for UPM Feed."};
constexpr Needed kFrnNeeded = {&Form1::IVT, "Please enter value for 1/T FRN."};

// Only a box whose text is exactly empty counts as empty (a blank does not).
// The first empty box is reported and the button's work ends.
bool anyEmpty(Form1& f, const Needed& last) {
  // Returns true once it has shown a message. A box holding just a blank passes here and is
  // stopped later by Reader, because readNumber trims blanks and then finds no digits.
  auto report = [&f](const Needed& n) {
    if (!(f.*n.box)->text().isEmpty()) return false;
    shop::message(&f, QStringLiteral("Value missing"), QString::fromUtf8(n.text));
    return true;
  };
  for (const Needed& n : kPositionsNeeded)
    if (report(n)) return true;
  return report(last);
}

// Messages for what the arithmetic cannot do, in the order of Fault.
constexpr std::array<const char*, 4> kFaultText = {
    "",
    "UPM Feed must not be 0.",
    "The move has no length: Distance is 0.",
    "1/T FRN must not be 0.",
};
// The texts are indexed by the value of Fault, so a value inserted before zeroFrn stops the build
// until its text is added. A value appended after zeroFrn needs this test changed too, and a mere
// swap of two values is not detected.
static_assert(kFaultText.size() == static_cast<std::size_t>(Fault::zeroFrn) + 1);

// Returns true when the click must end, after the user has closed the message. With feed and
// distance both 0, the feed is the one named, since the arithmetic tests it first.
bool failed(Form1& f, Fault fault) {
  if (fault == Fault::none) return false;
  shop::message(&f, QStringLiteral("Cannot compute"),
                QString::fromUtf8(kFaultText[static_cast<std::size_t>(fault)]));
  return true;
}

// Without withRotary the LR box is not read at all, so bad text in it cannot stop the click, and
// the angle is 0. After a failed read the position holds zeros in place of real values, so the
// caller must test the reader before using it.
Position readPrevious(shop::Reader& read, const Form1& f, bool withRotary) {
  // Braced initialisers run left to right: the boxes are read in this order.
  return {read(f.LX, "Previous X-axis"), read(f.LY, "Previous Y-axis"),
          read(f.LZ, "Previous Z-axis"), withRotary ? read(f.LR, "Previous Rotary Axis") : 0};
}

// Takes the same reader as readPrevious: if a previous box has failed, these reads return 0 and
// the user sees one message, not several.
Position readCurrent(shop::Reader& read, const Form1& f, bool withRotary) {
  return {read(f.CX, "Current X-axis"), read(f.CY, "Current Y-axis"),
          read(f.CZ, "Current Z-axis"), withRotary ? read(f.CR, "Current Rotary Axis") : 0};
}

}  // namespace

// ---------------------------------------------------------------- window

Form1::Form1() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kTitle));
  // Set before any box is made: a box inherits this font and makeBox fixes its width from the
  // font's metrics, so a later change would leave the widths wrong.
  setFont(shop::face("Tahoma", 12, false));
  const QFont bold = shop::face("Tahoma", 12, true);

  Label12 = shop::makeLabel(this, "Label12", "INVERSE TIME FEED RATE CALCULATOR",
                            "Feed Number(sec) = Rate(upm) / Distance(units)",
                            shop::face("Tahoma", 15.75, true, true));
  for (const LabelRow& r : kLabels) this->*r.label = shop::makeLabel(this, r.name, r.caption, r.tip, bold);
  // The member pointers have no initial value, so a label or box without a table row would be used
  // uninitialised in the layout below.
  for (const BoxRow& r : kBoxes) this->*r.box = shop::makeBox(this, r.name, r.text, r.readOnly, r.tip);

  Frame1 = new QGroupBox(QStringLiteral("Inverse Time Output"), this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFont(bold);
  Option4 = shop::makeOption(Frame1, "Option4", "Minutes", "Time in Minutes", bold);
  Option5 = shop::makeOption(Frame1, "Option5", "Seconds", "Time in Seconds", bold);
  Option1 = shop::makeOption(this, "Option1", "A-Rotary", "Rotary A-axis", bold);
  Option2 = shop::makeOption(this, "Option2", "B-Rotary", "Rotary B-Axis", bold);
  Option3 = shop::makeOption(this, "Option3", "C-Rotary", "Rotary C-axis", bold);

  // Two groups; no option is selected when the window opens.
  timeGroup = new QButtonGroup(this);
  // A group is exclusive by default, so picking a time unit leaves the rotary choice alone. Once
  // one is picked, a click can move the choice but not remove it.
  timeGroup->addButton(Option4);
  timeGroup->addButton(Option5);
  rotaryGroup = new QButtonGroup(this);
  rotaryGroup->addButton(Option1);
  rotaryGroup->addButton(Option2);
  rotaryGroup->addButton(Option3);

  ComIVT = shop::makeButton(this, "ComIVT", "Compute 1/T FRN",
                            "Using UPM feed, Compute 1/T Feed Rate Number", bold);
  CompUPM = shop::makeButton(this, "CompUPM", "Compute UPM Feed",
                             "Using 1/T FRN, Compute UPM Feed Rate", bold);
  CLEAR = shop::makeButton(this, "CLEAR", "Clear", "Clear values", bold);
  CmdEx = shop::makeButton(this, "CmdEx", "Exit", "Exit menu", bold);

  // Layout, top to bottom: title; time unit and rotary axis; the position
  // grid; buttons with distance and time; the feed pair.
  auto* frame = new QVBoxLayout(Frame1);
  frame->addWidget(Option4);
  frame->addWidget(Option5);
  // Made without a parent: adding it to top, and top to page, hands over its ownership.
  auto* rotary = new QVBoxLayout;
  rotary->addWidget(Option1);
  rotary->addWidget(Option2);
  rotary->addWidget(Option3);

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(8);  // under twice the outline margin: the outline joins
  const std::array<QLabel*, 4> headings = {Label8, Label9, Label10, Label11};
  // Column 0 belongs to the row labels, so heading c goes to column c + 1, above the boxes it
  // names.
  for (int c = 0; c < 4; ++c) grid->addWidget(headings[c], 0, c + 1, Qt::AlignHCenter);
  const std::array<std::array<QWidget*, 5>, 3> rows = {{
      {Label1, LX, LY, LZ, LR},
      {Label2, CX, CY, CZ, CR},
      {Label3, DX, DY, DZ, DR},
  }};
  // Row 0 holds the headings, so table row r lands in grid row r + 1: DR, at [2][4], goes to row
  // 3, column 4.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c) grid->addWidget(rows[r][c], r + 1, c);
  auto* buttons = new QGridLayout;
  buttons->addWidget(ComIVT, 0, 0);
  buttons->addWidget(CompUPM, 0, 1);
  buttons->addWidget(CLEAR, 1, 0);
  buttons->addWidget(CmdEx, 1, 1);
  // The buttons span rows 4 and 5 over columns 0 to 2, which leaves columns 3 and 4 for distance
  // and time, right under the delta row they share an outline with.
  grid->addLayout(buttons, 4, 0, 2, 3, Qt::AlignLeft | Qt::AlignBottom);
  grid->addWidget(Label5, 4, 3, Qt::AlignRight);
  grid->addWidget(Dist, 4, 4);
  grid->addWidget(Label6, 5, 3, Qt::AlignRight);
  grid->addWidget(Time, 5, 4);

  auto* top = new QHBoxLayout;
  top->addWidget(Frame1);
  top->addStretch(1);
  top->addLayout(rotary);

  auto* feed = new QHBoxLayout;
  feed->addStretch(1);
  feed->addWidget(Label4);
  feed->addWidget(FR);
  feed->addSpacing(30);
  feed->addWidget(Label7);
  feed->addWidget(IVT);
  feed->addStretch(1);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(16, 12, 16, 16);
  page->setSpacing(10);
  // The window keeps to the size its layout asks for, so it cannot be dragged larger but does
  // adapt when the caption of Label6 gets longer.
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label12, 0, Qt::AlignHCenter);
  page->addLayout(top);
  page->addLayout(grid);
  page->addSpacing(12);
  page->addLayout(feed);

  // Thin lines: a box around the feed pair, and one outline around the
  // delta row together with distance and time.
  outline({{Label4, FR, Label7, IVT}});
  outline({{Label3, DX, DY, DZ, DR}, {Label5, Dist, Label6, Time}});

  // The names are object names looked up at run time, so this must follow the creation of the
  // controls. A misspelt name is skipped without an error.
  shop::focusOrder(this, {"LX", "LY", "LZ", "CX", "CY", "CZ", "FR", "Dist", "Time", "IVT",
                          "ComIVT", "DX", "DY", "DZ", "CLEAR", "CompUPM", "CmdEx", "LR", "CR",
                          "DR", "Option1", "Option2", "Option3", "Option4", "Option5"});

  connect(ComIVT, &QPushButton::clicked, this, [this] { Form1_ComIVT_Click(*this); });
  connect(CompUPM, &QPushButton::clicked, this, [this] { Form1_CompUPM_Click(*this); });
  connect(CLEAR, &QPushButton::clicked, this, [this] { Form1_CLEAR_Click(*this); });
  connect(CmdEx, &QPushButton::clicked, this, [this] { Form1_CmdEx_Click(*this); });
}

// ---------------------------------------------------------------- events

void Form1_ComIVT_Click(Form1& f) {
  // Runs before any number is read, so an empty position box is reported as missing and not as a
  // bad number.
  if (anyEmpty(f, kFeedNeeded)) return;
  // A failed reader stays failed, so each click needs a new one.
  shop::Reader read(&f);
  const Position previous = readPrevious(read, f, true);
  const Position current = readCurrent(read, f, true);
  const double feed = read(f.FR, "UPM Feed");
  // One test covers all nine reads. It must come before the arithmetic: an unreadable feed comes
  // back as 0 and would otherwise also be reported as a zero feed.
  if (!read.ok()) return;

  // With neither option picked this is false, and the time is in minutes.
  const bool seconds = f.Option5->isChecked();
  FrnResult r{};
  if (failed(f, inverseTimeFeed(previous, current, feed, seconds, r))) return;

  // DR shows the arc the rotary turn sweeps, not the angle.
  if (!shop::showResults(&f, {{f.DX, r.dx, 4, "X-axis difference"},
                              {f.DY, r.dy, 4, "Y-axis difference"},
                              {f.DZ, r.dz, 4, "Z-axis difference"},
                              {f.DR, r.arc, 4, "Rotary Axis Difference"},
                              {f.Dist, r.distance, 4, "Distance"},
                              {f.Time, r.time, 4, "Time"},
                              {f.IVT, r.frn, 4, "1/T FRN"}}))
    return;
  // Reached only when the boxes were written, so a refused result leaves the old caption beside
  // the old time.
  f.Label6->setText(seconds ? QStringLiteral("Time (Sec.)") : QStringLiteral("Time (Min.)"));
}

// Works the other way, with FR as output: deltas of 1 and an FRN of 6.9282 give a feed of 12. LR,
// CR and DR are neither read nor written.
void Form1_CompUPM_Click(Form1& f) {
  if (anyEmpty(f, kFrnNeeded)) return;
  shop::Reader read(&f);
  const Position previous = readPrevious(read, f, false);
  const Position current = readCurrent(read, f, false);
  const double frn = read(f.IVT, "1/T FRN");
  if (!read.ok()) return;

  UpmResult r{};
  // A move without length is no fault here: distance and feed simply come out as 0. Only an FRN of
  // 0 is refused.
  if (failed(f, feedPerMinute(previous, current, frn, r))) return;
  // The feed has three decimals, so it can reach 2147483.647, where the four-decimal results stop
  // at 214748.3647. Nothing follows, so the returned success flag is not needed.
  shop::showResults(&f, {{f.DX, r.dx, 4, "X-axis difference"},
                         {f.DY, r.dy, 4, "Y-axis difference"},
                         {f.DZ, r.dz, 4, "Z-axis difference"},
                         {f.Dist, r.distance, 4, "Distance"},
                         {f.Time, r.time, 4, "Time"},
                         {f.FR, r.feed, 3, "UPM Feed"}});
}

void Form1_CLEAR_Click(Form1& f) {
  // The feed and the current position go to 0, not to their opening texts.
  struct Cleared {
    QLineEdit* Form1::*box;
    const char* text;
  };
  // Results get a blank, inputs a 0. Either compute button pressed straight afterwards therefore
  // passes the empty test and stops at the zero feed or zero FRN message. The option buttons and
  // the caption of Label6 are not reset.
  static constexpr std::array<Cleared, 16> kCleared = {{
      {&Form1::IVT, "0"}, {&Form1::Time, " "}, {&Form1::Dist, " "}, {&Form1::DX, " "},
      {&Form1::DY, " "},  {&Form1::DZ, " "},   {&Form1::DR, " "},   {&Form1::FR, "0"},
      {&Form1::CX, "0"},  {&Form1::CY, "0"},   {&Form1::CZ, "0"},   {&Form1::CR, "0"},
      {&Form1::LX, "0"},  {&Form1::LY, "0"},   {&Form1::LZ, "0"},   {&Form1::LR, "0"},
  }};
  for (const Cleared& c : kCleared) (f.*c.box)->setText(QString::fromUtf8(c.text));
}

void Form1_CmdEx_Click(Form1& f) { f.close(); }

}  // namespace zem::bexlune
