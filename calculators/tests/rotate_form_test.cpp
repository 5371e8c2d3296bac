// The point rotation window: opening state, rotations about each axis in
// both plus directions, CLEAR, bad input, and its picture.
#include <QButtonGroup>
#include <QGroupBox>
#include <QtTest>

#include <memory>

#include "rotate/form.h"
#include "tests/formtest.h"

using namespace formtest;

// Drives a live rotation window through its widgets, found by object name, and compares what the
// boxes, options and messages then show. Qt Test calls each private slot as a test, except init
// and cleanup, which wrap every test and every data row, and the _data slots, which supply the
// rows to the slot of the same name. The form pointer is the only shared state and is rebuilt each
// time, so tests may run in any order. Expected figures are the texts a user would read, not raw
// doubles.
class RotateForm : public QObject {
  Q_OBJECT

  std::unique_ptr<zem::rotate::Form1> form;
  // Non-owning pointer for the helpers; it is valid only between init and cleanup.
  QWidget* f() { return form.get(); }
  QString text(const char* name) { return box(f(), name)->text(); }
  bool on(const char* name) { return child<QRadioButton>(f(), name)->isChecked(); }

 private slots:
  void init() {
    form = std::make_unique<zem::rotate::Form1>();
    form->show();
    // Focus and tab tests need a window that is really on screen. If it is not exposed in time,
    // init fails and Qt Test skips the test body.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void opensWithItsTexts() {
    // Only the two ends of the title are fixed, so the text between them may change without
    // breaking this test.
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("ROTATION TRANSFORMATIONS   ")));
    QVERIFY(form->windowTitle().endsWith(QStringLiteral(" Zemlot")));

    struct Box { const char* name; bool readOnly; const char* tip; };
    const Box boxes[] = {
        {"RA", false, "Enter rotary axis angle"},
        {"XA", false, "Enter x-axis value"},
        {"YA", false, "Enter Y-axis value"},
        {"ZA", false, "Enter Z-axis value"},
        {"NXA", true, "New transformed X-axis"},
        {"NYA", true, "New transformed Y-axis"},
        {"NZA", true, "New transformed Z-axis"},
    };
    for (const Box& b : boxes) {
      QLineEdit* e = box(f(), b.name);
      // A null QString equals an empty one, so this asks only that the box holds no characters,
      // not even the blank that CLEAR leaves.
      QCOMPARE(e->text(), QString());
      QCOMPARE(e->isReadOnly(), b.readOnly);
      QCOMPARE(e->toolTip(), QString(b.tip));
    }

    const Caption labels[] = {
        {"Label8", "COMPUTE POSITION OF POINT AFTER ANGLE ROTATION", ""},
        {"Label4", "Rotary Axis", ""},
        {"Label1", "X-Axis", ""},     {"Label2", "Y-Axis", ""},     {"Label3", "Z-Axis", ""},
        {"Label5", "New X-Axis", ""}, {"Label6", "New Y-Axis", ""}, {"Label7", "New Z-Axis", ""},
    };
    checkCaptions<QLabel>(f(), labels);
    const Caption buttons[] = {
        {"AA", "YZ-Rotate (A)", "A-axis rotates in YZ Plane"},
        {"BA", "ZX-Rotate (B)", "B-axis rotates in ZX Plane"},
        {"CA", "XY-Rotate (C)", "C-axis rotates in XY Plane"},
        {"clw", "CLW", "Plus is clockwise"},
        {"cclw", "CCLW", "Plus is counter clockwise"},
        {"Clear", "CLEAR", "Enter to clear values"},
        {"Compute", "COMPUTE", "Enter to compute transformation"},
    };
    checkCaptions<QAbstractButton>(f(), buttons);
    auto* frame2 = child<QGroupBox>(f(), "Frame2");
    QCOMPARE(frame2->title(), QStringLiteral("Plus Direction"));
    QCOMPARE(frame2->toolTip(), QStringLiteral("Rotary plus direction"));
    // Both direction options must be direct children of the frame; nesting them in another
    // container would fail here.
    QCOMPARE(child<QWidget>(f(), "clw")->parentWidget(), frame2);
    QCOMPARE(child<QWidget>(f(), "cclw")->parentWidget(), frame2);
    // The count covers nested children too. Radio buttons do not derive from QPushButton, so the
    // five options are not in it.
    QCOMPARE(child<QGroupBox>(f(), "Frame1")->title(), QString());
    // No exit button: the window's close box ends the program.
    QCOMPARE(f()->findChildren<QPushButton*>().size(), 2);
  }

  void opensWithItsFonts() {
    struct Font { const char* name; double points; bool bold, underline; };
    const Font fonts[] = {
        {"Label8", 15.75, true, true}, {"Label4", 12, false, false}, {"Label5", 12, false, false},
        {"RA", 12, false, false},      {"NZA", 12, false, false},    {"Compute", 12, false, false},
        {"Clear", 12, false, false},   {"AA", 9.75, false, false},   {"CA", 9.75, false, false},
        {"cclw", 9.75, false, false},  {"Frame2", 9.75, false, false},
    };
    for (const Font& want : fonts) {
      // QFont::family gives the name asked for, not the font the system substituted, so Tahoma
      // need not be installed. Sizes such as 9.75 need pointSizeF because pointSize returns a
      // whole number.
      const QFont font = child<QWidget>(f(), want.name)->font();
      QCOMPARE(font.family(), QStringLiteral("Tahoma"));
      QCOMPARE(font.pointSizeF(), want.points);
      QCOMPARE(font.bold(), want.bold);
      QCOMPARE(font.underline(), want.underline);
    }
  }

  void opensWithBAndCounterClockwise() {
    QVERIFY(on("BA") && !on("AA") && !on("CA"));
    QVERIFY(on("cclw") && !on("clw"));
  }

  // Each click changes one group and then checks that the other kept its choice, which would fail
  // if all five options shared one exclusive group.
  void optionGroupsAreIndependent() {
    click(f(), "CA");
    QVERIFY(on("CA") && !on("BA") && on("cclw"));
    click(f(), "clw");
    QVERIFY(on("clw") && !on("cclw") && on("CA"));
    click(f(), "AA");
    QVERIFY(on("AA") && !on("CA") && on("clw"));
    // A group cannot be emptied by clicking its selected option again.
    click(f(), "AA");
    QVERIFY(on("AA"));
  }

  // Opened, the window's keyboard focus stands in the first input, the
  // axis group, and Tab walks the inputs in their order (one stop per
  // option group) before it reaches the read-only boxes of the rotated
  // point.
  void keyboardStartsAtTheInputs() {
    const QStringList inputs = {"AA", "RA", "XA", "YA", "ZA", "Compute", "Clear", "clw"};
    const QStringList results = {"NXA", "NYA", "NZA"};
    // From AA, ten steps pass the seven other inputs and the three results, and the eleventh wraps
    // back to AA, hence twelve names.
    QCOMPARE(tabWalk(f(), 11), inputs + results + QStringList(inputs.front()));
  }

  void tabVisitsControlsInOrder() {
    // Unlike the walk above, this list names every option of both groups and leaves out the result
    // boxes.
    const QStringList order = {"AA", "BA", "CA", "RA", "XA", "YA", "ZA", "Compute", "Clear",
                               "clw", "cclw"};
    QCOMPARE(focusOrder(f(), order), order);
  }

  // Column names and types must match the QFETCH lines in rotates, or the fetch fails at run time.
  void rotates_data() {
    QTest::addColumn<QString>("axis");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("angle");
    QTest::addColumn<QStringList>("point");
    QTest::addColumn<QStringList>("turned");
    // Right-handed turns; with CCLW as plus the angle is negated.
    QTest::newRow("B ccw 30") << "BA" << "cclw" << "30" << QStringList{"10", "5", "0"}
                              << QStringList{"8.6603", "5", "5"};
    // About B, z' = z cos - x sin: 0 - 10 x 0.5 = -5. The row above negates the angle, giving +5,
    // while x' = 10 cos 30 = 8.6603 either way.
    QTest::newRow("B cw 30") << "BA" << "clw" << "30" << QStringList{"10", "5", "0"}
                             << QStringList{"8.6603", "5", "-5"};
    QTest::newRow("B cw 90") << "BA" << "clw" << "90" << QStringList{"1", "0", "0"}
                             << QStringList{"0", "0", "-1"};
    QTest::newRow("B ccw 90") << "BA" << "cclw" << "90" << QStringList{"1", "0", "0"}
                              << QStringList{"0", "0", "1"};
    QTest::newRow("B ccw 180") << "BA" << "cclw" << "180" << QStringList{"1", "2", "3"}
                               << QStringList{"-1", "2", "-3"};
    QTest::newRow("C cw 90") << "CA" << "clw" << "90" << QStringList{"1", "0", "0"}
                             << QStringList{"0", "1", "0"};
    QTest::newRow("C ccw 90") << "CA" << "cclw" << "90" << QStringList{"1", "0", "0"}
                              << QStringList{"0", "-1", "0"};
    // Pi taken to eight decimals leaves the quarter turn about 1.8e-9 short; times 100000 that is
    // 0.00018, shown as 0.0002. At X = 1 the same error rounds to 0.
    QTest::newRow("C cw 90 far") << "CA" << "clw" << "90" << QStringList{"100000", "0", "0"}
                                 << QStringList{"0.0002", "100000", "0"};
    QTest::newRow("A cw 90") << "AA" << "clw" << "90" << QStringList{"0", "1", "0"}
                             << QStringList{"0", "0", "1"};
    QTest::newRow("A ccw 90") << "AA" << "cclw" << "90" << QStringList{"0", "1", "0"}
                              << QStringList{"0", "0", "-1"};
    // A negative angle with plus clockwise: y' = -2 sin(-45) = 1.4142 and z' = 2 cos(-45) =
    // 1.4142.
    QTest::newRow("A cw -45") << "AA" << "clw" << "-45" << QStringList{"3", "0", "2"}
                              << QStringList{"3", "1.4142", "1.4142"};
  }
  void rotates() {
    QFETCH(QString, axis);
    QFETCH(QString, direction);
    QFETCH(QString, angle);
    QFETCH(QStringList, point);
    QFETCH(QStringList, turned);
    click(f(), axis.toUtf8().constData());
    click(f(), direction.toUtf8().constData());
    type(f(), "RA", angle);
    type(f(), "XA", point[0]);
    type(f(), "YA", point[1]);
    type(f(), "ZA", point[2]);
    // No message may appear; otherwise the result boxes below would not hold this row's answer.
    QCOMPARE(clickSeeing(f(), "Compute").count, 0);
    QCOMPARE(text("NXA"), turned[0]);
    QCOMPARE(text("NYA"), turned[1]);
    QCOMPARE(text("NZA"), turned[2]);
  }

  void clearBlanksEveryBoxAndKeepsOptions() {
    // Both options are moved off their opening state first, so a CLEAR that reset them to B and
    // CCLW would be caught.
    click(f(), "CA");
    click(f(), "clw");
    type(f(), "RA", "90");
    type(f(), "XA", "1");
    type(f(), "YA", "0");
    type(f(), "ZA", "0");
    click(f(), "Compute");
    click(f(), "Clear");
    // CLEAR writes one blank into each box, so comparing with an empty string would fail.
    for (const char* name : {"RA", "XA", "YA", "ZA", "NXA", "NYA", "NZA"})
      QCOMPARE(text(name), QStringLiteral(" "));
    QVERIFY(on("CA") && on("clw"));
  }

  void badInputIsReported_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty angle") << "RA" << "" << "Value not a number"
                                 << "Please enter a number for Rotary Axis.";
    QTest::newRow("comma in X") << "XA" << "1,5" << "Value not a number"
                                << "Please enter a number for X-Axis.";
    QTest::newRow("blank Z") << "ZA" << " " << "Value not a number"
                             << "Please enter a number for Z-Axis.";
    // 300000 is a valid number, so the input passes. With angle 0 about B, Y comes through
    // unchanged and the result is what gets refused, hence "New Y-Axis" in the message.
    QTest::newRow("too large") << "YA" << "300000" << "Value too large"
                               << "New Y-Axis is too large to show.";
  }
  void badInputIsReported() {
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // Good values go in everywhere first, then one is overwritten, so the message can only come
    // from the box under test.
    type(f(), "RA", "0");
    type(f(), "XA", "1");
    type(f(), "YA", "2");
    type(f(), "ZA", "3");
    type(f(), name.toUtf8().constData(), typed);
    const auto before = snapshot(f());
    const Seen seen = clickSeeing(f(), "Compute");
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, message);
    QVERIFY(seen.modal);
    QVERIFY(seen.okOnly);
    // A refused COMPUTE must leave the window as it was, with no partly filled result.
    QCOMPARE(snapshot(f()), before);
  }

  void computeOnOpeningAndAfterClear() {
    // The boxes open empty; CLEAR leaves one blank in each.
    Seen seen = clickSeeing(f(), "Compute");
    // All four inputs are bad here, yet one message appears, for the angle: checking stops at the
    // first fault.
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, QStringLiteral("Please enter a number for Rotary Axis."));
    click(f(), "Clear");
    const auto before = snapshot(f());
    seen = clickSeeing(f(), "Compute");
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, QStringLiteral("Please enter a number for Rotary Axis."));
    QCOMPARE(snapshot(f()), before);
    QVERIFY(noNonsense(f()));
  }

  // Uses the opening options, B and CCLW, so the picture shows the point of the "B ccw 30" row:
  // 8.6603, 5, 5.
  void picture() {
    type(f(), "RA", "30");
    type(f(), "XA", "10");
    type(f(), "YA", "5");
    type(f(), "ZA", "0");
    click(f(), "Compute");
    QVERIFY(screenshot(f(), QStringLiteral("Rotate")));
  }
};

// Supplies main with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(RotateForm)
#include "rotate_form_test.moc"
