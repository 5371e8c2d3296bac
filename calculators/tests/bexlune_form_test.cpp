// The inverse-time feed window: opening state, the two computations, the
// messages for missing and bad input, Clear and Exit, and its picture.
#include <QButtonGroup>
#include <QGroupBox>
#include <QtTest>

#include <memory>

#include "bexlune/form.h"
#include "tests/formtest.h"

using namespace formtest;

// Qt Test calls init and cleanup around each test function, and around each data row, so every
// test works on a freshly opened window and none depends on what another has typed. Controls are
// found by name through the formtest helpers, and the expected texts are written out as literals,
// so a change of wording or rounding in the window has to be repeated here.
class BexluneForm : public QObject {
  Q_OBJECT

  std::unique_ptr<zem::bexlune::Form1> form;
  QWidget* f() { return form.get(); }
  QString text(const char* name) { return box(f(), name)->text(); }

 private slots:
  // The window is shown and exposed before the test goes on, since focus and clicks need it on
  // screen. A failed check here makes Qt Test skip the test function.
  void init() {
    form = std::make_unique<zem::bexlune::Form1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
  }
  void cleanup() { form.reset(); }

  void opensWithItsTexts() {
    QVERIFY(form->windowTitle().startsWith(QStringLiteral("Inverse Time Feed   ")));
    QVERIFY(form->windowTitle().endsWith(QStringLiteral(" Zemlot")));

    // The opening texts describe a move from (0, 0, 0) to (1, 1, 1) at feed 12, which later tests
    // use without typing it. DR is the one difference that can be typed into.
    struct Box { const char *name, *text; bool readOnly; const char* tip; };
    const Box boxes[] = {
        {"LX", "0", false, "Previous X-axis position"},
        {"LY", "0", false, "Previous Y-axis position"},
        {"LZ", "0", false, "Previous Z-axis position"},
        {"LR", "0", false, "Previous Rotary Axis"},
        {"CX", "1", false, "Current X-axis position"},
        {"CY", "1", false, "Current Y-axis position"},
        {"CZ", "1", false, "Current Z-axis position"},
        {"CR", "0", false, "Current Rotary Axis"},
        {"DX", "", true, "X-axis difference"},
        {"DY", "", true, "Y-axis difference"},
        {"DZ", "", true, "Z-axis difference"},
        {"DR", "", false, "Rotary Axis Difference"},
        {"Dist", "", true, "Cut distance in units"},
        {"Time", "", true, "Time for cut"},
        {"FR", "12", false, "Input/Output feed rate"},
        {"IVT", "", false, "Input/Output feed rate number"},
    };
    for (const Box& b : boxes) {
      QLineEdit* e = box(f(), b.name);
      QCOMPARE(e->text(), QString(b.text));
      QCOMPARE(e->isReadOnly(), b.readOnly);
      QCOMPARE(e->toolTip(), QString(b.tip));
      QCOMPARE(e->font().family(), QStringLiteral("Tahoma"));
      QCOMPARE(e->font().pointSizeF(), 12.0);
      QVERIFY(!e->font().bold());
    }

    const Caption labels[] = {
        {"Label12", "INVERSE TIME FEED RATE CALCULATOR",
         "Feed Number(sec) = Rate(upm) / Distance(units)"},
        {"Label8", "X-Axis \"", ""},
        {"Label9", "Y-Axis \"", ""},
        {"Label10", "Z-Axis \"", ""},
        {"Label11", "Rotary (Deg)", ""},
        {"Label1", "Previous Position", "Previous (last) cutter position"},
        {"Label2", "Current Position", "Current cutter position (to apply feed)"},
        {"Label3", "Delta \"", "Delta = Current - Previous"},
        {"Label5", "Distance \"", "Distance = Square Root of the Sum of the squares of each delta "},
        {"Label6", "Time", "Time = Distance / Rate"},
        {"Label4", "UPM Feed", "Rate = Distance X FRN"},
        {"Label7", "1/T FRN", "FRN = Rate / Distance"},
    };
    checkCaptions<QLabel>(f(), labels);
    const Caption buttons[] = {
        {"ComIVT", "Compute 1/T FRN", "Using UPM feed, Compute 1/T Feed Rate Number"},
        {"CompUPM", "Compute UPM Feed", "Using 1/T FRN, Compute UPM Feed Rate"},
        {"CLEAR", "Clear", "Clear values"},
        {"CmdEx", "Exit", "Exit menu"},
        {"Option4", "Minutes", "Time in Minutes"},
        {"Option5", "Seconds", "Time in Seconds"},
        {"Option1", "A-Rotary", "Rotary A-axis"},
        {"Option2", "B-Rotary", "Rotary B-Axis"},
        {"Option3", "C-Rotary", "Rotary C-axis"},
    };
    // QAbstractButton is the common base of push and option buttons, so one table covers both.
    checkCaptions<QAbstractButton>(f(), buttons);
    auto* frame = child<QGroupBox>(f(), "Frame1");
    QCOMPARE(frame->title(), QStringLiteral("Inverse Time Output"));
    QCOMPARE(child<QWidget>(f(), "Option4")->parentWidget(), frame);
    QCOMPARE(child<QWidget>(f(), "Option5")->parentWidget(), frame);
  }

