// Closing the window ends the event loop with exit code 0, by every way the
// close button or the frame offers, with nothing asked.
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

#include "bounded_exec.h"
#include "form.h"
#include "report_log.h"

using Action = std::function<void(TForm1&)>;
Q_DECLARE_METATYPE(Action)

class ClosingTest : public QObject {
  Q_OBJECT

 private slots:
  void closesWithExitCodeZero_data() {
    QTest::addColumn<Action>("action");
    QTest::newRow("click") << Action([](TForm1& f) { QTest::mouseClick(f.BitBtn1, Qt::LeftButton); });
    // Right after start the close button has the focus.
    QTest::newRow("enter at start") << Action([](TForm1& f) { QTest::keyClick(f.windowHandle(), Qt::Key_Return); });
    QTest::newRow("space at start") << Action([](TForm1& f) { QTest::keyClick(f.windowHandle(), Qt::Key_Space); });
    QTest::newRow("alt+c in an edit box") << Action([](TForm1& f) {
      f.Edit1->setFocus();
      QTest::keyClick(f.Edit1, Qt::Key_C, Qt::AltModifier);
    });
    QTest::newRow("c on a button") << Action([](TForm1& f) {
      f.Button1->setFocus();
      QTest::keyClick(f.Button1, Qt::Key_C);
    });
    QTest::newRow("c on a radio item") << Action([](TForm1& f) {
      f.RadioGroup2->item(0)->setFocus();
      QTest::keyClick(f.RadioGroup2->item(0), Qt::Key_C);
    });
    QTest::newRow("frame's close button") << Action([](TForm1& f) { f.windowHandle()->close(); });
  }
  void closesWithExitCodeZero() {
    QFETCH(Action, action);
    ReportLog reports;
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QTimer::singleShot(0, &form, [&] { action(form); });
    QCOMPARE(boundedExec(), 0);
    QVERIFY(!form.isVisible());
    QCOMPARE(reports.texts, QStringList());
  }

  // Where a key types text, C is only a letter.
  void cInAnEditBoxIsALetter() {
    ReportLog reports;
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.Edit3->setFocus();
    form.Edit3->end(false);
    QTest::keyClick(form.Edit3, Qt::Key_C);
    QCOMPARE(form.Edit3->text(), QStringLiteral("c:\\stimulus.bmpc"));
    QTest::qWait(200);
    QVERIFY(form.isVisible());
  }
};

QTEST_MAIN(ClosingTest)
#include "closing_test.moc"
