// Helpers of the window tests: typing, clicking, catching the modal message
// box a click opens, and saving a picture of the window.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <initializer_list>

namespace formtest {

// What the message boxes opened during one action said.
struct Seen {
  int count = 0;       // boxes opened
  QString title;       // of the first box
  QString text;
  bool modal = false;
  bool okOnly = false;  // exactly one button, OK
};

// Runs `act` and closes, with its OK button, every modal message box it
// opens; a box left open would block the test forever.
template <class Act>
Seen catchBoxes(Act act) {
  Seen seen;
  QTimer timer;
  timer.setInterval(5);
  QObject::connect(&timer, &QTimer::timeout, [&seen] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (box && seen.count++ == 0) {
      seen.title = box->windowTitle();
      seen.text = box->text();
      seen.modal = box->isModal();
      seen.okOnly = box->buttons().size() == 1 && box->standardButtons() == QMessageBox::Ok;
    }
    if (box && box->button(QMessageBox::Ok))
      box->button(QMessageBox::Ok)->click();
    else
      modal->close();
  });
  timer.start();
  act();
  timer.stop();
  return seen;
}

template <class W>
W* child(QWidget* form, const char* name) {
  W* w = form->findChild<W*>(QString::fromUtf8(name));
  if (!w) qFatal("no control %s", name);
  return w;
}

inline QLineEdit* box(QWidget* form, const char* name) { return child<QLineEdit>(form, name); }

// A control's caption and tool tip as the window must show them.
struct Caption {
  const char *name, *caption, *tip;
};

// Compares the caption and tool tip of each control of type W (QLabel or a
// button) with the table.
template <class W, std::size_t N>
void checkCaptions(QWidget* form, const Caption (&table)[N]) {
  for (const Caption& c : table) {
    W* w = child<W>(form, c.name);
    QCOMPARE(w->text(), QString(c.caption));
    QCOMPARE(w->toolTip(), QString(c.tip));
  }
}

// Types `text` into a box the way a user does, after emptying it.
inline void type(QWidget* form, const char* name, const QString& text) {
  QLineEdit* b = box(form, name);
  b->setFocus();
  b->selectAll();
  QTest::keyClick(b, Qt::Key_Delete);
  QTest::keyClicks(b, text);
}

inline void click(QWidget* form, const char* name) {
  auto* b = child<QAbstractButton>(form, name);
  // An option button answers on its indicator and caption only, and its
  // layout may make it wider than those: click on the indicator.
  const QPoint at = qobject_cast<QRadioButton*>(b) ? QPoint(8, b->height() / 2) : b->rect().center();
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
}

// Clicks a button and returns the message boxes it opened.
inline Seen clickSeeing(QWidget* form, const char* name) {
  return catchBoxes([&] { click(form, name); });
}

// The text of every box and label of the window, by name.
inline QMap<QString, QString> snapshot(QWidget* form) {
  QMap<QString, QString> texts;
  for (QLineEdit* b : form->findChildren<QLineEdit*>()) texts[b->objectName()] = b->text();
  for (QLabel* l : form->findChildren<QLabel*>()) texts[l->objectName()] = l->text();
  return texts;
}

// True when no box shows what a failed computation would leave behind.
inline bool noNonsense(QWidget* form) {
  for (QLineEdit* b : form->findChildren<QLineEdit*>()) {
    const QString t = b->text().toLower();
    if (t.contains(QLatin1String("nan")) || t.contains(QLatin1String("inf"))) return false;
  }
  return true;
}

// The named controls in the order the Tab key visits them, from the first.
inline QStringList focusOrder(QWidget* form, const QStringList& names) {
  QStringList order;
  QWidget* first = form->findChild<QWidget*>(names.front());
  QWidget* w = first;
  do {
    if (names.contains(w->objectName()) && !order.contains(w->objectName()))
      order << w->objectName();
    w = w->nextInFocusChain();
  } while (w && w != first);
  return order;
}

// The window activated as a user opens it, and the names of the controls
// the keyboard focus stands in: first where the window puts it, then after
// each of `tabs` presses of the Tab key.
inline QStringList tabWalk(QWidget* form, int tabs) {
  form->activateWindow();
  QStringList walk;
  if (!QTest::qWaitForWindowActive(form)) return walk;
  for (int i = 0; i <= tabs; ++i) {
    QWidget* at = QApplication::focusWidget();
    walk << (at ? at->objectName() : QString());
    if (!at) break;
    QTest::keyClick(at, Qt::Key_Tab);
  }
  return walk;
}

// Saves a picture of the window as <build>/screenshots/<name>.png.
inline bool screenshot(QWidget* form, const QString& name) {
  QApplication::processEvents();  // lay out captions changed by the last click
  QDir().mkpath(QStringLiteral(ZEM_SCREENSHOTS));
  return form->grab().save(QStringLiteral(ZEM_SCREENSHOTS "/") + name + QStringLiteral(".png"));
}

}  // namespace formtest
