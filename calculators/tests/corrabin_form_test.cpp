// The rotary-head translation window: opening state, tip to pivot point
// and back, normalizing the axis, the two clear buttons, bad input, and its
// picture.
#include <QtTest>

#include <memory>

#include "corrabin/form.h"
#include "tests/formtest.h"

using namespace formtest;

// Drives a real Form1 window through its widgets, so that reading the boxes, computing and writing
// the results are tested together. Each test slot gets a new window from init() and loses it in
// cleanup(), so slots share no window state. A test types with typeAll(), presses a button with
// click() or clickSeeing(), then compares box texts with expect(). Texts are compared, not
// numbers, so "0" and "0.0" count as different. Boxes a test leaves alone keep their opening
// texts, among them the tool axis (0, 0, 1).
class CorrabinForm : public QObject {
  Q_OBJECT

  std::unique_ptr<zem::corrabin::Form1> form;
  // A borrowed pointer for the formtest helpers. The unique_ptr keeps ownership, so it is valid
  // only between init() and cleanup().
  QWidget* f() { return form.get(); }
  QString text(const char* name) { return box(f(), name)->text(); }
  // Types the entries in list order, each replacing what its box held; an empty value just empties
  // the box.
  void typeAll(std::initializer_list<std::pair<const char*, const char*>> entries) {
    for (const auto& [name, value] : entries) type(f(), name, value);
  }
  // A failed QCOMPARE returns from this helper, not from the calling slot: the remaining entries
  // are skipped, the test is marked failed, and the caller goes on.
  void expect(std::initializer_list<std::pair<const char*, const char*>> entries) {
    for (const auto& [name, value] : entries) QCOMPARE(text(name), QString(value));
  }

 private slots:
  // Qt Test calls this before each test slot and, for a slot with a _data table, before each row.
  void init() {
    form = std::make_unique<zem::corrabin::Form1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void opensWithItsTexts() {
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("Rotary Head Translations   ")));
    QVERIFY(form->windowTitle().endsWith(QStringLiteral(" Zemlot")));

    struct Box { const char *name, *text, *tip; };
    const Box boxes[] = {
        {"TipX", "", "X-Axis at tool tip"},
        {"TipY", "", "Y-Axis at tool tip"},
        {"TipZ", "", "Z-Axis tool tip"},
        {"TipI", "0.0", "Tool Axis I-compunent"},
        {"TipJ", "0.0", "Tool Axis J-component"},
        {"TipK", "1.0", "Tool Axis K-component"},
        {"TLgh", "0.0", "Tool Length (tip to spindle face"},
        {"Pivotz", "0.0", "Pivot Z from spindle face to pivot point"},
        {"OrgX", "0.0", "Origin X-Axis"},
        {"OrgY", "0.0", "Origin Y-Axis"},
        {"OrgZ", "0.0", "Origin Z-axis"},
        {"PrgX", "", "X-Axis at pivot point"},
        {"PrgY", "", "Y-Axis at pivot point"},
        {"PrgZ", "", "Z-Axis at pivot point"},
    };
    for (const Box& b : boxes) {
      QLineEdit* e = box(f(), b.name);
      QCOMPARE(e->text(), QString(b.text));
      QVERIFY(!e->isReadOnly());
      QCOMPARE(e->toolTip(), QString(b.tip));
      // family() gives the family asked for, not the one the system substitutes, so this holds on
      // a machine without Tahoma.
      QCOMPARE(e->font().family(), QStringLiteral("Tahoma"));
      QCOMPARE(e->font().pointSizeF(), 12.0);
      QVERIFY(!e->font().bold());
    }
    // The loop finds boxes by name and would miss an extra one; the count catches it.
    QCOMPARE(f()->findChildren<QLineEdit*>().size(), 14);

