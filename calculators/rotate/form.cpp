/*
 * Builds the point rotation window and carries out its two buttons. The constructor creates the
 * widgets, largely from tables, gathers the option buttons into groups, and then places and
 * connects them. Compute takes the axis from the id of the checked option, the sign from the
 * direction option and the numbers from the boxes, hands them to rotatePoint and puts the result
 * into the read-only boxes. The order of the axis table is therefore part of the computation, not
 * just of the picture.
 */
#include "rotate/form.h"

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

#include "rotate/rotation.h"

namespace zem::rotate {

namespace {

// The window title names the tool, then, after a run of blanks, its maker.
constexpr char kTitle[] = "ROTATION TRANSFORMATIONS          Zemlot";

struct LabelRow {
  QLabel* Form1::*label;
  const char* name;
  const char* caption;
};
// Every label but the title (Label8); none has a tool tip.
constexpr std::array<LabelRow, 7> kLabels = {{
    {&Form1::Label4, "Label4", "Rotary Axis"},
    {&Form1::Label1, "Label1", "X-Axis"},
    {&Form1::Label2, "Label2", "Y-Axis"},
    {&Form1::Label3, "Label3", "Z-Axis"},
    {&Form1::Label5, "Label5", "New X-Axis"},
    {&Form1::Label6, "Label6", "New Y-Axis"},
    {&Form1::Label7, "Label7", "New Z-Axis"},
}};

// Read-only keeps the user from typing into the three results; setText still changes them, which
// Clear relies on.
struct BoxRow {
  QLineEdit* Form1::*box;
  const char* name;
  bool readOnly;
  const char* tip;
};
// All open empty.
constexpr std::array<BoxRow, 7> kBoxes = {{
    {&Form1::RA, "RA", false, "Enter rotary axis angle"},
    {&Form1::XA, "XA", false, "Enter x-axis value"},
    {&Form1::YA, "YA", false, "Enter Y-axis value"},
    {&Form1::ZA, "ZA", false, "Enter Z-axis value"},
    {&Form1::NXA, "NXA", true, "New transformed X-axis"},
    {&Form1::NYA, "NYA", true, "New transformed Y-axis"},
    {&Form1::NZA, "NZA", true, "New transformed Z-axis"},
}};

struct OptionRow {
  QRadioButton* Form1::*option;
  const char* name;
  const char* caption;
  const char* tip;
};
// ORDER: Axis (the row number is the button's id in axisGroup).
constexpr std::array<OptionRow, 3> kAxes = {{
    {&Form1::AA, "AA", "YZ-Rotate (A)", "A-axis rotates in YZ Plane"},
    {&Form1::BA, "BA", "ZX-Rotate (B)", "B-axis rotates in ZX Plane"},
    {&Form1::CA, "CA", "XY-Rotate (C)", "C-axis rotates in XY Plane"},
}};
// C is 2, so three rows are required. Only the number is checked: two rows exchanged would compile
// and turn the point about the wrong axis.
static_assert(static_cast<int>(Axis::C) + 1 == static_cast<int>(kAxes.size()));

}  // namespace

// ---------------------------------------------------------------- window

Form1::Form1() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kTitle));
  const QFont regular = shop::face("Tahoma", 12, false);
  const QFont small = shop::face("Tahoma", 9.75, false);
  setFont(regular);

  Label8 = shop::makeLabel(this, "Label8", "COMPUTE POSITION OF POINT AFTER ANGLE ROTATION", nullptr,
                           shop::face("Tahoma", 15.75, true, true));
  for (const LabelRow& r : kLabels) this->*r.label = shop::makeLabel(this, r.name, r.caption, nullptr, regular);
  for (const BoxRow& r : kBoxes) this->*r.box = shop::makeBox(this, r.name, "", r.readOnly, r.tip);

  // The axis group: a frame without caption around three options; the
  // group itself is axisGroup, and B opens selected.
  Frame1 = new QGroupBox(this);
  Frame1->setObjectName(QStringLiteral("Frame1"));
  Frame1->setFont(small);
  axisGroup = new QButtonGroup(this);
  auto* axes = new QVBoxLayout(Frame1);
  for (std::size_t i = 0; i < kAxes.size(); ++i) {
    const OptionRow& r = kAxes[i];
    this->*r.option = shop::makeOption(Frame1, r.name, r.caption, r.tip, small);
    // The id must be given: without one QButtonGroup hands out negative ids, and Compute returns
    // without a result for those.
    axisGroup->addButton(this->*r.option, static_cast<int>(i));
    axes->addWidget(this->*r.option);
  }
  BA->setChecked(true);

  // The plus direction: CLW left of CCLW; CCLW opens selected.
  Frame2 = new QGroupBox(QStringLiteral("Plus Direction"), this);
  Frame2->setObjectName(QStringLiteral("Frame2"));
  Frame2->setFont(small);
  Frame2->setToolTip(QStringLiteral("Rotary plus direction"));
  clw = shop::makeOption(Frame2, "clw", "CLW", "Plus is clockwise", small);
  cclw = shop::makeOption(Frame2, "cclw", "CCLW", "Plus is counter clockwise", small);
  directionGroup = new QButtonGroup(this);
  // No ids here, since Compute just asks cclw whether it is checked. The two groups are separate,
  // so choosing a direction leaves the axis alone.
  directionGroup->addButton(clw);
  directionGroup->addButton(cclw);
  cclw->setChecked(true);
  auto* direction = new QHBoxLayout(Frame2);
  direction->addWidget(clw);
  direction->addWidget(cclw);

  Clear = shop::makeButton(this, "Clear", "CLEAR", "Enter to clear values", regular);
  Compute = shop::makeButton(this, "Compute", "COMPUTE", "Enter to compute transformation", regular);

  // Layout: title; axis group, angle, direction and CLEAR in one row; the
  // point; COMPUTE with the rotated point beside it.
  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  top->addWidget(Frame1);
  top->addSpacing(8);
  top->addWidget(Label4);
  top->addWidget(RA);
  top->addSpacing(8);
  top->addWidget(Frame2, 0, Qt::AlignVCenter);
  top->addStretch(1);
  top->addWidget(Clear);

  auto* points = new QGridLayout;
  points->setHorizontalSpacing(8);
  points->setVerticalSpacing(18);
  const std::array<std::array<QWidget*, 6>, 2> rows = {{
      {Label1, XA, Label2, YA, Label3, ZA},
      {Label5, NXA, Label6, NYA, Label7, NZA},
  }};
  // Columns are shifted by one because column 0 is kept for Compute. Even entries are labels, set
  // right against their box; odd ones are boxes that fill the cell.
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 6; ++c)
      points->addWidget(rows[r][c], r, c + 1, c % 2 == 0 ? Qt::AlignRight : Qt::Alignment());
  points->addWidget(Compute, 1, 0);
  // Makes the column at least as wide as the axis frame above, so the points start to the right of
  // it. The hint has to be taken after the options have gone into the frame's layout.
  points->setColumnMinimumWidth(0, Frame1->sizeHint().width());

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(18, 12, 18, 18);
  page->setSpacing(16);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label8, 0, Qt::AlignHCenter);
  page->addLayout(top);
  page->addLayout(points);

  // Thin lines: a rectangle around the rotated point.
  outline({{Label5, NXA, Label6, NYA, Label7, NZA}});

  // The result boxes are left out of the list, and the direction options come last although they
  // are drawn before Clear.
  shop::focusOrder(this, {"AA", "BA", "CA", "RA", "XA", "YA", "ZA", "Compute", "Clear", "clw",
                          "cclw"});

  connect(Compute, &QPushButton::clicked, this, [this] { Form1_Compute_Click(*this); });
  connect(Clear, &QPushButton::clicked, this, [this] { Form1_Clear_Click(*this); });
}

