/*
 * Builds the translation window and turns its button clicks into calls of the pivot arithmetic.
 * Tables tie the widget members to names, texts and fonts; the constructor walks them to create
 * the widgets, then lays out, outlines and connects what now exists, so creation has to come
 * first. A compute click reads one point and the set-up through a Reader, gives up if a read
 * failed, and writes the other point into its boxes. No computed value is kept outside the boxes,
 * so each click works from the texts it finds there.
 */
#include "corrabin/form.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

#include "corrabin/pivot.h"

namespace zem::corrabin {

namespace {

// The window title names the tool, then, after a run of blanks, its maker.
constexpr char kTitle[] = "Rotary Head Translations          Zemlot";

// ---------------------------------------------------------------- controls

// Font of a control, by the group it belongs to.
enum class Face {
  heading,  // Tahoma 12 bold
  field,    // Tahoma 12, the window's font
  tahoma,   // Tahoma 9.75 bold
  sans,     // MS Sans Serif 9.75 bold
};

// The tables store a Face because a QFont cannot be a constexpr value; the font is built when the
// constructor reaches the row.
QFont fontOf(Face face) {
  switch (face) {
    case Face::heading: return shop::face("Tahoma", 12, true);
    case Face::field: return shop::face("Tahoma", 12, false);
    case Face::tahoma: return shop::face("Tahoma", 9.75, true);
    case Face::sans: return shop::face("MS Sans Serif", 9.75, true);
  }
  return {};
}

// A pointer to member lets a constant table name a member of a window that does not exist yet. The
// members have no initial value, so a label without a row would reach the layout unset.
struct LabelRow {
  QLabel* Form1::*label;
  const char* name;
  const char* caption;
  const char* tip;  // nullptr: none
  Face face;
};
// Every label but the title (Label17), which has a font of its own.
constexpr std::array<LabelRow, 17> kLabels = {{
    {&Form1::Label16, "Label16", "  Tool Tip Point", "Tool tip XYZ point", Face::heading},
    {&Form1::Label15, "Label15", "  Translations and Tool Axis",
     "Translation values including tool axis", Face::heading},
    {&Form1::Label14, "Label14", "  Program Pivot Point", "Program pivot XYZ point ", Face::heading},
    {&Form1::Label1, "Label1", "X-Axis", nullptr, Face::field},
    {&Form1::Label2, "Label2", "Y-Axis", nullptr, Face::field},
    {&Form1::Label3, "Label3", "Z-Axis", nullptr, Face::field},
    {&Form1::Labelx, "Labelx", "I-Axis", nullptr, Face::field},
    {&Form1::Label5, "Label5", "J-Axis", nullptr, Face::field},
    {&Form1::Label6, "Label6", "K-Axis", nullptr, Face::field},
    {&Form1::Label7, "Label7", "Tool Length", nullptr, Face::field},
    {&Form1::Label8, "Label8", "Pivot Z", nullptr, Face::field},
    {&Form1::Label4, "Label4", "X-Origin", nullptr, Face::field},
    {&Form1::Label12, "Label12", "Y-Origin", nullptr, Face::field},
    {&Form1::Label13, "Label13", "Z-Origin", nullptr, Face::field},
    {&Form1::Label9, "Label9", "X-Axis", nullptr, Face::field},
    {&Form1::Label10, "Label10", "Y-Axis", nullptr, Face::field},
    {&Form1::Label11, "Label11", "Z-Axis", nullptr, Face::field},
}};

// The opening texts give a tool axis of (0, 0, 1) with zero lengths and origin, a complete set-up;
// the six point boxes open empty, as either point can be input or result.
struct BoxRow {
  QLineEdit* Form1::*box;
  const char* name;
  const char* text;  // opening text
  const char* tip;
};
constexpr std::array<BoxRow, 14> kBoxes = {{
    {&Form1::TipX, "TipX", "", "X-Axis at tool tip"},
    {&Form1::TipY, "TipY", "", "Y-Axis at tool tip"},
    {&Form1::TipZ, "TipZ", "", "Z-Axis tool tip"},
    {&Form1::TipI, "TipI", "0.0", "Tool Axis I-compunent"},
    {&Form1::TipJ, "TipJ", "0.0", "Tool Axis J-component"},
    {&Form1::TipK, "TipK", "1.0", "Tool Axis K-component"},
    {&Form1::TLgh, "TLgh", "0.0", "Tool Length (tip to spindle face"},
    {&Form1::Pivotz, "Pivotz", "0.0", "Pivot Z from spindle face to pivot point"},
    {&Form1::OrgX, "OrgX", "0.0", "Origin X-Axis"},
    {&Form1::OrgY, "OrgY", "0.0", "Origin Y-Axis"},
    {&Form1::OrgZ, "OrgZ", "0.0", "Origin Z-axis"},
    {&Form1::PrgX, "PrgX", "", "X-Axis at pivot point"},
    {&Form1::PrgY, "PrgY", "", "Y-Axis at pivot point"},
    {&Form1::PrgZ, "PrgZ", "", "Z-Axis at pivot point"},
}};

struct ButtonRow {
  QPushButton* Form1::*button;
  const char* name;
  const char* caption;
  const char* tip;  // nullptr: none
  Face face;
};
// Top to bottom in the button column.
constexpr std::array<ButtonRow, 6> kButtons = {{
    {&Form1::Norm, "Norm", "NORMALIZE TOOL AXIS", nullptr, Face::tahoma},
    {&Form1::CompTP, "CompTP", "COMPUTE TIP POINT", "Compute tool tip point", Face::sans},
    {&Form1::CompPP, "CompPP", "COMPUTE PROGRAM POINT", "Compute program pivot point",
     Face::tahoma},
    {&Form1::CLR, "CLR", "CLEAR RESULTS", nullptr, Face::tahoma},
    {&Form1::Clear, "Clear", "CLEAR", "Clear values", Face::sans},
    {&Form1::Exit, "Exit", "EXIT", "Exit utility", Face::sans},
}};

// ---------------------------------------------------------------- values

// Origin, tool axis, tool length and pivot distance, read in this order.
Setup readSetup(shop::Reader& read, const Form1& f) {
  // A braced list is evaluated left to right, so the boxes are read in the order written here.
  // Whether the reads worked is not tested: the caller asks read.ok() before it uses the Setup.
  Setup s{};
  s.origin = {read(f.OrgX, "Origin X-Axis"), read(f.OrgY, "Origin Y-Axis"),
              read(f.OrgZ, "Origin Z-Axis")};
  s.axis = {read(f.TipI, "Tool Axis I-component"), read(f.TipJ, "Tool Axis J-component"),
            read(f.TipK, "Tool Axis K-component")};
  s.toolLength = read(f.TLgh, "Tool Length");
  s.pivotZ = read(f.Pivotz, "Pivot Z");
  return s;
}

// Messages for what normalizing cannot do, in the order of Fault.
constexpr std::array<const char*, 3> kFaultText = {
    "",
    "The tool axis has no length: I, J and K are all 0.",
    "The tool axis is too long to normalize.",
};
// longAxis is 2, so three messages are needed. A Fault added after longAxis has to take its place
// in this line, or the check goes on measuring the old end of the enum.
static_assert(kFaultText.size() == static_cast<std::size_t>(Fault::longAxis) + 1);

void setTexts(Form1& f, std::initializer_list<QLineEdit* Form1::*> boxes, const char* text) {
  for (QLineEdit* Form1::*box : boxes) (f.*box)->setText(QString::fromUtf8(text));
}

}  // namespace

// ---------------------------------------------------------------- window

Form1::Form1() {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QString::fromUtf8(kTitle));
  // Qt hands a window's font down to children that set none; makeBox is passed no font below,
  // unlike makeLabel and makeButton.
  setFont(fontOf(Face::field));

