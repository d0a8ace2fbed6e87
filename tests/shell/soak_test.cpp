// A long seeded run of random input on the real window: typing, pasting and
// input-method text in every box, spin steps by key, by click and by holding
// a button, radio items by mouse and arrow keys, drawings, and saves to good
// and bad paths. Each event's own outcome is checked as it happens; after
// the run the window must still answer, draw exactly what a fresh model
// draws for the same settings, and hold no more heap than after warm-up.
//
// YABANE_SOAK_EVENTS sets the number of events, YABANE_SOAK_SEED replays a
// run whose seed a failure printed.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <random>
#include <utility>

#include <malloc.h>
#include <unistd.h>

#include "bmp.h"
#include "form.h"
#include "int_text.h"
#include "reference.h"
#include "report_log.h"
#include "soak_input.h"

using yabane::EditBox;

namespace {

// The numeric edit boxes, each with its control in the model and a range
// of values that always draw.
struct NumberBox {
  QLineEdit* TForm1::*edit;
  EditBox box;
  int low;
  int high;
};
const NumberBox numberBoxes[] = {
    {&TForm1::Edit1, EditBox::Edit1, 10, 300},  {&TForm1::Edit2, EditBox::Edit2, 1, 120},
    {&TForm1::Edit5, EditBox::Edit5, 0, 255},   {&TForm1::Edit6, EditBox::Edit6, 0, 255},
    {&TForm1::Edit7, EditBox::Edit7, 1, 4},     {&TForm1::Edit8, EditBox::Edit8, 0, 6},
    {&TForm1::Edit9, EditBox::Edit9, 0, 255},   {&TForm1::Edit10, EditBox::Edit10, 0, 80},
    {&TForm1::Edit11, EditBox::Edit11, -90, 90}, {&TForm1::Edit12, EditBox::Edit12, 0, 200},
};

// The step of a spin box: the value read plus `steps` times `delta`, wrapping
// as 32-bit integers.
QString stepped(std::int32_t value, std::int64_t steps, int delta) {
  return QString::number(static_cast<std::int32_t>(static_cast<std::uint32_t>(value) +
                                                   static_cast<std::uint32_t>(steps * delta)));
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's own count (GCC installs no header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

// Heap in use by the program: the sanitizer's allocator replaces malloc, so
// under it glibc's counters see nothing.
std::size_t heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

std::size_t residentBytes() {
  QFile statm(QStringLiteral("/proc/self/statm"));
  if (!statm.open(QIODevice::ReadOnly)) return 0;
  const QList<QByteArray> fields = statm.readAll().split(' ');
  return fields.size() > 1 ? fields[1].toULongLong() * static_cast<std::size_t>(getpagesize()) : 0;
}

constexpr double MiB = 1024.0 * 1024.0;

}  // namespace

class SoakTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportLog> reports_;
  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<TForm1> form_;
  std::unique_ptr<SoakInput> input_;
  std::mt19937_64 random_;
  quint64 seed_ = 0;
  // Reports that no event may raise, noted while the report is up.
  QStringList wrongReports_;
  bool saving_ = false;
  // The box a report named last, which the user will likely put right.
  QLineEdit* rejected_ = nullptr;
  // The box whose text the event changed through the keyboard or the
  // clipboard: QLineEdit keeps an undo record of every such edit, so these
  // events may grow the heap a little for good. Every other event must not.
  QLineEdit* edited_ = nullptr;
  std::size_t heapAfterWarmUp_ = 0, heapAtEnd_ = 0, rssAfterWarmUp_ = 0, rssAtEnd_ = 0;
  std::int64_t growthWithoutEdits_ = 0;
  int editsAfterWarmUp_ = 0, reportCount_ = 0, holds_ = 0, saves_ = 0;

  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  bool chance(int percent) { return pick(100) < percent; }

