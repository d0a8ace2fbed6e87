// TSpinEdit alone: reading, stepping by key and by mouse, the typing filter,
// the change event and the hold-to-repeat timing of its buttons.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <memory>
#include <vector>

#include "errors.h"
#include "report_log.h"
#include "spin_edit.h"

class SpinEditTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  QLineEdit* other_ = nullptr;
  TSpinEdit* box_ = nullptr;
  int changes_ = 0;
  int beeps_ = 0;

  // Types the text as the user would: the box's text replaced by a paste is
  // the one way in that bypasses the filter, so tests start from it.
  void setUserText(const QString& text) {
    QApplication::clipboard()->setText(text);
    box_->editor()->setFocus();
    QTest::keyClick(box_->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box_->editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box_->text(), text);
  }

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    other_ = new QLineEdit(window_.get());
    other_->setGeometry(0, 0, 60, 27);
    box_ = new TSpinEdit(window_.get());
    box_->setGeometry(80, 0, 65, 29);
    box_->setValue(120);
    box_->OnChange = [this] { ++changes_; };
    changes_ = 0;
    beeps_ = 0;
    TSpinEdit::beep = [this] { ++beeps_; };
    window_->resize(200, 60);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  void cleanup() {
    window_.reset();
    TSpinEdit::beep = nullptr;
    QLocale::setDefault(QLocale::c());
  }

  void valueIsTheIntegerConversionOrZero_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << "120" << 120;
    QTest::newRow("negative") << "-7" << -7;
    QTest::newRow("hexadecimal") << "$10" << 16;
    QTest::newRow("letters") << "abc" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("lone sign") << "-" << 0;
    QTest::newRow("decimal separator") << "1.5" << 0;
  }
  void valueIsTheIntegerConversionOrZero() {
    QFETCH(QString, text);
    QFETCH(int, value);
    setUserText(text);
    QCOMPARE(box_->Value(), value);
  }

  // A step writes the value read plus or minus one; by key and by a click
  // on the matching button alike, with one change event each.
  void stepWritesTheValueReadPlusOrMinusOne_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("result");
    QTest::newRow("up") << "120" << 1 << "121";
    QTest::newRow("below zero") << "0" << -1 << "-1";
    QTest::newRow("letters up") << "abc" << 1 << "1";
    QTest::newRow("letters down") << "abc" << -1 << "-1";
    QTest::newRow("decimal separator up") << "1.5" << 1 << "1";
    QTest::newRow("leading zeros") << "007" << 1 << "8";
    QTest::newRow("hexadecimal") << "$10" << -1 << "15";
    QTest::newRow("past the top wraps") << "2147483647" << 1 << "-2147483648";
    QTest::newRow("past the bottom wraps") << "-2147483648" << -1 << "2147483647";
  }
  void stepWritesTheValueReadPlusOrMinusOne() {
    QFETCH(QString, start);
    QFETCH(int, direction);
    QFETCH(QString, result);

    setUserText(start);
    changes_ = 0;
    QTest::keyClick(box_->editor(), direction > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(box_->text(), result);
    QCOMPARE(changes_, 1);

    setUserText(start);
    changes_ = 0;
    QTest::mouseClick(direction > 0 ? box_->upButton() : box_->downButton(), Qt::LeftButton);
    QCOMPARE(box_->text(), result);
    QCOMPARE(changes_, 1);
  }

  void typedCharactersAreFiltered_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("digit") << "C" << int(Qt::Key_7) << "7" << true;
    QTest::newRow("plus") << "C" << int(Qt::Key_Plus) << "+" << true;
    QTest::newRow("minus") << "C" << int(Qt::Key_Minus) << "-" << true;
    QTest::newRow("point, where it separates decimals") << "C" << int(Qt::Key_Period) << "." << true;
    QTest::newRow("comma, where it separates decimals") << "de_DE" << int(Qt::Key_Comma) << "," << true;
    QTest::newRow("point, where it does not") << "de_DE" << int(Qt::Key_Period) << "." << false;
    QTest::newRow("letter") << "C" << int(Qt::Key_A) << "a" << false;
    QTest::newRow("space") << "C" << int(Qt::Key_Space) << " " << false;
    QTest::newRow("enter") << "C" << int(Qt::Key_Return) << "\r" << false;
    QTest::newRow("full-width digit") << "C" << int(Qt::Key_unknown) << "７" << false;
  }
  void typedCharactersAreFiltered() {
    QFETCH(QString, locale);
    QFETCH(int, key);
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QLocale::setDefault(QLocale(locale));
    box_->editor()->setFocus();
    box_->editor()->end(false);
    QTest::sendKeyEvent(QTest::Click, box_->editor(), Qt::Key(key), typed, Qt::NoModifier);
    QCOMPARE(box_->text(), accepted ? "120" + typed : QStringLiteral("120"));
    QCOMPARE(changes_, accepted ? 1 : 0);
    QCOMPARE(beeps_, accepted ? 0 : 1);
  }

  // Editing keys and the clipboard pass the filter, and each edit raises
  // the change event once; pasted text is taken as it is.
  void everyUserEditRaisesOneChange() {
    box_->editor()->setFocus();
    box_->editor()->end(false);
    QTest::keyClick(box_->editor(), Qt::Key_Backspace);
    QCOMPARE(box_->text(), QStringLiteral("12"));
    QCOMPARE(changes_, 1);

    QTest::keyClick(box_->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box_->editor(), Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(box_->text(), QString());
    QCOMPARE(changes_, 2);

    QApplication::clipboard()->setText(QStringLiteral("x y"));
    QTest::keyClick(box_->editor(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box_->text(), QStringLiteral("x y"));
    QCOMPARE(changes_, 3);
    QCOMPARE(box_->Value(), 0);
    QCOMPARE(beeps_, 0);
  }

  void setValueRaisesChangeOnlyWhenTheTextChanges() {
    box_->setValue(120);
    QCOMPARE(changes_, 0);
    box_->setValue(-5);
    QCOMPARE(box_->text(), QStringLiteral("-5"));
    QCOMPARE(changes_, 1);
    // "+7" reads as 7, but its text is not the one 7 writes.
    setUserText(QStringLiteral("+7"));
    changes_ = 0;
    box_->setValue(7);
    QCOMPARE(box_->text(), QStringLiteral("7"));
    QCOMPARE(changes_, 1);
  }

  // A drawing that sets a value must see a failure of the change handler.
  void failureOfTheChangeHandlerLeavesThroughSetValue() {
    box_->OnChange = [] { throw yabane::EConvertError("'x' は整数ではありません"); };
    QVERIFY_THROWS_EXCEPTION(yabane::EConvertError, box_->setValue(5));
    QCOMPARE(box_->text(), QStringLiteral("5"));
  }

  void failureOfAUserStepIsReportedAndTheTextStays() {
    ReportLog reports;
    box_->OnChange = [] { throw yabane::EConvertError("'x' は整数ではありません"); };
    box_->editor()->setFocus();
    QTest::keyClick(box_->editor(), Qt::Key_Up);
    QCOMPARE(reports.texts, QStringList{QStringLiteral("'x' は整数ではありません.")});
    QCOMPARE(box_->text(), QStringLiteral("121"));
    QCOMPARE(QApplication::focusWidget(), box_->editor());
  }

  void keyboardEntrySelectsAllMouseEntryDoesNot() {
    other_->setFocus();
    QTest::keyClick(other_, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), box_->editor());
    QCOMPARE(box_->editor()->selectedText(), QStringLiteral("120"));

    other_->setFocus();
    QTest::mousePress(box_->downButton(), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), box_->editor());
    QTest::mouseRelease(box_->downButton(), Qt::LeftButton);
    QCOMPARE(box_->text(), QStringLiteral("119"));
  }

  void releaseOffTheButtonDoesNotStep() {
    QTest::mousePress(box_->upButton(), Qt::LeftButton);
    const QPoint outside(-20, -20);
    QTest::mouseMove(box_->upButton(), outside);
    QTest::mouseRelease(box_->upButton(), Qt::LeftButton, {}, outside);
    QCOMPARE(changes_, 0);
    QCOMPARE(box_->text(), QStringLiteral("120"));
  }

  // Held down: a step 400 ms after the press, then one every 100 ms, and
  // the step of the release at the end.
  void holdingRepeatsAfterTheFirstDelay() {
    std::vector<qint64> stepTimes;
    QElapsedTimer sincePress;
    box_->OnChange = [&] { stepTimes.push_back(sincePress.nsecsElapsed()); };
    sincePress.start();
    QTest::mousePress(box_->upButton(), Qt::LeftButton);
    QVERIFY(stepTimes.empty());
    QTRY_VERIFY_WITH_TIMEOUT(stepTimes.size() >= 4, 10000);
    const std::size_t repeated = stepTimes.size();
    QTest::mouseRelease(box_->upButton(), Qt::LeftButton);
    QCOMPARE(stepTimes.size(), repeated + 1);
    QCOMPARE(box_->text(), QString::number(120 + static_cast<int>(repeated) + 1));

    // Timers never fire early, and a repeating one keeps its cadence: a step
    // seen late on a busy machine is followed by one on time, so two seen
    // steps may lie closer than 100 ms. What never happens is step k before
    // 400 + 100 k ms from the press; a shorter first delay or a faster
    // repeat breaks that by the second or third step.
    constexpr qint64 ms = 1'000'000;
    for (std::size_t k = 0; k < repeated; ++k)
      QVERIFY2(stepTimes[k] >= (400 + 100 * static_cast<qint64>(k)) * ms,
               qPrintable(QStringLiteral("step %1 at %2 ms").arg(k).arg(stepTimes[k] / ms)));
  }

  // A failure in a repeated step lets the button go: one report, no more
  // steps while the box is up or after it.
  void failureWhileHeldStopsTheRepeat() {
    ReportLog reports;
    bool downDuringReport = true;
    reports.onReport = [&] { downDuringReport = box_->upButton()->isDown(); };
    int steps = 0;
    box_->OnChange = [&] {
      ++steps;
      throw yabane::EConvertError("'x' は整数ではありません");
    };
    QTest::mousePress(box_->upButton(), Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(reports.texts.size(), 1, 10000);
    QVERIFY(!downDuringReport);
    QTest::qWait(350);
    QTest::mouseRelease(box_->upButton(), Qt::LeftButton);
    QCOMPARE(steps, 1);
    QCOMPARE(reports.texts.size(), 1);
    QCOMPARE(box_->text(), QStringLiteral("121"));
  }
};

QTEST_MAIN(SpinEditTest)
#include "spin_edit_test.moc"
