// The window driven as a user drives it: what start-up leaves, which events
// run which drawing, and how failures are reported.
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "form.h"
#include "reference.h"
#include "report_log.h"

using yabane::EditBox;
using yabane::FormModel;

namespace {

// Replaces the whole text by typing. Ctrl+A selects everything so the first key overwrites it, and
// keyClicks then sends each character as its own key press, so "128" reaches the control as three
// edits: "1", "12", "128". The drawing counts below rely on that.
void retype(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(edit, text);
}

// Puts the whole text in with a single paste through the clipboard. The characters never pass the
// per-key filter, which is how letters or a decimal separator get into a spin box's editor.
void paste(QLineEdit* edit, const QString& text) {
  QApplication::clipboard()->setText(text);
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
}

// Clicks 8 pixels in from the item's left edge at half its height, rather than at the centre that
// QTest uses by default.
void clickItem(QRadioButton* item) {
  QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
}

// The named control that a widget belongs to: a spin box's editor belongs to
// the spin box, a radio item to its group.
QString controlName(QWidget* w) {
  while (w != nullptr && w->objectName().isEmpty()) w = w->parentWidget();
  // An empty name means no ancestor carries one, so focus on an unnamed widget shows up as an
  // empty entry in a walked list.
  return w != nullptr ? w->objectName() : QString();
}

// Runs referenceDrawing on a model left untouched, giving the images a freshly started window is
// compared against.
Reference defaults() {
  return referenceDrawing([](FormModel&) {});
}

}  // namespace

// Each test gets a freshly built and shown form, while a single ReportLog collects failure reports
// for the whole run. A test that expects a report must clear it, or cleanup fails.
class WindowTest : public QObject {
  Q_OBJECT

  std::unique_ptr<ReportLog> reports_;
  // Rebuilt in init and destroyed in cleanup, so no state carries over from one test to the next.
  std::unique_ptr<TForm1> form_;

  // Returns whether the window became active. It is used for the shared form in init and for the
  // locally built form in the start-up failure test.
  bool showForm(TForm1& form) {
    form.show();
    return QTest::qWaitForWindowActive(&form);
  }

 private slots:
  // Created once and cleared in init, so every test starts with no reports.
  void initTestCase() { reports_ = std::make_unique<ReportLog>(); }

  void init() {
    reports_->clear();
    form_ = std::make_unique<TForm1>();
    QVERIFY(showForm(*form_));
  }

  // The form is destroyed before the check, so a report raised while it closes also fails the
  // test.
  void cleanup() {
    form_.reset();
    // The failure message joins all leftover report texts with " / ".
    QVERIFY2(reports_->texts.isEmpty(), qPrintable(reports_->texts.join(" / ")));
  }

  // Checks the state start-up leaves: stored spin values replaced by 120 and 20, the first item
  // selected in every group, three comparison drawings, a 24-bit test raster, and focus on
  // BitBtn1.
  void startUpDrawsBothImagesAndFocusesTheCloseButton() {
    TForm1& f = *form_;
    QCOMPARE(f.SpinEdit1->text(), QStringLiteral("120"));
    QCOMPARE(f.SpinEdit2->text(), QStringLiteral("20"));
    QCOMPARE(f.RadioGroup1->ItemIndex(), 0);
    QCOMPARE(f.RadioGroup2->ItemIndex(), 0);
    QCOMPARE(f.RadioGroup3->ItemIndex(), 0);
    // Two spin boxes changed from their stored 100 and 30, then the last.
    QCOMPARE(f.comparisonDrawings, 3);
    // A null raster would mean the test drawing never ran; the start-up failure test relies on
    // exactly that case.
    const yabane::Canvas* test = f.Image1->Picture.raster();
    QVERIFY(test != nullptr);
    QCOMPARE(test->pixel(124, 174), 0x000000u);  // frame corner
    QCOMPARE(test->pixel(125, 175), 0x0000FFu);  // red shaft
    QCOMPARE(test->pixel(200, 100), 0xFFFFFFu);
    QCOMPARE(test->bitsPerPixel(), 24);
    // The last two arguments match the spin box texts 120 and 20 checked above.
    QVERIFY(pixelsOf(f.Image2) == defaultComparison(140, 190, 120, 20));
    QCOMPARE(QApplication::focusWidget(), f.BitBtn1);
  }