  void opensWithItsFonts() {
    const QFont title = child<QLabel>(f(), "Label12")->font();
    QCOMPARE(title.family(), QStringLiteral("Tahoma"));
    QCOMPARE(title.pointSizeF(), 15.75);
    QVERIFY(title.bold());
    QVERIFY(title.underline());
    // Labels, options, the frame and the buttons: Tahoma 12 bold.
    for (const char* name : {"Label1", "Label6", "Label8", "Label11", "Label4", "Label7", "Option1",
                             "Option5", "Frame1", "ComIVT", "CompUPM", "CLEAR", "CmdEx"}) {
      const QFont font = child<QWidget>(f(), name)->font();
      QCOMPARE(font.family(), QStringLiteral("Tahoma"));
      QCOMPARE(font.pointSizeF(), 12.0);
      QVERIFY2(font.bold(), name);
      QVERIFY(!font.underline());
    }
  }

  // With neither time unit chosen the caption is the bare word; a first ComIVT adds the unit and,
  // as frnFromOpeningValues shows, counts in minutes.
  void opensWithNoOptionSelected() {
    for (const char* name : {"Option1", "Option2", "Option3", "Option4", "Option5"})
      QVERIFY2(!child<QRadioButton>(f(), name)->isChecked(), name);
    QCOMPARE(child<QLabel>(f(), "Label6")->text(), QStringLiteral("Time"));
  }

  void optionGroupsAreIndependent() {
    // Time unit: Option4/Option5; rotary axis: Option1 to Option3.
    auto on = [this](const char* name) { return child<QRadioButton>(f(), name)->isChecked(); };
    // Option5 and Option2 must stay on together, which they would not if all five options shared
    // one exclusive group. Each further click may release only an option of its own group.
    click(f(), "Option5");
    click(f(), "Option2");
    QVERIFY(on("Option5") && on("Option2"));
    click(f(), "Option4");
    QVERIFY(on("Option4") && !on("Option5") && on("Option2"));
    click(f(), "Option3");
    QVERIFY(on("Option4") && on("Option3") && !on("Option2") && !on("Option1"));
  }

  // The list holds the 16 boxes, read-only ones too, the four buttons and the five options. The
  // rotary boxes come after CmdEx, away from the other positions.
  void tabVisitsControlsInOrder() {
    const QStringList order = {"LX", "LY", "LZ", "CX", "CY", "CZ", "FR", "Dist", "Time",
                               "IVT", "ComIVT", "DX", "DY", "DZ", "CLEAR", "CompUPM", "CmdEx",
                               "LR", "CR", "DR", "Option1", "Option2", "Option3", "Option4",
                               "Option5"};
    QCOMPARE(focusOrder(f(), order), order);
  }