  // A report must name a box whose text the conversion rejects right now,
  // or the path of a save that is running; its title is the program's.
  void checkReport(const QString& title, const QString& text) {
    static const QRegularExpression notInteger(QStringLiteral("^'(.*)' は整数ではありません\\.$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression noFile(QStringLiteral("^ファイル (.*) を作成できません\\.$"),
                                           QRegularExpression::DotMatchesEverythingOption);
    bool known = false;
    if (const auto m = notInteger.match(text); m.hasMatch()) {
      for (const NumberBox& n : numberBoxes) {
        const QString shown = (form_.get()->*n.edit)->text();
        if (shown == m.captured(1) && !yabane::parseInt(shown.toStdString())) {
          known = true;
          rejected_ = form_.get()->*n.edit;
        }
      }
    } else if (const auto f = noFile.match(text); f.hasMatch()) {
      known = saving_ && f.captured(1) == form_->Edit3->text();
    }
    if (!known || title != QLatin1String("soak_test")) wrongReports_ << title + ": " + text;
  }

  QLineEdit* anyTextBox() {
    const int n = std::size(numberBoxes);
    const int i = pick(n + 3);
    if (i < n) return form_.get()->*numberBoxes[i].edit;
    if (i == n) return form_->Edit3;
    return (i == n + 1 ? form_->SpinEdit1 : form_->SpinEdit2)->editor();
  }
  TSpinEdit* anySpinBox() { return chance(50) ? form_->SpinEdit1 : form_->SpinEdit2; }
  TRadioGroup* anyGroup() {
    TRadioGroup* groups[] = {form_->RadioGroup1, form_->RadioGroup2, form_->RadioGroup3};
    return groups[pick(3)];
  }

  // --- the events ---------------------------------------------------------

  // Mostly a number typed over the whole text, so that drawings run often;
  // now and then a few characters at the cursor.
  void typeIntoABox() {
    QLineEdit* box = edited_ = anyTextBox();
    input_->enter(box);
    const bool over = chance(85);
    if (over) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    for (const QChar c : over ? input_->someText() : input_->aFewCharacters()) {
      const QString before = box->text();
      input_->type(box, c);
      // A spin box refuses what is no part of a number and keeps its text.
      if (isSpinEditor(box) && !SoakInput::spinAccepts(c)) QCOMPARE(box->text(), before);
    }
  }

  void eraseInABox() {
    QLineEdit* box = edited_ = anyTextBox();
    input_->enter(box);
    QTest::keyClick(box, chance(50) ? Qt::Key_End : Qt::Key_Home);
    for (int i = 1 + pick(4); i > 0; --i)
      QTest::keyClick(box, chance(50) ? Qt::Key_Backspace : Qt::Key_Delete);
  }

  void pasteIntoABox() {
    QLineEdit* box = edited_ = anyTextBox();
    const QString text = input_->someText();
    QApplication::clipboard()->setText(text);
    input_->enter(box);
    if (chance(70)) QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    const bool replacesAll = box->selectedText() == box->text();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    // Pasted text is taken unfiltered, spin boxes included.
    if (replacesAll) QCOMPARE(box->text(), text);
  }

  void commitInputMethodText() {
    QLineEdit* box = edited_ = anyTextBox();
    input_->enter(box);
    const QString before = box->text();
    QInputMethodEvent commit;
    commit.setCommitString(input_->japanese());
    QApplication::sendEvent(box, &commit);
    if (isSpinEditor(box)) QCOMPARE(box->text(), before);
  }

  void stepByKey() {
    TSpinEdit* spin = anySpinBox();
    const int delta = chance(50) ? 1 : -1;
    spin->editor()->setFocus(Qt::TabFocusReason);
    const std::int32_t value = spin->Value();
    QTest::keyClick(spin->editor(), delta > 0 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(spin->text(), stepped(value, 1, delta));
  }

  void stepByClick() {
    TSpinEdit* spin = anySpinBox();
    const int delta = chance(50) ? 1 : -1;
    const std::int32_t value = spin->Value();
    QTest::mouseClick(delta > 0 ? spin->upButton() : spin->downButton(), Qt::LeftButton);
    QCOMPARE(spin->text(), stepped(value, 1, delta));
    QCOMPARE(QApplication::focusWidget(), spin->editor());
  }

  // Held down: no step before 400 ms, then one each 100 ms at most, and one
  // at a release over the button. A failure lets the button go early.
  void holdASpinButton() {
    ++holds_;
    TSpinEdit* spin = anySpinBox();
    const int delta = chance(50) ? 1 : -1;
    QAbstractButton* button = delta > 0 ? spin->upButton() : spin->downButton();
    const QString before = spin->text();
    const std::int32_t value = spin->Value();
    const bool releaseOff = chance(25);
    const QPoint off(-20, button->height() / 2);
    QElapsedTimer held;
    held.start();
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(100 + pick(600));
    if (chance(30)) {  // away and back: the repeat goes on where it was
      QTest::mouseMove(button, off);
      QTest::qWait(pick(200));
      QTest::mouseMove(button);
    }
    if (releaseOff) QTest::mouseMove(button, off);
    QTest::mouseRelease(button, Qt::LeftButton, {}, releaseOff ? off : QPoint());
    const qint64 ms = held.elapsed();
    QVERIFY(!button->isDown());
    const qint64 most = (ms >= 400 ? (ms - 400) / 100 + 1 : 0) + 1;
    if (spin->text() == before && releaseOff) return;
    bool found = false;
    for (qint64 k = 1; k <= most && !found; ++k) found = spin->text() == stepped(value, k, delta);
    QVERIFY2(found, qPrintable(QStringLiteral("%1 -> %2 in %3 ms").arg(before, spin->text()).arg(ms)));
  }

  void clickAnItem() {
    TRadioGroup* group = anyGroup();
    const int i = pick(group->items().size());
    QTest::mouseClick(group->item(i), Qt::LeftButton, {}, QPoint(8, group->item(i)->height() / 2));
    QCOMPARE(group->ItemIndex(), i);
  }

  // The arrow keys walk the items in order and wrap at either end.
  void moveBetweenItems() {
    TRadioGroup* group = anyGroup();
    const int n = group->items().size();
    const int i = group->ItemIndex();
    group->item(i)->setFocus(Qt::TabFocusReason);
    const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left};
    const int k = pick(4);
    QTest::keyClick(group->item(i), keys[k]);
    const int next = (i + (k < 2 ? 1 : -1) + n) % n;
    QCOMPARE(group->ItemIndex(), next);
    QCOMPARE(QApplication::focusWidget(), group->item(next));
  }

  // Button1 either draws (at least the comparison at its end) or reports a
  // box that is not an integer.
  void draw() {
    const int drawings = form_->comparisonDrawings;
    const qsizetype reported = reports_->texts.size();
    if (chance(80)) {
      QTest::mouseClick(form_->Button1, Qt::LeftButton);
    } else {
      form_->Button1->setFocus(Qt::TabFocusReason);
      QTest::keyClick(form_->Button1, Qt::Key_Space);
    }
    QVERIFY(form_->comparisonDrawings > drawings || reports_->texts.size() > reported);
    QCOMPARE(form_->Image1->Picture.raster()->bitsPerPixel(), 24);
  }

  void save() {
    edited_ = form_->Edit3;
    ++saves_;
    const QString names[] = {"stimulus.bmp", "刺激.bmp", "out.png", "plain"};
    const bool good = chance(70);
    QString path;
    if (good) path = chance(20) ? QStringLiteral("rel.bmp") : dir_->filePath(names[pick(4)]);
    else if (const int bad = pick(3); bad == 0) path = QString();
    else if (bad == 1) path = dir_->filePath(QStringLiteral("missing/stimulus.bmp"));
    else path = dir_->path();
    input_->replaceText(form_->Edit3, path);
    QCOMPARE(form_->Edit3->text(), path);
    const Pixels shown = pixelsOf(form_->Image1);
    const qsizetype reported = reports_->texts.size();
    saving_ = true;
    QTest::mouseClick(form_->Button3, Qt::LeftButton);
    saving_ = false;
    QCOMPARE(reports_->texts.size() - reported, good ? 0 : 1);
    QCOMPARE(QApplication::focusWidget(), good ? form_->Button1 : form_->Button3);
    QVERIFY(pixelsOf(form_->Image1) == shown);
    if (!good) return;
    QFile saved(QDir(dir_->path()).absoluteFilePath(path));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    QVERIFY(yabane::decodeBmp({bytes.begin(), bytes.end()}) == shown);
  }

  bool isSpinEditor(const QLineEdit* box) const {
    return box == form_->SpinEdit1->editor() || box == form_->SpinEdit2->editor();
  }

  // The user reads the report and types a number over the box it names.
  void putRight(QLineEdit* box) {
    edited_ = box;
    input_->enter(box);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(pick(300)));
    QVERIFY(yabane::parseInt(box->text().toStdString()).has_value());
  }