// ---------------------------------------------------------------- events

void Form1_Compute_Click(Form1& f) {
  // With C, CCLW, 90 degrees and the point (10, 0, 0), the angle is negated and the result is
  // close to (0, -10, 0); with CLW it is close to (0, 10, 0).
  shop::Reader read(&f);
  const double degrees = read(f.RA, "Rotary Axis");
  const Point point = {read(f.XA, "X-Axis"), read(f.YA, "Y-Axis"), read(f.ZA, "Z-Axis")};
  if (!read.ok()) return;

  // One axis is always selected: B opens selected and a group is never emptied.
  const int axis = f.axisGroup->checkedId();
  // checkedId is -1 when nothing is checked, and rotatePoint would use that as a table index.
  if (axis < 0) return;
  const Point turned =
      rotatePoint(static_cast<Axis>(axis), degrees, f.cclw->isChecked(), point);
  shop::showResults(&f, {{f.NXA, turned[0], 4, "New X-Axis"},
                         {f.NYA, turned[1], 4, "New Y-Axis"},
                         {f.NZA, turned[2], 4, "New Z-Axis"}});
}

// Angle, point and result all become one blank, not the empty text they open with.
void Form1_Clear_Click(Form1& f) {
  // The option selections stay.
  for (QLineEdit* box : {f.RA, f.XA, f.YA, f.ZA, f.NXA, f.NYA, f.NZA}) box->setText(QStringLiteral(" "));
}

}  // namespace zem::rotate