  void frnFromOpeningValues() {
    // (0,0,0) to (1,1,1) at 12 per minute: distance sqrt 3.
    Seen seen = clickSeeing(f(), "ComIVT");
    // No unit is selected, so minutes apply: the time is 1.7321 / 12 = 0.1443 and the FRN 12 /
    // 1.7321 = 6.9282.
    QCOMPARE(seen.count, 0);
    QCOMPARE(text("DX"), QStringLiteral("1"));
    QCOMPARE(text("DY"), QStringLiteral("1"));
    QCOMPARE(text("DZ"), QStringLiteral("1"));
    QCOMPARE(text("DR"), QStringLiteral("0"));
    QCOMPARE(text("Dist"), QStringLiteral("1.7321"));
    QCOMPARE(text("Time"), QStringLiteral("0.1443"));
    QCOMPARE(text("IVT"), QStringLiteral("6.9282"));
    QCOMPARE(child<QLabel>(f(), "Label6")->text(), QStringLiteral("Time (Min.)"));

    // In seconds the time grows and the FRN shrinks by a factor of 60: 0.14434 x 60 = 8.6603, and
    // 1 / 8.6603 = 0.1155.
    click(f(), "Option5");
    click(f(), "ComIVT");
    QCOMPARE(text("Time"), QStringLiteral("8.6603"));
    QCOMPARE(text("IVT"), QStringLiteral("0.1155"));
    QCOMPARE(child<QLabel>(f(), "Label6")->text(), QStringLiteral("Time (Sec.)"));

    click(f(), "Option4");
    click(f(), "ComIVT");
    QCOMPARE(text("Time"), QStringLiteral("0.1443"));
    QCOMPARE(child<QLabel>(f(), "Label6")->text(), QStringLiteral("Time (Min.)"));
  }

