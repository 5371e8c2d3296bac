// The rotary-head translation window: a tool tip point, the tool axis with
// tool length, pivot distance and origin, and the program pivot point, with
// the buttons that compute one point from the other.
#pragma once

#include "common/form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace zem::corrabin {

class Form1 : public shop::Form {
 public:
  Form1();

  QLabel* Label17;                      // title
  QLabel *Label16, *Label15, *Label14;  // group headings

  // Tool tip point.
  QLabel *Label1, *Label2, *Label3;
  QLineEdit *TipX, *TipY, *TipZ;

  // Tool axis, tool length, pivot distance, origin.
  QLabel *Labelx, *Label5, *Label6, *Label7, *Label8, *Label4, *Label12, *Label13;
  QLineEdit *TipI, *TipJ, *TipK, *TLgh, *Pivotz, *OrgX, *OrgY, *OrgZ;

  // Program pivot point.
  QLabel *Label9, *Label10, *Label11;
  QLineEdit *PrgX, *PrgY, *PrgZ;

  QPushButton *Norm, *CompTP, *CompPP, *CLR, *Clear, *Exit;
};

// Click events of the six buttons.
void Form1_Norm_Click(Form1& f);    // tool axis to unit length
void Form1_CompTP_Click(Form1& f);  // program point -> tool tip
void Form1_CompPP_Click(Form1& f);  // tool tip -> program point
void Form1_CLR_Click(Form1& f);     // clear both points
void Form1_Clear_Click(Form1& f);   // clear everything
void Form1_Exit_Click(Form1& f);

}  // namespace zem::corrabin
