// TRadioGroup alone: OnClick for a newly selected item only, by mouse or
// keys, and the arrangement of its items.
#include <QRadioButton>
#include <QTest>
#include <memory>

#include "radio_group.h"

// Each test gets a fresh window holding both groups from init, which cleanup tears down, so no
// selection or recorded click carries over from one test to the next.
class RadioGroupTest : public QObject {
  Q_OBJECT

  std::unique_ptr<QWidget> window_;
  TRadioGroup* stacked_ = nullptr;
  TRadioGroup* sideBySide_ = nullptr;
  QList<int> clicks_;  // ItemIndex as each OnClick saw it

  static void clickItem(QRadioButton* item) {
    // On the indicator: the item takes clicks on its indicator and caption.
    QTest::mouseClick(item, Qt::LeftButton, {}, QPoint(8, item->height() / 2));
  }

 private slots:
  void init() {
    window_ = std::make_unique<QWidget>();
    // The third argument is 1 here and 2 for sideBySide_; the arrow-key rows use sideBySide_ when
    // twoColumns is set.
    stacked_ = new TRadioGroup(QStringLiteral("kind"), {"a", "b", "c", "d"}, 1, window_.get());
    stacked_->setGeometry(0, 0, 157, 113);
    sideBySide_ = new TRadioGroup(QStringLiteral("start"), {"small", "large"}, 2, window_.get());
    sideBySide_->setGeometry(0, 120, 305, 45);
    clicks_.clear();
    // Adding 100 to the side-by-side group's index keeps its entries apart from the stacked
    // group's in the one shared list, so its item 1 is recorded as 101.
    stacked_->OnClick = [this] { clicks_.append(stacked_->ItemIndex()); };
    sideBySide_->OnClick = [this] { clicks_.append(100 + sideBySide_->ItemIndex()); };
    window_->resize(320, 180);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }

  // Deleting the window also deletes both groups, which are its children, so stacked_ and
  // sideBySide_ dangle until the next init.
  void cleanup() { window_.reset(); }

  void startsAtItemZero() {
    QCOMPARE(stacked_->ItemIndex(), 0);
    QCOMPARE(sideBySide_->ItemIndex(), 0);
  }

  // Item 0 is already selected at start, so neither a click nor Space on it records anything.
  // Clicking item 2 twice records 2 only once, and the list ends as {2, 101}.
  void onlyANewlySelectedItemRaisesOnClick() {
    clickItem(stacked_->item(0));
    QTest::keyClick(stacked_->item(0), Qt::Key_Space);
    QCOMPARE(clicks_, QList<int>{});
    clickItem(stacked_->item(2));
    QCOMPARE(clicks_, QList<int>{2});
    clickItem(stacked_->item(2));
    QCOMPARE(clicks_, QList<int>{2});
    clickItem(sideBySide_->item(1));
    QCOMPARE(clicks_, (QList<int>{2, 101}));
  }

  // The arrow keys select the next or previous item, wrapping round.
  void arrowKeysSelectTheNeighbouringItem_data() {
    QTest::addColumn<bool>("twoColumns");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("down") << false << 0 << int(Qt::Key_Down) << 1;
    QTest::newRow("right") << false << 1 << int(Qt::Key_Right) << 2;
    QTest::newRow("up wraps to the last") << false << 0 << int(Qt::Key_Up) << 3;
    QTest::newRow("down wraps to the first") << false << 3 << int(Qt::Key_Down) << 0;
    QTest::newRow("right across columns") << true << 0 << int(Qt::Key_Right) << 1;
    QTest::newRow("down across columns") << true << 0 << int(Qt::Key_Down) << 1;
    // The group has two items, so the item before 0 wraps round to the last one, 1.
    QTest::newRow("left wraps") << true << 0 << int(Qt::Key_Left) << 1;
  }
  void arrowKeysSelectTheNeighbouringItem() {
    QFETCH(bool, twoColumns);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    TRadioGroup* group = twoColumns ? sideBySide_ : stacked_;
    // Groups start at item 0, so only another starting item needs a click. clicks_ is then emptied
    // so that only the arrow key's OnClick is counted.
    if (from != 0) clickItem(group->item(from));
    clicks_.clear();
    group->item(from)->setFocus();
    QTest::keyClick(group->item(from), Qt::Key(key));
    QCOMPARE(group->ItemIndex(), to);
    // Focus must move to the newly selected item along with the selection.
    QCOMPARE(QApplication::focusWidget(), group->item(to));
    QCOMPARE(clicks_, QList<int>{(twoColumns ? 100 : 0) + to});
  }

  void itemsStackOrStandSideBySide() {
    for (int i = 1; i < 4; ++i) {
      QCOMPARE(stacked_->item(i)->x(), stacked_->item(0)->x());
      QVERIFY(stacked_->item(i)->y() >= stacked_->item(i - 1)->geometry().bottom());
    }
    QCOMPARE(sideBySide_->item(1)->y(), sideBySide_->item(0)->y());
    QVERIFY(sideBySide_->item(1)->x() > sideBySide_->item(0)->geometry().right());
    // Every item of both groups must lie wholly inside its parent's rectangle, so that none is
    // clipped.
    for (QRadioButton* item : stacked_->items() + sideBySide_->items())
      QVERIFY(item->parentWidget()->rect().contains(item->geometry()));
  }
};

QTEST_MAIN(RadioGroupTest)
#include "radio_group_test.moc"
