// The report box as the user meets it: failures raised through the window,
// the real box read while it is up, then closed with OK. Its text is shown
// as plain text, whole (past a NUL too), and a text too long for the screen
// is shortened in the middle, whole under the details, the box on the screen.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "form.h"
#include "report_box.h"

namespace {

struct ShownBox {
  QString title, text, details;
  Qt::TextFormat format = Qt::AutoText;
  // The label that shows the text: its format and its text.
  Qt::TextFormat labelFormat = Qt::AutoText;
  QString labelText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  QRect frame, screen;
  qint64 shownAfterMs = 0;
};

// Runs the action and reads every report box it brings up, closing each
// with OK; the boxes in the order they came.
QList<ShownBox> boxesOf(const std::function<void()>& action) {
  QList<ShownBox> boxes;
  QElapsedTimer clock;
  QTimer poll;
  poll.setInterval(0);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible()) return;
    ShownBox shown;
    shown.title = box->windowTitle();
    shown.text = box->text();
    shown.details = box->detailedText();
    shown.format = box->textFormat();
    for (const QLabel* label : box->findChildren<QLabel*>()) {
      if (label->text() != box->text()) continue;
      shown.labelFormat = label->textFormat();
      shown.labelText = label->text();
    }
    shown.icon = box->icon();
    shown.buttons = box->standardButtons();
    shown.frame = box->frameGeometry();
    shown.screen = box->screen()->availableGeometry();
    shown.shownAfterMs = clock.elapsed();
    boxes << shown;
    box->button(QMessageBox::Ok)->click();
    clock.start();
  });
  poll.start();
  clock.start();
  action();
  return boxes;
}

void pasteInto(QLineEdit* box, const QString& text) {
  QApplication::clipboard()->setText(text);
  box->setFocus();
  QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

const QString notAnInteger = QStringLiteral("'%1' は整数ではありません.");

}  // namespace

class ReportBoxTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TForm1> form_;

  // Every box a stop icon with one OK button, its text plain in the box and
  // in the label that shows it.
  static void checkBox(const ShownBox& box) {
    QCOMPARE(box.title, QStringLiteral("report_box_test"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(box.format, Qt::PlainText);
    QCOMPARE(box.labelFormat, Qt::PlainText);
    QCOMPARE(box.labelText, box.text);
    QVERIFY2(box.screen.contains(box.frame),
             qPrintable(QStringLiteral("box %1x%2 at %3,%4")
                            .arg(box.frame.width()).arg(box.frame.height()).arg(box.frame.x()).arg(box.frame.y())));
  }

 private slots:
  void init() {
    form_ = std::make_unique<TForm1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));
  }
  void cleanup() { form_.reset(); }

  // Markup in what the user typed is shown as typed, never read: no bold
  // word, no empty box for a lone tag, no link.
  void markupIsShownAsTyped_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("bold") << "<b>7</b>";
    QTest::newRow("a lone tag") << "<b>";
    QTest::newRow("a link to a file") << "<a href=\"file:///etc/passwd\">7</a>";
    QTest::newRow("an image") << "<img src=\"/usr/share/pixmaps/x.png\">";
    QTest::newRow("an entity") << "&lt;7&gt;";
  }
  void markupIsShownAsTyped() {
    QFETCH(QString, pasted);
    const QList<ShownBox> boxes = boxesOf([&] { pasteInto(form_->Edit6, pasted); });
    QCOMPARE(boxes.size(), 1);
    checkBox(boxes[0]);
    QCOMPARE(boxes[0].text, notAnInteger.arg(pasted));
    QVERIFY(boxes[0].details.isEmpty());
  }

  // Typed key by key, each keystroke redraws and fails: the last box shows
  // the whole tag.
  void aTypedTagIsShownAsTyped() {
    form_->Edit6->setFocus();
    QTest::keyClick(form_->Edit6, Qt::Key_A, Qt::ControlModifier);
    const QList<ShownBox> boxes = boxesOf([&] { QTest::keyClicks(form_->Edit6, "<b>"); });
    QCOMPARE(boxes.size(), 3);
    for (const ShownBox& box : boxes) checkBox(box);
    QCOMPARE(boxes.last().text, notAnInteger.arg("<b>"));
  }

  void aSavePathWithMarkupIsShownAsTyped() {
    const QString path = QStringLiteral("/nonexistent/<b>bold</b>.bmp");
    form_->Edit3->setText(path);
    const QList<ShownBox> boxes = boxesOf([&] { QTest::mouseClick(form_->Button3, Qt::LeftButton); });
    QCOMPARE(boxes.size(), 1);
    checkBox(boxes[0]);
    QCOMPARE(boxes[0].text, QStringLiteral("ファイル %1 を作成できません.").arg(path));
  }

  // The whole text, also what follows a NUL character.
  void aNulDoesNotCutTheText() {
    const QString pasted = QStringLiteral("5") + QChar(0) + QStringLiteral(" 7 and more");
    const QList<ShownBox> boxes = boxesOf([&] { pasteInto(form_->Edit6, pasted); });
    QCOMPARE(form_->Edit6->text(), pasted);
    QCOMPARE(boxes.size(), 1);
    checkBox(boxes[0]);
    QCOMPARE(boxes[0].text, notAnInteger.arg(pasted));
  }

  // A megabyte of text: the box comes up with its beginning and its end on
  // the screen, and the whole text under the details.
  void aHugeTextIsShortenedInTheMiddle() {
    QString pasted;
    for (int i = 0; pasted.size() < 1 << 20; ++i) pasted += QString::number(i) + QLatin1Char(i % 7 ? ',' : ' ');
    const QString whole = notAnInteger.arg(pasted);
    const QList<ShownBox> boxes = boxesOf([&] { pasteInto(form_->Edit6, pasted); });
    QCOMPARE(boxes.size(), 1);
    const ShownBox& box = boxes[0];
    checkBox(box);
    qInfo("a text of %lld characters: the box is up %lld ms after the paste, %dx%d, showing %lld characters",
          qlonglong(whole.size()), box.shownAfterMs, box.frame.width(), box.frame.height(),
          qlonglong(box.text.size()));
    QCOMPARE(box.details, whole);
    const qsizetype ellipsis = box.text.indexOf(QChar(0x2026));
    QVERIFY(ellipsis > 20);
    QVERIFY(box.text.size() < 3000);
    QVERIFY(whole.startsWith(box.text.left(ellipsis)));
    QVERIFY(whole.endsWith(box.text.mid(ellipsis + 1)));
    QVERIFY(box.text.endsWith(QStringLiteral(" は整数ではありません.")));
  }

  // A long path that the screen has room for is shown whole.
  void aTextTheScreenHasRoomForIsShownWhole() {
    const QString path = QStringLiteral("/nonexistent/") + QString(24, 'd') + QStringLiteral("/刺激テスト") +
                         QString(40, 'n') + QStringLiteral(".bmp");
    form_->Edit3->setText(path);
    const QList<ShownBox> boxes = boxesOf([&] { QTest::mouseClick(form_->Button3, Qt::LeftButton); });
    QCOMPARE(boxes.size(), 1);
    checkBox(boxes[0]);
    QCOMPARE(boxes[0].text, QStringLiteral("ファイル %1 を作成できません.").arg(path));
    QVERIFY(boxes[0].details.isEmpty());
  }

  // The shortening itself, on screens of several sizes: what is shown fits,
  // so shown again it stays whole; it starts and ends as the text does; a
  // larger screen shows no less, the largest more than the smallest; a
  // character outside the basic plane is never split.
  void shortenedToFitTheScreen_data() {
    QTest::addColumn<QString>("character");
    QTest::newRow("Japanese") << QStringLiteral("刺");
    QTest::newRow("outside the basic plane") << QStringLiteral("𝐀");
  }
  void shortenedToFitTheScreen() {
    QFETCH(QString, character);
    const QFont font = QApplication::font();
    const QString text = character.repeated(5000) + QStringLiteral(" end");
    QList<qsizetype> sizes;
    for (const QSize screen : {QSize(640, 480), QSize(1280, 1024), QSize(1920, 1080), QSize(3840, 2160)}) {
      const QString shown = yabane::shownText(text, font, screen);
      QCOMPARE(yabane::shownText(shown, font, screen), shown);
      QVERIFY(shown.startsWith(character));
      QVERIFY(shown.endsWith(QStringLiteral(" end")));
      QCOMPARE(shown.count(QChar(0x2026)), 1);
      QVERIFY(sizes.isEmpty() || shown.size() >= sizes.last());
      sizes << shown.size();
      const QString rest = QString(shown).remove(QChar(0x2026)).remove(QStringLiteral(" end"));
      QCOMPARE(rest, character.repeated(rest.size() / character.size()));
    }
    QVERIFY(sizes.last() > sizes.first());
  }
};

QTEST_MAIN(ReportBoxTest)
#include "report_box_test.moc"