  // One random event, with the weight it has in the mix.
  void randomEvent() {
    if (QLineEdit* box = std::exchange(rejected_, nullptr); box != nullptr && chance(60))
      return putRight(box);
    const int r = pick(1000);
    if (r < 250) typeIntoABox();
    else if (r < 320) eraseInABox();
    else if (r < 400) pasteIntoABox();
    else if (r < 420) commitInputMethodText();
    else if (r < 570) stepByKey();
    else if (r < 670) stepByClick();
    else if (r < 750) clickAnItem();
    else if (r < 810) moveBetweenItems();
    else if (r < 880) draw();
    else if (r < 910) save();
    else if (r < 999) typeIntoABox();
    else holdASpinButton();  // one in 1000: it takes real time
  }

 private slots:
  void initTestCase() {
    bool ok = false;
    seed_ = qEnvironmentVariable("YABANE_SOAK_SEED").toULongLong(&ok);
    if (!ok) seed_ = QRandomGenerator::global()->generate64();
    const int events = qEnvironmentVariableIsSet("YABANE_SOAK_EVENTS")
                           ? qEnvironmentVariableIntValue("YABANE_SOAK_EVENTS")
                           : 20000;
    qInfo("soak: %d events, seed %llu (YABANE_SOAK_SEED=%llu replays it)", events, seed_, seed_);
    random_.seed(seed_);

    reports_ = std::make_unique<ReportLog>();
    reports_->onReport = [this] { checkReport(reports_->titles.last(), reports_->texts.last()); };
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // A relative path lands in the temporary folder.
    QVERIFY(QDir::setCurrent(dir_->path()));
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    input_ = std::make_unique<SoakInput>(random_);

    QElapsedTimer clock;
    clock.start();
    const int warmUp = events / 10;
    for (int e = 0; e < events; ++e) {
      if (e == warmUp) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        heapAfterWarmUp_ = heapInUse();
        rssAfterWarmUp_ = residentBytes();
      }
      const std::size_t heapBefore = e >= warmUp ? heapInUse() : 0;
      edited_ = nullptr;
      randomEvent();
      QCoreApplication::processEvents();
      if (QTest::currentTestFailed() || !wrongReports_.isEmpty()) {
        qWarning("soak: failed at event %d of seed %llu: %s", e, seed_,
                 qPrintable(wrongReports_.join(" / ")));
        QVERIFY(wrongReports_.isEmpty());
        return;
      }
      reportCount_ += reports_->texts.size();
      // The collected reports are the test's, not the window's: gone
      // before the heap is read.
      reports_->clear();
      // Painted now, so that what the paint of a new text keeps counts with
      // the edit and not with a later event, where the platform's timer
      // would put the paint.
      if (edited_ != nullptr) form_->repaint();
      if (e >= warmUp && edited_) ++editsAfterWarmUp_;
      if (e >= warmUp && !edited_)
        growthWithoutEdits_ += std::int64_t(heapInUse()) - std::int64_t(heapBefore);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    heapAtEnd_ = heapInUse();
    rssAtEnd_ = residentBytes();
    qInfo("soak: %d events in %.1f s: %d comparison drawings, %d reports, %d saves, %d held "
          "buttons",
          events, clock.elapsed() / 1000.0, form_->comparisonDrawings, reportCount_, saves_, holds_);
    qInfo("soak: heap in use %.3f MiB after warm-up (event %d), %.3f MiB at the end; %+.3f MiB "
          "of that in events that edit no text, the rest in %d that do; RSS %.2f MiB, %.2f MiB",
          heapAfterWarmUp_ / MiB, warmUp, heapAtEnd_ / MiB, growthWithoutEdits_ / MiB,
          editsAfterWarmUp_, rssAfterWarmUp_ / MiB, rssAtEnd_ / MiB);
  }