  Label17 = shop::makeLabel(this, "Label17", "TRANSLATE 3D POINT ALONG TOOL AXIS", nullptr,
                            shop::face("Tahoma", 15.75, true, true));
  for (const LabelRow& r : kLabels)
    this->*r.label = shop::makeLabel(this, r.name, r.caption, r.tip, fontOf(r.face));
  for (const BoxRow& r : kBoxes) this->*r.box = shop::makeBox(this, r.name, r.text, false, r.tip);
  for (const ButtonRow& r : kButtons)
    this->*r.button = shop::makeButton(this, r.name, r.caption, r.tip, fontOf(r.face));

  // Left: the three groups, each a heading over rows of label and box.
  auto* groups = new QGridLayout;
  groups->setHorizontalSpacing(8);
  groups->setVerticalSpacing(8);
  // Fills one grid row from column 0. A nullptr leaves its cell empty but still counts as a
  // column: in row 5 the two of them move Label8 to column 4 and Pivotz to column 5, under Label6
  // and TipK. Labels are aligned right to sit against their box; a box fills its cell.
  auto row = [groups](int r, std::initializer_list<QWidget*> cells) {
    int c = 0;
    for (QWidget* w : cells) {
      if (w) groups->addWidget(w, r, c, qobject_cast<QLabel*>(w) ? Qt::AlignRight : Qt::Alignment());
      ++c;
    }
  };
  groups->addWidget(Label16, 0, 0, 1, 6);
  row(1, {Label1, TipX, Label2, TipY, Label3, TipZ});
  groups->addItem(new QSpacerItem(0, 16), 2, 0);
  groups->addWidget(Label15, 3, 0, 1, 6);
  row(4, {Labelx, TipI, Label5, TipJ, Label6, TipK});
  row(5, {Label7, TLgh, nullptr, nullptr, Label8, Pivotz});
  row(6, {Label4, OrgX, Label12, OrgY, Label13, OrgZ});
  groups->addItem(new QSpacerItem(0, 16), 7, 0);
  groups->addWidget(Label14, 8, 0, 1, 6);
  row(9, {Label9, PrgX, Label10, PrgY, Label11, PrgZ});

