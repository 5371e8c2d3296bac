// The point rotation window: a rotary axis (A, B or C), its angle and plus
// direction, a point, and the point after the turn.
#pragma once

#include "common/form.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zem::rotate {

class Form1 : public shop::Form {
 public:
  Form1();

  QLabel* Label8;  // title

  // Rotary axis: AA, BA, CA drawn inside Frame1; ids follow Axis.
  QGroupBox* Frame1;
  QRadioButton *AA, *BA, *CA;
  QButtonGroup* axisGroup;

  QLabel* Label4;
  QLineEdit* RA;  // angle, degrees

  // Plus direction.
  QGroupBox* Frame2;
  QRadioButton *clw, *cclw;
  QButtonGroup* directionGroup;

  QLabel *Label1, *Label2, *Label3;
  QLineEdit *XA, *YA, *ZA;  // the point
  QLabel *Label5, *Label6, *Label7;
  QLineEdit *NXA, *NYA, *NZA;  // the point after the turn

  QPushButton *Compute, *Clear;
};

// Click events of the two buttons.
void Form1_Compute_Click(Form1& f);
void Form1_Clear_Click(Form1& f);

}  // namespace zem::rotate