    const Caption labels[] = {
        {"Label17", "TRANSLATE 3D POINT ALONG TOOL AXIS", ""},
        {"Label16", "  Tool Tip Point", "Tool tip XYZ point"},
        {"Label15", "  Translations and Tool Axis", "Translation values including tool axis"},
        {"Label14", "  Program Pivot Point", "Program pivot XYZ point "},
        {"Label1", "X-Axis", ""},   {"Label2", "Y-Axis", ""},     {"Label3", "Z-Axis", ""},
        {"Labelx", "I-Axis", ""},   {"Label5", "J-Axis", ""},     {"Label6", "K-Axis", ""},
        {"Label7", "Tool Length", ""}, {"Label8", "Pivot Z", ""},
        {"Label4", "X-Origin", ""}, {"Label12", "Y-Origin", ""},  {"Label13", "Z-Origin", ""},
        {"Label9", "X-Axis", ""},   {"Label10", "Y-Axis", ""},    {"Label11", "Z-Axis", ""},
    };
    // Captions must match exactly, including the leading spaces of the headings and the trailing
    // space in the tip of Label14.
    checkCaptions<QLabel>(f(), labels);
    const Caption buttons[] = {
        {"Norm", "NORMALIZE TOOL AXIS", ""},
        {"CompTP", "COMPUTE TIP POINT", "Compute tool tip point"},
        {"CompPP", "COMPUTE PROGRAM POINT", "Compute program pivot point"},
        {"CLR", "CLEAR RESULTS", ""},
        {"Clear", "CLEAR", "Clear values"},
        {"Exit", "EXIT", "Exit utility"},
    };
    checkCaptions<QAbstractButton>(f(), buttons);
    // No frame and no option button.
    QVERIFY(f()->findChildren<QRadioButton*>().isEmpty());
  }

  void opensWithItsFonts() {
    struct Font { const char* name; const char* family; double points; bool bold, underline; };
    const Font fonts[] = {
        {"Label17", "Tahoma", 15.75, true, true},
        {"Label16", "Tahoma", 12, true, false},
        {"Label15", "Tahoma", 12, true, false},
        {"Label14", "Tahoma", 12, true, false},
        {"Label1", "Tahoma", 12, false, false},
        {"Label7", "Tahoma", 12, false, false},
        {"Label13", "Tahoma", 12, false, false},
        {"Norm", "Tahoma", 9.75, true, false},
        {"CLR", "Tahoma", 9.75, true, false},
        {"CompPP", "Tahoma", 9.75, true, false},
        {"CompTP", "MS Sans Serif", 9.75, true, false},
        {"Clear", "MS Sans Serif", 9.75, true, false},
        {"Exit", "MS Sans Serif", 9.75, true, false},
    };
    for (const Font& want : fonts) {
      // Looked up as plain QWidget so that labels and buttons can share one table.
      const QFont font = child<QWidget>(f(), want.name)->font();
      QCOMPARE(font.family(), QString(want.family));
      QCOMPARE(font.pointSizeF(), want.points);
      QCOMPARE(font.bold(), want.bold);
      QCOMPARE(font.underline(), want.underline);
    }
  }

  void tabVisitsControlsInOrder() {
    const QStringList order = {"TipX", "TipY", "TipZ", "TipI", "TipJ", "TipK", "TLgh",
                               "Pivotz", "PrgX", "PrgY", "PrgZ", "CompTP", "Clear", "Exit",
                               "OrgX", "OrgY", "OrgZ", "CompPP", "CLR", "Norm"};
    // focusOrder() follows the focus chain from TipX and skips widgets not named in the list, so
    // labels do not disturb the comparison.
    QCOMPARE(focusOrder(f(), order), order);
  }

  void programPointFromTip() {
    // 15 along (0, 0, 1) from (1, 2, 3), less the origin (1, 1, 1).
    typeAll({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}, {"OrgX", "1"}, {"OrgY", "1"},
             {"OrgZ", "1"}, {"TLgh", "5"}, {"Pivotz", "10"}});
    QCOMPARE(clickSeeing(f(), "CompPP").count, 0);
    // Z is 3 + 15 - 1 = 17, and the way back is 17 + 1 - 15 = 3. The axis is the opening one, as
    // no test step types it.
    expect({{"PrgX", "0"}, {"PrgY", "1"}, {"PrgZ", "17"}});
    // And back, from cleared tip boxes.
    typeAll({{"TipX", ""}, {"TipY", ""}, {"TipZ", ""}});
    QCOMPARE(clickSeeing(f(), "CompTP").count, 0);
    expect({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}});
  }

  void normalizedAxisThereAndBack() {
    typeAll({{"TipI", "1"}, {"TipJ", "0"}, {"TipK", "1"}});
    QCOMPARE(clickSeeing(f(), "Norm").count, 0);
    expect({{"TipI", "0.707107"}, {"TipJ", "0"}, {"TipK", "0.707107"}});

    typeAll({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}, {"TLgh", "5"}, {"Pivotz", "10"}});
    click(f(), "CompPP");
    // The offset is 15 x 0.707107 = 10.6066 along both X and Z: 1 + 10.6066 and 3 + 10.6066.
    expect({{"PrgX", "11.6066"}, {"PrgY", "2"}, {"PrgZ", "13.6066"}});
    // Wrong values on purpose: if CompTP wrote nothing, the old 1, 2, 3 would otherwise still
    // pass.
    typeAll({{"TipX", "9"}, {"TipY", "9"}, {"TipZ", "9"}});
    click(f(), "CompTP");
    expect({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}});
  }

  // Qt Test pairs this with normalize() by name and runs that slot once per row. The columns are
  // strings because the exact text shown is what counts.
  void normalize_data() {
    QTest::addColumn<QString>("i");
    QTest::addColumn<QString>("j");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("ni");
    QTest::addColumn<QString>("nj");
    QTest::addColumn<QString>("nk");
    QTest::newRow("3 0 4") << "3" << "0" << "4" << "0.6" << "0" << "0.8";
    // Length 2: the sign of J survives, and the two zero components must show as "0", not "-0" or
    // "0.0".
    QTest::newRow("0 -2 0") << "0" << "-2" << "0" << "0" << "-1" << "0";
    QTest::newRow("1 2 2") << "1" << "2" << "2" << "0.333333" << "0.666667" << "0.666667";
  }
  void normalize() {
    QFETCH(QString, i);
    QFETCH(QString, j);
    QFETCH(QString, k);
    type(f(), "TipI", i);
    type(f(), "TipJ", j);
    type(f(), "TipK", k);
    click(f(), "Norm");
    QTEST(text("TipI"), "ni");
    QTEST(text("TipJ"), "nj");
    QTEST(text("TipK"), "nk");
  }

  // CompPP must not normalize the axis by itself; if it did, PrgZ would be 15 here.
  void axisIsUsedAsEntered() {
    // (0, 0, 2) doubles the offset: 2 x (5 + 10) above the tip.
    typeAll({{"TipX", "0"}, {"TipY", "0"}, {"TipZ", "0"}, {"TipK", "2"}, {"TLgh", "5"},
             {"Pivotz", "10"}});
    click(f(), "CompPP");
    expect({{"PrgX", "0"}, {"PrgY", "0"}, {"PrgZ", "30"}});
  }

  void clearResultsKeepsTheSetUp() {
    typeAll({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}, {"TipI", "0.6"}, {"TipK", "0.8"},
             {"TLgh", "5"}, {"Pivotz", "10"}, {"OrgX", "4"}});
    // Fills the program boxes first, so that the blanks expected below prove they were cleared.
    click(f(), "CompPP");
    click(f(), "CLR");
    // Cleared boxes hold one space, not an empty text. TipJ, OrgY and OrgZ were never typed and
    // keep their opening "0.0".
    expect({{"TipX", " "}, {"TipY", " "}, {"TipZ", " "}, {"PrgX", " "}, {"PrgY", " "},
            {"PrgZ", " "}, {"TipI", "0.6"}, {"TipJ", "0.0"}, {"TipK", "0.8"}, {"TLgh", "5"},
            {"Pivotz", "10"}, {"OrgX", "4"}, {"OrgY", "0.0"}, {"OrgZ", "0.0"}});
  }

  void clearResetsEverything() {
    typeAll({{"TipX", "1"}, {"TipI", "0.6"}, {"TipK", "0.8"}, {"TLgh", "5"}, {"Pivotz", "10"},
             {"OrgX", "4"}, {"OrgY", "5"}, {"OrgZ", "6"}, {"PrgZ", "7"}});
    click(f(), "Clear");
    // The state after Clear differs from the opening one: "0" and "1" instead of "0.0" and "1.0",
    // and a space in point boxes that opened empty.
    expect({{"TipX", " "}, {"TipY", " "}, {"TipZ", " "}, {"TipI", "0"}, {"TipJ", "0"},
            {"TipK", "1"}, {"TLgh", "0"}, {"Pivotz", "0"}, {"OrgX", "0"}, {"OrgY", "0"},
            {"OrgZ", "0"}, {"PrgX", " "}, {"PrgY", " "}, {"PrgZ", " "}});
  }

  // An empty name means that nothing is typed and the button is pressed on the opening window.
  void badInputIsReported_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    const QString nan = "Value not a number";
    // The opening window has empty tip and program boxes.
    QTest::newRow("opening, program point") << "CompPP" << "" << "" << nan
                                            << "Please enter a number for X-Axis at tool tip.";
    QTest::newRow("opening, tip point") << "CompTP" << "" << "" << nan
                                        << "Please enter a number for X-Axis at pivot point.";
    QTest::newRow("word in K") << "Norm" << "TipK" << "up" << nan
                               << "Please enter a number for Tool Axis K-component.";
    QTest::newRow("blank pivot") << "CompPP" << "Pivotz" << " " << nan
                                 << "Please enter a number for Pivot Z.";
    QTest::newRow("zero axis") << "Norm" << "TipK" << "0" << "Cannot compute"
                               << "The tool axis has no length: I, J and K are all 0.";
    // 1e200 is a readable number, but its square, 1e400, is beyond the range of a double.
    QTest::newRow("huge axis") << "Norm" << "TipK" << "1e200" << "Cannot compute"
                               << "The tool axis is too long to normalize.";
    // Z becomes 3 + 300000 = 300003, above 214748.3647, the largest value that fits 32 bits with
    // four decimals.
    QTest::newRow("too large") << "CompPP" << "TLgh" << "300000" << "Value too large"
                               << "Z-Axis at pivot point is too large to show.";
  }
  void badInputIsReported() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    QFETCH(QString, message);
    // Without a tip point, CompPP would report the empty TipX first and hide the fault under test.
    if (button == "CompPP" && !name.isEmpty())
      typeAll({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}});
    if (!name.isEmpty()) type(f(), name.toUtf8().constData(), typed);
    // Taken after the typing, so that the comparison below sees changes made by the click alone.
    // In the "too large" row X and Y would fit, yet they must not be written either.
    const auto before = snapshot(f());
    const Seen seen = clickSeeing(f(), button.toUtf8().constData());
    // Exactly one box: the first fault ends the action, even when several inputs are bad.
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.text, message);
    QVERIFY(seen.modal);
    QVERIFY(seen.okOnly);
    QCOMPARE(snapshot(f()), before);
    QVERIFY(noNonsense(f()));
  }

  void computeRightAfterClear() {
    typeAll({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}});
    click(f(), "CompPP");
    click(f(), "Clear");
    const auto before = snapshot(f());
    for (const char* button : {"CompPP", "CompTP"}) {
      const Seen seen = clickSeeing(f(), button);
      QCOMPARE(seen.count, 1);
      QCOMPARE(seen.title, QStringLiteral("Value not a number"));
    }
    // Normalizing (0, 0, 1) writes back the same "0", "0", "1" that Clear left, so the snapshot
    // must still match.
    QCOMPARE(clickSeeing(f(), "Norm").count, 0);  // axis (0, 0, 1) after Clear
    QCOMPARE(snapshot(f()), before);
    // The window stays usable.
    typeAll({{"PrgX", "1"}, {"PrgY", "1"}, {"PrgZ", "1"}});
    QCOMPARE(clickSeeing(f(), "CompTP").count, 0);
    // Clear left length, pivot and origin at 0, so the tip coincides with the program point.
    expect({{"TipX", "1"}, {"TipY", "1"}, {"TipZ", "1"}});
  }

  void exitEndsTheWindow() {
    click(f(), "Exit");
    // Exit hides the window but must not delete it: the unique_ptr still owns it and cleanup()
    // frees it.
    QVERIFY(!form->isVisible());
  }

  void picture() {
    typeAll({{"TipX", "1"}, {"TipY", "2"}, {"TipZ", "3"}, {"TipI", "1"}, {"TipJ", "0"},
             {"TipK", "1"}, {"TLgh", "5"}, {"Pivotz", "10"}});
    click(f(), "Norm");
    click(f(), "CompPP");
    // Checks that the picture was saved, not what it shows.
    QVERIFY(screenshot(f(), QStringLiteral("Corrabin")));
  }
};

// Supplies main() with a QApplication. The .moc include after it is needed because the Q_OBJECT
// class is defined in a .cpp file.
QTEST_MAIN(CorrabinForm)
#include "corrabin_form_test.moc"