  // Right: the buttons, one column.
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(10);
  buttons->addStretch(1);
  for (const ButtonRow& r : kButtons) buttons->addWidget(this->*r.button);
  buttons->addStretch(1);

  auto* body = new QHBoxLayout;
  body->setSpacing(28);
  body->addLayout(groups);
  body->addLayout(buttons);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(18, 12, 18, 18);
  page->setSpacing(16);
  page->setSizeConstraint(QLayout::SetFixedSize);
  page->addWidget(Label17, 0, Qt::AlignHCenter);
  page->addLayout(body);

  // Thin lines: a rectangle around each group and one around the buttons.
  outline({{Label16, Label1, TipX, Label2, TipY, Label3, TipZ}});
  outline({{Label15, Labelx, TipI, Label5, TipJ, Label6, TipK, Label7, TLgh, Label8, Pivotz,
            Label4, OrgX, Label12, OrgY, Label13, OrgZ}});
  outline({{Label14, Label9, PrgX, Label10, PrgY, Label11, PrgZ}});
  outline({{Norm, CompTP, CompPP, CLR, Clear, Exit}});

  // The order is not the one seen on screen: the origin boxes follow Exit. The strings are the
  // names given to makeBox and makeButton, so renaming a control means changing it here too.
  shop::focusOrder(this, {"TipX", "TipY", "TipZ", "TipI", "TipJ", "TipK", "TLgh", "Pivotz", "PrgX",
                          "PrgY", "PrgZ", "CompTP", "Clear", "Exit", "OrgX", "OrgY", "OrgZ",
                          "CompPP", "CLR", "Norm"});

  connect(Norm, &QPushButton::clicked, this, [this] { Form1_Norm_Click(*this); });
  connect(CompTP, &QPushButton::clicked, this, [this] { Form1_CompTP_Click(*this); });
  connect(CompPP, &QPushButton::clicked, this, [this] { Form1_CompPP_Click(*this); });
  connect(CLR, &QPushButton::clicked, this, [this] { Form1_CLR_Click(*this); });
  connect(Clear, &QPushButton::clicked, this, [this] { Form1_Clear_Click(*this); });
  connect(Exit, &QPushButton::clicked, this, [this] { Form1_Exit_Click(*this); });
}

// ---------------------------------------------------------------- events

