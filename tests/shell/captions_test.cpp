// No caption of the window is cut, in the font the window really gets (a
// substitute for the layout's own font, whose characters are wider): every
// label, radio item, check box, button and group title shown has room for its
// whole text in its own font, and lies within the window's client area and
// within the control that holds it. A label whose caption would run past the
// window's right edge moves left, only as far as that needs.
#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <algorithm>

#include "form.h"

namespace {

// initStyleOption is protected; a member pointer taken through a class that
// makes it public reads the option each control paints itself with.
struct OpenGroupBox : QGroupBox {
  using QGroupBox::initStyleOption;
};
struct OpenPushButton : QPushButton {
  using QPushButton::initStyleOption;
};
struct OpenRadioButton : QRadioButton {
  using QRadioButton::initStyleOption;
};
struct OpenCheckBox : QCheckBox {
  using QCheckBox::initStyleOption;
};

// A control by its name, a radio group's item by its group's.
QString nameOf(const QWidget* w) {
  return w->objectName().isEmpty() ? w->parentWidget()->objectName() + QStringLiteral(" item")
                                   : w->objectName();
}

QString describe(const QWidget* w, const QString& text, const QString& fault) {
  return QStringLiteral("%1 \"%2\": %3").arg(nameOf(w), text, fault);
}

QString rectText(const QRect& r) {
  return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A control's caption: the room the control gives it and what the text
// covers when drawn there, in the control's coordinates. Across, the text
// takes its advance in the control's own font (an & marks an access key and
// takes no room), and an icon before it the icon's width and 4 pixels'
// spacing, as QCommonStyle lays a button's label out. Down, the text's ink
// counts, on the line where the style sets it: centred in a button's room,
// at the top of a label's.
struct Caption {
  QString text;
  QRect room;
  QRect drawn;
};

QRect inkOnLine(const QFont& font, const QString& text, const QRect& room, int width, bool centred) {
  const QFontMetrics metrics(font);
  const int lineTop = centred ? room.top() + (room.height() - metrics.height()) / 2 : room.top();
  const QRect ink = metrics.tightBoundingRect(text).translated(0, lineTop + metrics.ascent());
  return QRect(room.left(), ink.top(), width, ink.height());
}

Caption captionOf(QWidget* w) {
  QStyle* style = w->style();
  const QFontMetrics metrics(w->font());
  if (auto* label = qobject_cast<QLabel*>(w)) {
    const int m = label->margin();
    const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    return {label->text(), room,
            inkOnLine(label->font(), label->text(), room, metrics.horizontalAdvance(label->text()), false)};
  }
  if (auto* group = qobject_cast<QGroupBox*>(w)) {
    QStyleOptionGroupBox option;
    (group->*&OpenGroupBox::initStyleOption)(&option);
    // The style places the title at its text's size; the box cuts what
    // sticks out of it.
    return {group->title(), group->rect(),
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group)};
  }
  QStyleOptionButton option;
  QStyle::SubElement contents = QStyle::SE_PushButtonContents;
  if (auto* radio = qobject_cast<QRadioButton*>(w)) {
    (radio->*&OpenRadioButton::initStyleOption)(&option);
    contents = QStyle::SE_RadioButtonContents;
  } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
    (box->*&OpenCheckBox::initStyleOption)(&option);
    contents = QStyle::SE_CheckBoxContents;
  } else {
    (qobject_cast<QPushButton*>(w)->*&OpenPushButton::initStyleOption)(&option);
  }
  const QRect room = style->subElementRect(contents, &option, w);
  const int width = metrics.size(Qt::TextShowMnemonic, option.text).width();
  QRect drawn = inkOnLine(w->font(), option.text, room, width, true);
  if (!option.icon.isNull() && contents == QStyle::SE_PushButtonContents) {
    const QSize icon = option.iconSize;
    drawn.setWidth(icon.width() + 4 + width);
    drawn |=
        QRect(room.left(), room.top() + (room.height() - icon.height()) / 2, icon.width(), icon.height());
  }
  return {option.text, room, drawn};
}

// Every control with a caption that the window shows.
QList<QWidget*> captioned(const TForm1& form) {
  QList<QWidget*> found;
  for (QWidget* w : form.findChildren<QWidget*>()) {
    if (!w->isVisibleTo(&form)) continue;
    if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty()) found << w;
    if (auto* group = qobject_cast<QGroupBox*>(w); group && !group->title().isEmpty()) found << w;
    if (auto* button = qobject_cast<QAbstractButton*>(w);
        button && !button->text().isEmpty() &&
        (qobject_cast<QPushButton*>(w) || qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w)))
      found << w;
  }
  return found;
}

}  // namespace

class CaptionsTest : public QObject {
  Q_OBJECT

 private slots:
  void noCaptionIsCut() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QList<QWidget*> controls = captioned(form);
    // Each kind of control the window has is among them, so none is passed over.
    for (QWidget* w : {static_cast<QWidget*>(form.Label22), static_cast<QWidget*>(form.RadioGroup3),
                       static_cast<QWidget*>(form.RadioGroup3->item(1)), static_cast<QWidget*>(form.BitBtn1)})
      QVERIFY2(controls.contains(w), qPrintable(w->objectName()));
    QVERIFY(!controls.contains(form.Button2));  // never shown

    QStringList cut;
    for (QWidget* w : controls) {
      const Caption caption = captionOf(w);
      if (!caption.room.contains(caption.drawn))
        cut << describe(
            w, caption.text,
            QStringLiteral("drawn at %1, room %2").arg(rectText(caption.drawn), rectText(caption.room)));
      // The control, within each control that holds it and the window.
      for (QWidget* inner = w; inner != &form; inner = inner->parentWidget()) {
        const QWidget* outer = inner->parentWidget();
        const QRect within = outer == &form ? form.contentsRect() : outer->rect();
        if (!within.contains(inner->geometry()))
          cut << describe(
              w, caption.text,
              QStringLiteral("%1 %2 sticks out of %3 %4")
                  .arg(nameOf(inner), rectText(inner->geometry()),
                       outer == &form ? QStringLiteral("the window") : nameOf(outer), rectText(within)));
      }
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
  }

  // The layout puts Label22 at (856, 536). Where its caption would run past
  // the window's right edge from there, as in the substitute font, it keeps
  // its top and ends where the close button ends; elsewhere it stands at its
  // place.
  void aLabelTooWideForItsPlaceMovesLeftOnlyAsFarAsItMust() {
    TForm1 form;
    const QRect label = form.Label22->geometry();
    QCOMPARE(label.top(), 536);
    QCOMPARE(label.size(), form.Label22->sizeHint());
    const int end = form.BitBtn1->geometry().right();
    if (856 + label.width() - 1 > end) {
      QCOMPARE(label.right(), end);
    } else {
      QCOMPARE(label.left(), 856);
    }
    // In IPAPGothic, which ./dev installs, the caption is the wider one.
    QVERIFY(label.left() < 856);
  }
};

QTEST_MAIN(CaptionsTest)
#include "captions_test.moc"
