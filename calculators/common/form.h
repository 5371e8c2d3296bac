// What the three calculator windows share: the window with its thin lines,
// the controls made from one table row each, reading the boxes as numbers,
// writing results by the display rule, and the modal message box.
#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

#include <initializer_list>
#include <vector>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zem::shop {

// A calculator window. Besides its controls it draws thin lines: outlines
// around groups of controls, as a printed form draws boxes around fields.
class Form : public QWidget {
 public:
  Form();

  // One outline around the union of `pieces`: each piece is a group of
  // controls whose bounding rectangle (with a small margin) is one part of
  // the outlined area. One piece gives a plain rectangle.
  void outline(std::vector<std::vector<QWidget*>> pieces);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::vector<std::vector<QWidget*>>> outlines_;
};

// A font by face, size in points, weight and underline.
QFont face(const char* family, double points, bool bold, bool underline = false);

// Controls made from their row in a form's table: object name, caption or
// initial text, tool tip (nullptr: none). Each takes the font it is given;
// a text box keeps the window's font.
QLabel* makeLabel(QWidget* parent, const char* name, const char* caption, const char* tip,
                  const QFont& font);
QLineEdit* makeBox(QWidget* parent, const char* name, const char* text, bool readOnly,
                   const char* tip);
QPushButton* makeButton(QWidget* parent, const char* name, const char* caption, const char* tip,
                        const QFont& font);
QRadioButton* makeOption(QWidget* parent, const char* name, const char* caption, const char* tip,
                         const QFont& font);

// Keyboard focus moves through the named controls in this order, the
// window opening in the first; focusable controls not named come after them.
void focusOrder(QWidget* form, std::initializer_list<const char*> names);

// A modal message box with one OK button; returns when it is closed.
void message(QWidget* parent, const QString& title, const QString& text);

// Reads text boxes as numbers, in the order of the calls. At the first box
// that holds no number, a message box names it (`what`) and every later
// read returns 0 without a message: the caller tests ok() once and stops.
class Reader {
 public:
  explicit Reader(QWidget* form) : form_(form) {}
  double operator()(const QLineEdit* box, const char* what);
  bool ok() const { return ok_; }

 private:
  QWidget* form_;
  bool ok_ = true;
};

// One result: the box it goes to, its value, its decimals under the display
// rule, and its name for the message when it does not fit.
struct Result {
  QLineEdit* box;
  double value;
  int decimals;
  const char* what;
};

// Writes every result by the display rule. When one does not fit, a message
// names it and no box is changed. Returns whether the results were written.
bool showResults(QWidget* form, std::initializer_list<Result> results);

}  // namespace zem::shop