  void cleanupTestCase() {
    form_.reset();
    input_.reset();
    QDir::setCurrent(QDir::tempPath());
    dir_.reset();
  }

  // Nothing is left held, open or waiting, and the next click still runs.
  void windowStillAnswers() {
    QVERIFY(form_->isVisible());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    QCOMPARE(QWidget::mouseGrabber(), nullptr);
    for (const QAbstractButton* b : form_->findChildren<QAbstractButton*>()) QVERIFY(!b->isDown());
    reports_->clear();
    const int drawings = form_->comparisonDrawings;
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QVERIFY(form_->comparisonDrawings > drawings || reports_->texts.size() == 1);
  }

  // Back at valid settings, the window draws what a fresh model draws,
  // but for column 399 and row 399: the clearing rectangle's clear pen,
  // left by an earlier drawing, leaves them as they were. A second drawing
  // starts from the solid frame pen of the first and so clears them too.
  void drawsWhatAFreshModelDraws() {
    yabane::FormModel model;
    for (const NumberBox& n : numberBoxes) {
      const QString text = QString::number(std::uniform_int_distribution<int>(n.low, n.high)(random_));
      input_->replaceText(form_.get()->*n.edit, text);
      model.setText(n.box, text.toStdString());
    }
    const yabane::RadioGroup ids[] = {yabane::RadioGroup::RadioGroup1,
                                      yabane::RadioGroup::RadioGroup2,
                                      yabane::RadioGroup::RadioGroup3};
    TRadioGroup* groups[] = {form_->RadioGroup1, form_->RadioGroup2, form_->RadioGroup3};
    for (int g = 0; g < 3; ++g) {
      const int i = pick(groups[g]->items().size());
      QTest::mouseClick(groups[g]->item(i), Qt::LeftButton, {}, QPoint(8, groups[g]->item(i)->height() / 2));
      QCOMPARE(groups[g]->ItemIndex(), i);
      model.setItemIndex(ids[g], i);
    }
    model.Button1Click();
    const Pixels want1 = pixelsOf(model.Image1), want2 = pixelsOf(model.Image2);
    const auto inner = [](const Pixels& p) {
      Pixels cut;
      for (int y = 0; y < 399; ++y)
        for (int x = 0; x < 399; ++x) cut.push_back(p[static_cast<std::size_t>(y) * 400 + x]);
      return cut;
    };
    reports_->clear();
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(reports_->texts, QStringList());
    QVERIFY(inner(pixelsOf(form_->Image1)) == inner(want1));
    QVERIFY(inner(pixelsOf(form_->Image2)) == inner(want2));
    QCOMPARE(form_->SpinEdit1->text().toStdString(), model.spinText(yabane::SpinEdit::SpinEdit1));
    QCOMPARE(form_->SpinEdit2->text().toStdString(), model.spinText(yabane::SpinEdit::SpinEdit2));

    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(reports_->texts, QStringList());
    QVERIFY(pixelsOf(form_->Image1) == want1);
    QVERIFY(pixelsOf(form_->Image2) == want2);
  }

