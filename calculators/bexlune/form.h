// The inverse-time feed window: previous and current position of a move,
// its deltas, distance and time, the feed per minute and the feed rate
// number, with the buttons that compute one from the other.
#pragma once

#include "common/form.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zem::bexlune {

class Form1 : public shop::Form {
 public:
  Form1();

  // Title, time unit (in Frame1) and rotary axis.
  QLabel* Label12;
  QGroupBox* Frame1;
  QRadioButton *Option4, *Option5;           // Minutes, Seconds
  QRadioButton *Option1, *Option2, *Option3;  // A, B, C rotary
  QButtonGroup* timeGroup;                    // Option4, Option5
  QButtonGroup* rotaryGroup;                  // Option1 to Option3

  // Position grid: column headings, row labels, and the boxes by row.
  QLabel *Label8, *Label9, *Label10, *Label11;
  QLabel *Label1, *Label2, *Label3;
  QLineEdit *LX, *LY, *LZ, *LR;  // previous position
  QLineEdit *CX, *CY, *CZ, *CR;  // current position
  QLineEdit *DX, *DY, *DZ, *DR;  // deltas; DR shows the rotary arc length

  // Results and the feed pair.
  QLabel *Label5, *Label6, *Label4, *Label7;
  QLineEdit *Dist, *Time, *FR, *IVT;

  QPushButton *ComIVT, *CompUPM, *CLEAR, *CmdEx;
};

// Click events of the four buttons.
void Form1_ComIVT_Click(Form1& f);   // feed per minute -> FRN
void Form1_CompUPM_Click(Form1& f);  // FRN -> feed per minute
void Form1_CLEAR_Click(Form1& f);
void Form1_CmdEx_Click(Form1& f);

}  // namespace zem::bexlune