void Form1_Norm_Click(Form1& f) {
  // Works on a copy of the axis: (3, 4, 0) has length 5 and becomes (0.6, 0.8, 0). The result goes
  // back into the boxes it came from, so later point computations use the new axis.
  shop::Reader read(&f);
  Vec3 axis = {read(f.TipI, "Tool Axis I-component"), read(f.TipJ, "Tool Axis J-component"),
               read(f.TipK, "Tool Axis K-component")};
  if (!read.ok()) return;
  // A fault leaves the boxes as they were. Fault::none does not get as far as the table, so the
  // empty first text just keeps the index in step.
  if (const Fault fault = normalizeAxis(axis); fault != Fault::none) {
    shop::message(&f, QStringLiteral("Cannot compute"),
                  QString::fromUtf8(kFaultText[static_cast<std::size_t>(fault)]));
    return;
  }
  shop::showResults(&f, {{f.TipI, axis[0], 6, "Tool Axis I-component"},
                         {f.TipJ, axis[1], 6, "Tool Axis J-component"},
                         {f.TipK, axis[2], 6, "Tool Axis K-component"}});
}

// With program Z 150, axis (0, 0, 1), tool length 100, pivot Z 50 and origin Z 10, the tip comes
// out at Z (10 + 150) - 150 = 10. The old tip is overwritten without being read.
void Form1_CompTP_Click(Form1& f) {
  shop::Reader read(&f);
  const Vec3 program = {read(f.PrgX, "X-Axis at pivot point"), read(f.PrgY, "Y-Axis at pivot point"),
                        read(f.PrgZ, "Z-Axis at pivot point")};
  const Setup setup = readSetup(read, f);
  if (!read.ok()) return;
  const Vec3 tip = tipPoint(program, setup);
  shop::showResults(&f, {{f.TipX, tip[0], 4, "X-Axis at tool tip"},
                         {f.TipY, tip[1], 4, "Y-Axis at tool tip"},
                         {f.TipZ, tip[2], 4, "Z-Axis at tool tip"}});
}

// The way back: tip Z 10 with that same set-up gives 150 x 1 + (10 - 10) = 150. The axis is taken
// as it stands in the boxes: with K 2 the result would be 300, so a unit axis has to be entered or
// made with Norm beforehand.
void Form1_CompPP_Click(Form1& f) {
  shop::Reader read(&f);
  const Vec3 tip = {read(f.TipX, "X-Axis at tool tip"), read(f.TipY, "Y-Axis at tool tip"),
                    read(f.TipZ, "Z-Axis at tool tip")};
  const Setup setup = readSetup(read, f);
  if (!read.ok()) return;
  const Vec3 program = programPoint(tip, setup);
  shop::showResults(&f, {{f.PrgX, program[0], 4, "X-Axis at pivot point"},
                         {f.PrgY, program[1], 4, "Y-Axis at pivot point"},
                         {f.PrgZ, program[2], 4, "Z-Axis at pivot point"}});
}

// The boxes get one blank, whereas they open with an empty text; code testing for an empty box
// must not take the two as equal.
void Form1_CLR_Click(Form1& f) {
  // Both points go; axis, tool length, pivot distance and origin stay.
  setTexts(f, {&Form1::TipX, &Form1::TipY, &Form1::TipZ, &Form1::PrgX, &Form1::PrgY, &Form1::PrgZ},
           " ");
}

// Unlike CLR this also resets the set-up. K becomes 1 and not 0 because an axis of three zeros has
// no direction: Norm would refuse it, and the point computations would lose the whole offset.
void Form1_Clear_Click(Form1& f) {
  setTexts(f, {&Form1::TipX, &Form1::TipY, &Form1::TipZ}, " ");
  setTexts(f, {&Form1::TipI, &Form1::TipJ}, "0");
  setTexts(f, {&Form1::TipK}, "1");
  setTexts(f, {&Form1::TLgh, &Form1::Pivotz, &Form1::OrgX, &Form1::OrgY, &Form1::OrgZ}, "0");
  setTexts(f, {&Form1::PrgX, &Form1::PrgY, &Form1::PrgZ}, " ");
}

void Form1_Exit_Click(Form1& f) { f.close(); }

}  // namespace zem::corrabin