  // A leak oracle, from the end of warm-up (every kind of event seen) to
  // the end of the run. The events that edit no text, drawings and steps
  // among them, keep less than 1 MiB between them, however many there are
  // (up to 0.37 MiB over the 90,000 events of a full run, where the paint
  // of an edited text still lands in a later event now and then). A text
  // edit may keep a little for good: QLineEdit holds undo records of the
  // characters typed and removed, and text typed at the cursor makes a box
  // longer (some 80 bytes an edit in this mix). So the whole heap may grow
  // by 8 MiB: a full run of 100,000 events, 51,000 of them edits, grows it
  // by 3.8 to 4.1 MiB. A drawing or a save that leaked its raster or its
  // file's bytes would pass either bound within a few events.
  void heapDidNotGrow() {
    const double growth = double(heapAtEnd_) - double(heapAfterWarmUp_);
    QVERIFY2(growthWithoutEdits_ < std::int64_t(MiB),
             qPrintable(QStringLiteral("grew by %1 MiB in events that edit no text")
                            .arg(growthWithoutEdits_ / MiB)));
    QVERIFY2(growth < 8 * MiB, qPrintable(QStringLiteral("grew by %1 MiB in all, %2 edits")
                                              .arg(growth / MiB)
                                              .arg(editsAfterWarmUp_)));
  }
};

QTEST_MAIN(SoakTest)
#include "soak_test.moc"