  // Fixed frame, hidden Button2, a 19-pixel font from a Japanese family, and blue text only in the
  // four numeric input boxes.
  void windowFrameAndFont() {
    TForm1& f = *form_;
    QCOMPARE(f.windowTitle(), QStringLiteral("ウェイト・マッサロ錯視の測定（特殊実験用）"));
    QCOMPARE(f.size(), QSize(998, 697));
    QCOMPARE(f.pos(), QPoint(6, 10));
    QVERIFY(!f.Button2->isVisible());
    QCOMPARE(f.font().pixelSize(), 19);
    // Every caption is drawn by the window's font itself: no empty boxes.
    const QFontMetrics metrics(f.font());
    QVERIFY(QFontDatabase::families(QFontDatabase::Japanese).contains(QFontInfo(f.font()).family()));
    // Walks every code point of every label caption, so a single character missing from the font
    // fails with that label's name and text.
    for (const QLabel* label : f.findChildren<QLabel*>())
      for (const uint c : label->text().toUcs4())
        QVERIFY2(metrics.inFontUcs4(c), qPrintable(label->objectName() + ": " + label->text()));
    const QColor blue(0, 0, 255);
    for (QWidget* w : {static_cast<QWidget*>(f.Edit1), static_cast<QWidget*>(f.Edit2),
                       static_cast<QWidget*>(f.SpinEdit1->editor()),
                       static_cast<QWidget*>(f.SpinEdit2->editor())})
      QCOMPARE(w->palette().color(QPalette::Text), blue);
    // Edit3 keeps a text colour other than blue, which shows the colour is set per control and not
    // for the whole window.
    QVERIFY(f.Edit3->palette().color(QPalette::Text) != blue);
  }

