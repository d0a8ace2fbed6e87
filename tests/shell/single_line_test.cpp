// Line breaks that reach a box of the window by pasting, dropping or an
// input method: every edit box and spin box keeps the inserted text up to
// its first break, and so reads and draws the number shown.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <memory>

#include "form.h"
#include "reference.h"
#include "report_log.h"

using yabane::FormModel;

namespace {

// The window's single-line boxes: its edit boxes and the spin boxes'
// editors, by name.
QLineEdit* boxNamed(TForm1& form, const QString& name) {
  if (name == QLatin1String("SpinEdit1")) return form.SpinEdit1->editor();
  if (name == QLatin1String("SpinEdit2")) return form.SpinEdit2->editor();
  return form.findChild<QLineEdit*>(name);
}

const QStringList boxes = {"Edit1", "Edit2", "Edit3", "Edit5", "Edit6", "Edit7", "Edit8",
                           "Edit9", "Edit10", "Edit11", "Edit12", "SpinEdit1", "SpinEdit2"};

void paste(QLineEdit* box, const QString& text) {
  QApplication::clipboard()->setText(text);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// Dragged in and dropped at the box's left edge, so it goes before the
// text there.
void drop(QLineEdit* box, const QString& text) {
  QMimeData data;
  data.setText(text);
  const QPoint at(2, box->height() / 2);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &enter);
  QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &move);
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box, &drop);
}

void commitInputMethod(QLineEdit* box, const QString& text) {
  box->setFocus();
  QInputMethodEvent commit;
  commit.setCommitString(text);
  QCoreApplication::sendEvent(box, &commit);
}

}  // namespace

class SingleLineTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportLog> reports_;
  std::unique_ptr<TForm1> form_;

 private slots:
  void initTestCase() {
    reports_ = std::make_unique<ReportLog>();
    TSpinEdit::beep = [] {};
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanupTestCase() { form_.reset(); }

  // Each box starts from "19" with the cursor after the 1, so that what an
  // insertion keeps shows on both sides of it. A spin box refuses typed
  // text with a break (an input method's too) as it refuses Enter; pasted
  // and dropped text it takes unfiltered.
  void aBreakEndsTheInsertedText_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("expected");
    const std::pair<const char*, QString> breaks[] = {
        {"LF", "\n"}, {"CRLF", "\r\n"}, {"CR", "\r"}, {"paragraph separator", QString(QChar(0x2029))}};
    for (const QString& box : boxes) {
      const bool spin = box.startsWith(QLatin1String("Spin"));
      for (const auto& [breakName, lineBreak] : breaks) {
        for (const char* method : {"paste", "drop", "input method"}) {
          const QString expected = QLatin1String(method) == QLatin1String("drop") ? "2519"
                                   : spin && QLatin1String(method) == QLatin1String("input method")
                                       ? "19"
                                       : "1259";
          QTest::addRow("%s, %s, %s", qPrintable(box), method, breakName)
              << box << method << lineBreak << expected;
        }
      }
    }
  }
  void aBreakEndsTheInsertedText() {
    QFETCH(QString, box);
    QFETCH(QString, method);
    QFETCH(QString, lineBreak);
    QFETCH(QString, expected);
    QLineEdit* edit = boxNamed(*form_, box);
    QVERIFY(edit != nullptr);
    edit->setText(QStringLiteral("19"));
    edit->setCursorPosition(1);
    const QString inserted = QStringLiteral("25") + lineBreak + QStringLiteral("7");
    if (method == QLatin1String("paste")) paste(edit, inserted);
    if (method == QLatin1String("drop")) drop(edit, inserted);
    if (method == QLatin1String("input method")) commitInputMethod(edit, inserted);
    QCOMPARE(edit->text(), expected);
    if (expected == QLatin1String("1259")) QCOMPARE(edit->cursorPosition(), 3);
    QCOMPARE(reports_->texts, QStringList());
  }

  // A spin box takes the pasted number before the break, draws the
  // comparison for it and steps on from it. A window at its start values.
  void aSpinBoxDrawsThePastedNumber() {
    form_ = std::make_unique<TForm1>();
    form_->SpinEdit1->editor()->selectAll();
    paste(form_->SpinEdit1->editor(), QStringLiteral("25\r\n"));
    QCOMPARE(form_->SpinEdit1->Value(), 25);
    const auto withLength = [](std::int32_t length) {
      return referenceDrawing([](FormModel&) {}, [length](FormModel& m) {
        m.setValue(yabane::SpinEdit::SpinEdit1, length);
      });
    };
    QVERIFY(pixelsOf(form_->Image2) == withLength(25).image2);
    QTest::keyClick(form_->SpinEdit1->editor(), Qt::Key_Up);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("26"));
    QVERIFY(pixelsOf(form_->Image2) == withLength(26).image2);
  }

  // Edit6 redraws on the pasted number, with no message.
  void theInteriorGreyTakesThePastedNumber() {
    form_ = std::make_unique<TForm1>();
    form_->Edit6->selectAll();
    paste(form_->Edit6, QStringLiteral("128\n"));
    QCOMPARE(form_->Edit6->text(), QStringLiteral("128"));
    QCOMPARE(reports_->texts, QStringList());
    const Reference expected = referenceDrawing([](FormModel& m) { m.setText(yabane::EditBox::Edit6, "128"); });
    QVERIFY(pixelsOf(form_->Image2) == expected.image2);
  }
};

QTEST_MAIN(SingleLineTest)
#include "single_line_test.moc"