  void frnOfRotaryMove_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("A") << "Option1";
    QTest::newRow("B") << "Option2";
    QTest::newRow("C") << "Option3";
  }
  void frnOfRotaryMove() {
    // Quarter turn at X 100: the arc is 0.25 x 200 x 3.14159 whichever
    // rotary option is selected.
    QFETCH(QString, option);
    click(f(), option.toUtf8().constData());
    // X is the same at both ends, so the arc is the whole distance: 157.0795 / 12 = 13.09 for the
    // time and 12 / 157.0795 = 0.0764 for the FRN. The current Y and Z must be set to 0, as they
    // open at 1.
    type(f(), "LX", "100");
    type(f(), "CX", "100");
    type(f(), "CY", "0");
    type(f(), "CZ", "0");
    type(f(), "CR", "90");
    QCOMPARE(clickSeeing(f(), "ComIVT").count, 0);
    QCOMPARE(text("DR"), QStringLiteral("157.0795"));
    QCOMPARE(text("Dist"), QStringLiteral("157.0795"));
    QCOMPARE(text("Time"), QStringLiteral("13.09"));
    QCOMPARE(text("IVT"), QStringLiteral("0.0764"));
  }

  // The move from (0, 0, 0) to (1, 2, 2) has length 3, so FRN 5 gives feed 5 x 3 = 15 and time 3 /
  // 15 = 0.2. Seconds are selected, yet the time stays in minutes: this computation does not
  // follow the unit. The typed rotary values do not lengthen the distance either.
  void feedFromFrn() {
    type(f(), "CX", "1");
    type(f(), "CY", "2");
    type(f(), "CZ", "2");
    type(f(), "LR", "30");
    type(f(), "CR", "200");
    type(f(), "DR", "7");
    type(f(), "IVT", "5");
    click(f(), "Option5");
    QCOMPARE(clickSeeing(f(), "CompUPM").count, 0);
    QCOMPARE(text("DX"), QStringLiteral("1"));
    QCOMPARE(text("DY"), QStringLiteral("2"));
    QCOMPARE(text("DZ"), QStringLiteral("2"));
    QCOMPARE(text("Dist"), QStringLiteral("3"));
    QCOMPARE(text("Time"), QStringLiteral("0.2"));
    QCOMPARE(text("FR"), QStringLiteral("15"));
    // Left alone: the rotary boxes, the FRN and the time caption.
    QCOMPARE(text("DR"), QStringLiteral("7"));
    QCOMPARE(text("IVT"), QStringLiteral("5"));
    QCOMPARE(child<QLabel>(f(), "Label6")->text(), QStringLiteral("Time"));
  }

  // Both buttons need the six linear positions, hence the loop. The feed is needed only by ComIVT
  // and the FRN only by CompUPM, because each button writes the other's input. addRow puts the
  // button into the row name to keep the names distinct.
  void emptyBoxIsReported_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("empty");
    QTest::addColumn<QString>("message");
    const char* const buttons[] = {"ComIVT", "CompUPM"};
    for (const char* button : buttons) {
      QTest::addRow("%s LX", button) << button << "LX" << "Please enter value for Previous X-axis.";
      QTest::addRow("%s LY", button) << button << "LY" << "Please enter value for Previous Y-axis.";
      QTest::addRow("%s LZ", button) << button << "LZ" << "Please enter value for Previous Z-axis.";
      QTest::addRow("%s CX", button) << button << "CX" << "Please enter value for Current X-axis.";
      QTest::addRow("%s CY", button) << button << "CY" << "Please enter value for Current Y-axis.";
      QTest::addRow("%s CZ", button) << button << "CZ" << "Please enter value for Current Z-axis.";
    }
    QTest::newRow("ComIVT FR") << "ComIVT" << "FR" << "Please enter value for UPM Feed.";
    QTest::newRow("CompUPM IVT") << "CompUPM" << "IVT" << "Please enter value for 1/T FRN.";
  }
  void emptyBoxIsReported() {
    QFETCH(QString, button);
    QFETCH(QString, empty);
    QFETCH(QString, message);
    // IVT opens empty and would be a second empty box in the CompUPM rows. It is filled before the
    // row's own box is emptied, so the IVT row still ends up with IVT empty.
    type(f(), "IVT", "5");
    type(f(), empty.toUtf8().constData(), "");
    // Taken after the typing: the comparison at the end requires that a refused computation leaves
    // the window as it was.
    const auto before = snapshot(f());
    const Seen seen = clickSeeing(f(), button.toUtf8().constData());
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Value missing"));
    QCOMPARE(seen.text, message);
    QVERIFY(seen.modal);
    QVERIFY(seen.okOnly);
    QCOMPARE(snapshot(f()), before);
  }

  // LY is emptied before LX, yet LX is the one named: the boxes are checked in a fixed order, not
  // in the order of typing, and a single message appears however many are empty.
  void onlyFirstEmptyBoxIsReported() {
    type(f(), "LY", "");
    type(f(), "LX", "");
    type(f(), "FR", "");
    Seen seen = clickSeeing(f(), "ComIVT");
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, QStringLiteral("Please enter value for Previous X-axis."));
  }

  void feedBoxIsNotNeededForFrnToFeed() {
    // "Compute UPM Feed" writes the feed; an empty feed box is no fault.
    type(f(), "FR", "");
    // 2 x 1.7321 = 3.4641, of which the feed box shows three decimals; the distance box shows
    // four.
    type(f(), "IVT", "2");
    QCOMPARE(clickSeeing(f(), "CompUPM").count, 0);
    QCOMPARE(text("FR"), QStringLiteral("3.464"));
  }

  void textThatIsNoNumberIsReported_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("what");
    // A single blank is no empty box: it is reported as no number.
    QTest::newRow("blank LX") << "ComIVT" << "LX" << " " << "Previous X-axis";
    QTest::newRow("word CZ") << "CompUPM" << "CZ" << "abc" << "Current Z-axis";
    QTest::newRow("comma FR") << "ComIVT" << "FR" << "1,5" << "UPM Feed";
    // The rotary boxes differ from the other positions: when empty they are reported as no number,
    // not as a missing value.
    QTest::newRow("empty LR") << "ComIVT" << "LR" << "" << "Previous Rotary Axis";
    QTest::newRow("empty CR") << "ComIVT" << "CR" << "" << "Current Rotary Axis";
    QTest::newRow("inf IVT") << "CompUPM" << "IVT" << "inf" << "1/T FRN";
  }
  void textThatIsNoNumberIsReported() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, what);
    type(f(), "IVT", "5");
    type(f(), name.toUtf8().constData(), typed);
    const auto before = snapshot(f());
    const Seen seen = clickSeeing(f(), button.toUtf8().constData());
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.title, QStringLiteral("Value not a number"));
    QCOMPARE(seen.text, QStringLiteral("Please enter a number for %1.").arg(what));
    QVERIFY(seen.okOnly);
    QCOMPARE(snapshot(f()), before);
  }

  // CompUPM accepts rotary texts that ComIVT reports, since its distance leaves the rotary move
  // out.
  void rotaryBoxesAreNotReadForFrnToFeed() {
    type(f(), "LR", "x");
    type(f(), "CR", "");
    type(f(), "IVT", "5");
    QCOMPARE(clickSeeing(f(), "CompUPM").count, 0);
  }

  // Two kinds of refusal: a feed, distance or FRN of 0, and a finite result beyond what the window
  // shows. For the FRN that is 1e9 / 1.7321, about 5.8e8, and for the feed 2e6 x 1.7321, about
  // 3.5e6.
  void uncomputableIsReported_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero feed") << "ComIVT" << "FR" << "0" << "UPM Feed must not be 0.";
    QTest::newRow("no move") << "ComIVT" << "CX" << "0" << "The move has no length: Distance is 0.";
    QTest::newRow("zero FRN") << "CompUPM" << "IVT" << "0" << "1/T FRN must not be 0.";
    QTest::newRow("large") << "ComIVT" << "CX" << "300000" << "X-axis difference is too large to show.";
    QTest::newRow("huge FRN") << "ComIVT" << "FR" << "1e9" << "1/T FRN is too large to show.";
    QTest::newRow("huge feed") << "CompUPM" << "IVT" << "2e6" << "UPM Feed is too large to show.";
  }
  void uncomputableIsReported() {
    QFETCH(QString, button);
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    type(f(), "IVT", "5");
    // Both CX rows pass through here. With CY and CZ at 0 only X can move: the typed 0 then leaves
    // no move at all, and 300000 a move along X alone.
    if (name == "CX") {  // make the move the same at both ends
      type(f(), "CY", "0");
      type(f(), "CZ", "0");
    }
    type(f(), name.toUtf8().constData(), typed);
    const auto before = snapshot(f());
    const Seen seen = clickSeeing(f(), button.toUtf8().constData());
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, message);
    QVERIFY(seen.okOnly);
    QCOMPARE(snapshot(f()), before);
    QVERIFY(noNonsense(f()));
  }

  void clearSetsZerosAndBlanks() {
    // Options are selected and a result computed first, so that there are values to wipe and
    // selections that could be lost.
    click(f(), "Option5");
    click(f(), "Option3");
    click(f(), "ComIVT");
    click(f(), "CLEAR");
    // The feed goes to 0, not back to its opening 12, and the current point falls on the previous
    // one, so neither button can compute until something is typed.
    for (const char* name : {"IVT", "FR", "CX", "CY", "CZ", "CR", "LX", "LY", "LZ", "LR"})
      QCOMPARE(text(name), QStringLiteral("0"));
    for (const char* name : {"Time", "Dist", "DX", "DY", "DZ", "DR"})
      QCOMPARE(text(name), QStringLiteral(" "));
    // Options and the time caption stay.
    QVERIFY(child<QRadioButton>(f(), "Option5")->isChecked());
    QVERIFY(child<QRadioButton>(f(), "Option3")->isChecked());
    QCOMPARE(child<QLabel>(f(), "Label6")->text(), QStringLiteral("Time (Sec.)"));
  }

  // After Clear both the rate and the distance are 0; the message names the rate, so that is
  // checked first. One snapshot serves for both refused clicks.
  void computeRightAfterClear() {
    click(f(), "CLEAR");
    const auto before = snapshot(f());
    Seen seen = clickSeeing(f(), "ComIVT");
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, QStringLiteral("UPM Feed must not be 0."));
    seen = clickSeeing(f(), "CompUPM");
    QCOMPARE(seen.count, 1);
    QCOMPARE(seen.text, QStringLiteral("1/T FRN must not be 0."));
    QCOMPARE(snapshot(f()), before);
    QVERIFY(noNonsense(f()));
    // The window stays usable.
    type(f(), "FR", "12");
    type(f(), "CX", "3");
    type(f(), "CY", "4");
    QCOMPARE(clickSeeing(f(), "ComIVT").count, 0);
    QCOMPARE(text("Dist"), QStringLiteral("5"));
  }

  // Closing hides the window, but the form object lives until cleanup, so it can still be asked.
  void exitEndsTheWindow() {
    click(f(), "CmdEx");
    QVERIFY(!form->isVisible());
  }

  void picture() {
    click(f(), "Option4");
    click(f(), "Option2");
    click(f(), "ComIVT");
    QVERIFY(screenshot(f(), QStringLiteral("Bexlune")));
  }
};

// Supplies main with an application object. The moc include that follows is needed because the
// Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(BexluneForm)
#include "bexlune_form_test.moc"