  void controlsStandWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Image1") << "Image1" << QRect(88, 8, 400, 400);
    QTest::newRow("Image2") << "Image2" << QRect(512, 8, 400, 400);
    QTest::newRow("Edit9") << "Edit9" << QRect(280, 420, 57, 27);
    QTest::newRow("Edit8") << "Edit8" << QRect(280, 452, 57, 27);
    QTest::newRow("Edit10") << "Edit10" << QRect(280, 480, 57, 27);
    QTest::newRow("Edit11") << "Edit11" << QRect(280, 512, 57, 27);
    QTest::newRow("Edit2") << "Edit2" << QRect(280, 544, 57, 27);
    QTest::newRow("Edit1") << "Edit1" << QRect(280, 572, 57, 27);
    QTest::newRow("Edit7") << "Edit7" << QRect(280, 604, 57, 27);
    QTest::newRow("Edit5") << "Edit5" << QRect(280, 636, 57, 27);
    QTest::newRow("Edit6") << "Edit6" << QRect(280, 664, 57, 27);
    QTest::newRow("Button1") << "Button1" << QRect(12, 452, 153, 65);
    QTest::newRow("RadioGroup1") << "RadioGroup1" << QRect(396, 452, 157, 113);
    QTest::newRow("RadioGroup2") << "RadioGroup2" << QRect(480, 580, 81, 105);
    QTest::newRow("SpinEdit2") << "SpinEdit2" << QRect(728, 416, 65, 29);
    QTest::newRow("SpinEdit1") << "SpinEdit1" << QRect(728, 452, 65, 29);
    QTest::newRow("RadioGroup3") << "RadioGroup3" << QRect(588, 488, 305, 45);
    QTest::newRow("Edit12") << "Edit12" << QRect(860, 560, 57, 27);
    QTest::newRow("Button3") << "Button3" << QRect(604, 568, 157, 45);
    QTest::newRow("Edit3") << "Edit3" << QRect(576, 640, 249, 27);
    QTest::newRow("BitBtn1") << "BitBtn1" << QRect(844, 616, 149, 69);
    // A zero-sized rectangle marks a label: only its position is fixed, and its size must equal
    // its size hint.
    QTest::newRow("Label26") << "Label26" << QRect(0, 20, 0, 0);
    QTest::newRow("Label27") << "Label27" << QRect(916, 20, 0, 0);
    // Label22 stands at (856, 536) unless its caption is too wide for the
    // window there: captions_test.
    QTest::newRow("Label28") << "Label28" << QRect(580, 620, 0, 0);
  }
  void controlsStandWhereTheLayoutPutsThem() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    QCOMPARE(control->pos(), geometry.topLeft());
    // Labels take the size of their caption.
    if (geometry.isEmpty()) QCOMPARE(control->size(), control->sizeHint());
    else QCOMPARE(control->size(), geometry.size());
  }

  // Item 2 of RadioGroup1 is selected first, so entering the group by Tab must land on that item,
  // not on item 0.
  void tabWalksTheTabOrderAndEntersAGroupAtItsSelection() {
    clickItem(form_->RadioGroup1->item(2));
    form_->BitBtn1->setFocus();
    QStringList walked;
    QWidget* onGroup1 = nullptr;
    // Nineteen presses give twenty names, first and last BitBtn1, so the tab cycle has exactly
    // nineteen stops.
    for (int i = 0; i < 19; ++i) {
      QWidget* focus = QApplication::focusWidget();
      walked << controlName(focus);
      // Records the widget focused while on the group, to check which item the Tab landed on.
      if (walked.last() == QLatin1String("RadioGroup1")) onGroup1 = focus;
      QTest::keyClick(focus, Qt::Key_Tab);
    }
    walked << controlName(QApplication::focusWidget());
    const QStringList expected = {
        "BitBtn1", "Button1",     "Edit1",     "Edit2",     "Edit5",   "Edit6",       "Edit7",
        "Edit8",   "Edit9",       "Edit10",    "Edit11",    "RadioGroup1", "Edit12",  "SpinEdit1",
        "SpinEdit2", "Button3",   "Edit3",     "RadioGroup2", "RadioGroup3", "BitBtn1"};
    QCOMPARE(walked.join(" "), expected.join(" "));
    QCOMPARE(onGroup1, form_->RadioGroup1->item(2));
  }

  // Item 1 of RadioGroup3 sets the spin boxes to 180 and 80 and leaves the test image as at
  // start-up.
  void largerComparisonStartGives180And80() {
    const int before = form_->comparisonDrawings;
    clickItem(form_->RadioGroup3->item(1));
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("180"));
    QCOMPARE(form_->SpinEdit2->text(), QStringLiteral("80"));
    // Three drawings, as at start-up: one for each spin box whose text changes, plus the final
    // one.
    QCOMPARE(form_->comparisonDrawings - before, 3);
    QVERIFY(pixelsOf(form_->Image2) == defaultComparison(110, 160, 180, 80));
    QVERIFY(pixelsOf(form_->Image1) == defaults().image1);
  }

  // Clicking an already selected item must neither redraw nor reset the stepped spin box, unlike
  // selecting a new item.
  void clickingTheSelectedItemChangesNothing() {
    QTest::keyClick(form_->SpinEdit1->editor(), Qt::Key_Up);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("121"));
    const int drawings = form_->comparisonDrawings;
    const Pixels image1 = pixelsOf(form_->Image1);
    for (TRadioGroup* group : {form_->RadioGroup1, form_->RadioGroup2, form_->RadioGroup3})
      clickItem(group->item(0));
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("121"));
    QCOMPARE(form_->comparisonDrawings, drawings);
    QVERIFY(pixelsOf(form_->Image1) == image1);
  }

  // Mouse or arrow key, a new figure kind redraws and resets the spin boxes.
  void newFigureKindResetsASteppedSpinBox_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("mouse") << false;
    QTest::newRow("arrow key") << true;
  }
  void newFigureKindResetsASteppedSpinBox() {
    QFETCH(bool, byKey);
    // Five steps from 120 give 125, so a reset to 120 is visible afterwards.
    for (int i = 0; i < 5; ++i) QTest::keyClick(form_->SpinEdit1->editor(), Qt::Key_Up);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("125"));
    if (byKey) {
      form_->RadioGroup1->item(0)->setFocus();
      // Down on the focused first item moves the selection to item 1, as the index check below
      // confirms.
      QTest::keyClick(form_->RadioGroup1->item(0), Qt::Key_Down);
    } else {
      clickItem(form_->RadioGroup1->item(1));
    }
    QCOMPARE(form_->RadioGroup1->ItemIndex(), 1);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("120"));
    const Reference outward = referenceDrawing(
        [](FormModel& m) { m.setItemIndex(yabane::RadioGroup::RadioGroup1, 1); });
    QVERIFY(pixelsOf(form_->Image1) == outward.image1);
    QVERIFY(pixelsOf(form_->Image1) != defaults().image1);
  }

  // Edits to Edit1 and Edit5 only take effect at the next drawing. Clicking Button1 runs that
  // drawing, which is checked against a reference drawing built from the same two texts.
  void editsOutsideEdit6WaitForTheNextDrawing() {
    const int drawings = form_->comparisonDrawings;
    const Pixels image1 = pixelsOf(form_->Image1);
    retype(form_->Edit1, QStringLiteral("100"));
    retype(form_->Edit5, QStringLiteral("128"));
    QCOMPARE(form_->comparisonDrawings, drawings);
    QVERIFY(pixelsOf(form_->Image1) == image1);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("120"));

    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("70"));
    const Reference changed = referenceDrawing([](FormModel& m) {
      m.setText(EditBox::Edit1, "100");
      m.setText(EditBox::Edit5, "128");
    });
    QVERIFY(pixelsOf(form_->Image1) == changed.image1);
    QVERIFY(pixelsOf(form_->Image2) == changed.image2);
  }

  // One test drawing draws the comparison once, plus once for each spin box
  // whose text its start value changes.
  void comparisonDrawingsPerTestDrawing_data() {
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("width");
    QTest::addColumn<int>("drawings");
    // 150 and 50 are the start values, so neither spin box changes text and only the final drawing
    // counts; each changed value adds one.
    QTest::newRow("both at their start values") << "150" << "50" << 1;
    QTest::newRow("length changed") << "160" << "50" << 2;
    QTest::newRow("width changed") << "150" << "60" << 2;
    QTest::newRow("both changed") << "160" << "60" << 3;
  }
  void comparisonDrawingsPerTestDrawing() {
    QFETCH(QString, length);
    QFETCH(QString, width);
    QFETCH(int, drawings);
    retype(form_->Edit1, length);
    retype(form_->Edit2, width);
    // The baseline is taken after typing, so only the drawings that Button1 causes are counted.
    const int before = form_->comparisonDrawings;
    QTest::mouseClick(form_->Button1, Qt::LeftButton);
    QCOMPARE(form_->comparisonDrawings - before, drawings);
    const Reference expected = referenceDrawing([&](FormModel& m) {
      m.setText(EditBox::Edit1, length.toStdString());
      m.setText(EditBox::Edit2, width.toStdString());
    });
    QVERIFY(pixelsOf(form_->Image2) == expected.image2);
  }

  void everyChangeOfEdit6RedrawsBoth() {
    // Steps SpinEdit1 first, so that the reset caused by the first change of Edit6 can be seen.
    QTest::keyClick(form_->SpinEdit1->editor(), Qt::Key_Up);
    const int before = form_->comparisonDrawings;
    retype(form_->Edit6, QStringLiteral("128"));
    // "1" (also resetting the stepped spin box), "12", "128".
    QCOMPARE(form_->comparisonDrawings - before, 4);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("120"));
    const Reference grey = referenceDrawing([](FormModel& m) { m.setText(EditBox::Edit6, "128"); });
    QVERIFY(pixelsOf(form_->Image2) == grey.image2);
  }

  // Deletes Edit6 down to empty. The empty text cannot be read as an integer, so a report quoting
  // '' is raised, while the test image and the focus stay as they were.
  void emptyingEdit6IsReportedAndLeavesTheComparisonCleared() {
    form_->Edit6->setFocus();
    QTest::keyClick(form_->Edit6, Qt::Key_End);
    for (int i = 0; i < 3; ++i) QTest::keyClick(form_->Edit6, Qt::Key_Backspace);
    QCOMPARE(reports_->texts, QStringList{QStringLiteral("'' は整数ではありません.")});
    // Titled after the program file, here the test's own.
    QCOMPARE(reports_->titles, QStringList{QStringLiteral("window_test")});
    // The comparison is left cleared as a 400 by 400 image filled with 0xFFFFFF.
    QVERIFY(pixelsOf(form_->Image2) == Pixels(400 * 400, 0xFFFFFF));
    QVERIFY(pixelsOf(form_->Image1) == defaults().image1);
    QCOMPARE(QApplication::focusWidget(), form_->Edit6);
    // Consumes the expected report so the check in cleanup passes.
    reports_->clear();

    // Typing a digit after the failure redraws both images, as the reference drawing with Edit6
    // set to "7" shows.
    QTest::keyClicks(form_->Edit6, QStringLiteral("7"));
    const Reference grey = referenceDrawing([](FormModel& m) { m.setText(EditBox::Edit6, "7"); });
    QVERIFY(pixelsOf(form_->Image2) == grey.image2);
    QVERIFY(pixelsOf(form_->Image1) == grey.image1);
  }

  void spinBoxWithoutAnIntegerDrawsAsZero_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("pasted letters") << "abc";
    QTest::newRow("decimal separator") << "12.5";
  }
  // Text that is not an integer draws as if the box held "0". The reference sets that text and
  // runs Button2Click, and a step from such text writes 1.
  void spinBoxWithoutAnIntegerDrawsAsZero() {
    QFETCH(QString, text);
    paste(form_->SpinEdit1->editor(), text);
    QCOMPARE(form_->SpinEdit1->text(), text);
    const Reference zero = referenceDrawing({}, [](FormModel& m) {
      m.setSpinText(yabane::SpinEdit::SpinEdit1, "0");
      m.Button2Click();
    });
    QVERIFY(pixelsOf(form_->Image2) == zero.image2);
    QTest::keyClick(form_->SpinEdit1->editor(), Qt::Key_Up);
    QCOMPARE(form_->SpinEdit1->text(), QStringLiteral("1"));
  }

  void steppingBelowZeroShowsNegativeNumbers() {
    // Going below zero is checked both by the button and by the key, from the same starting text.
    retype(form_->SpinEdit2->editor(), QStringLiteral("0"));
    QTest::mouseClick(form_->SpinEdit2->downButton(), Qt::LeftButton);
    QCOMPARE(form_->SpinEdit2->text(), QStringLiteral("-1"));
    QTest::keyClick(form_->SpinEdit2->editor(), Qt::Key_Down);
    QCOMPARE(form_->SpinEdit2->text(), QStringLiteral("-2"));
  }

  // A failure in a spin box's change, as a user step makes it: reported,
  // and the box keeps its new text.
  void failingStepKeepsTheNewText() {
    // A bad Edit10 makes the change of SpinEdit2 fail. The step still writes 21, the report quotes
    // 'abc', and the comparison is left cleared.
    retype(form_->Edit10, QStringLiteral("abc"));
    QTest::keyClick(form_->SpinEdit2->editor(), Qt::Key_Up);
    QCOMPARE(reports_->texts, QStringList{QStringLiteral("'abc' は整数ではありません.")});
    QCOMPARE(form_->SpinEdit2->text(), QStringLiteral("21"));
    QVERIFY(pixelsOf(form_->Image2) == Pixels(400 * 400, 0xFFFFFF));
    reports_->clear();
  }

  // A bad value from the start: reported once, and the window still comes
  // up with what the drawing got to.
  void startUpFailureIsReportedAndStartUpGoesOn_data() {
    // Where the bad text sits decides how far start-up gets. A bad Edit12 still lets the test
    // image be drawn with both spin boxes set. A bad Edit6 leaves SpinEdit2 at its stored 30, and
    // a bad Edit1 leaves both spin boxes at their stored 100 and 30.
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("spin1");
    QTest::addColumn<QString>("spin2");
    QTest::addColumn<bool>("testImageDrawn");
    QTest::newRow("stack gap, the test drawing's last read")
        << int(EditBox::Edit12) << "x" << "120" << "20" << true;
    QTest::newRow("interior grey, read by the comparison")
        << int(EditBox::Edit6) << "x" << "120" << "30" << false;
    QTest::newRow("shaft length, read first") << int(EditBox::Edit1) << "x" << "100" << "30" << false;
  }
  void startUpFailureIsReportedAndStartUpGoesOn() {
    QFETCH(int, box);
    QFETCH(QString, text);
    QFETCH(QString, spin1);
    QFETCH(QString, spin2);
    QFETCH(bool, testImageDrawn);
    reports_->clear();
    // The report is raised while the form is being built, before it is shown.
    TForm1 form({{EditBox(box), text}});
    QCOMPARE(reports_->texts, QStringList{QStringLiteral("'x' は整数ではありません.")});
    reports_->clear();
    QVERIFY(showForm(form));
    QCOMPARE(form.SpinEdit1->text(), spin1);
    QCOMPARE(form.SpinEdit2->text(), spin2);
    const Reference partial = referenceDrawing(
        [&](FormModel& m) { m.setText(EditBox(box), text.toStdString()); });
    // Whether any raster exists shows whether the test drawing finished; either way the pixels
    // must match the reference drawing with the same bad text.
    QCOMPARE(form.Image1->Picture.raster() != nullptr, testImageDrawn);
    QVERIFY(pixelsOf(form.Image1) == partial.image1);
    QCOMPARE(QApplication::focusWidget(), form.BitBtn1);
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
