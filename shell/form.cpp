#include "form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStyle>
#include <limits>
#include <memory>

#include "bmp.h"
#include "dispatch.h"
#include "drawing.h"
#include "drawing_parameters.h"
#include "form_model.h"
#include "single_line.h"
#include "window_font.h"

using yabane::EditBox;
using yabane::RadioGroup;

namespace {

// The room the layout leaves at the window's right edge: the close button
// (BitBtn1) ends 5 pixels before it.
constexpr int rightMargin = 5;

QLabel* label(QWidget* form, const char* name, int left, int top, const QString& caption) {
  auto* l = new QLabel(caption, form);
  l->setObjectName(QString::fromLatin1(name));
  l->setTextFormat(Qt::PlainText);
  l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  l->move(left, top);
  // A label is as large as its caption, from the place the layout gives it.
  l->adjustSize();
  // A caption that the substitute font makes wider than the layout's room
  // would run past the window's right edge (the window has its size by now):
  // the label moves left just enough to end where the close button ends.
  const int right = form->width() - rightMargin;
  if (left + l->width() > right) l->move(right - l->width(), top);
  return l;
}

QString qText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The label in front of a parameter's edit box and the one after it.
QString captionOf(EditBox box) { return qText(yabane::drawingParameter(box).caption); }
QString unitOf(EditBox box) { return qText(yabane::drawingParameter(box).unit); }

// An edit box with its start text.
QLineEdit* edit(QWidget* form, const char* name, EditBox box, int left, int top, int width) {
  auto* e = new QLineEdit(QString::fromStdString(yabane::defaultText(box)), form);
  // An edit box has no length limit: a long path must reach the save whole,
  // not cut at QLineEdit's default of 32767 characters.
  e->setMaxLength(std::numeric_limits<int>::max());
  yabane::keepSingleLine(e);
  e->setObjectName(QString::fromLatin1(name));
  e->setGeometry(left, top, width, 27);
  e->setCursorPosition(0);
  return e;
}

// A parameter's radio group with its caption and items, in `columns` columns.
TRadioGroup* radioGroup(QWidget* form, const char* name, RadioGroup group, int columns, const QRect& geometry) {
  const yabane::DrawingParameter& p = yabane::drawingParameter(group);
  QStringList items;
  for (const std::string_view caption : p.itemCaptions) items.append(qText(caption));
  auto* g = new TRadioGroup(qText(p.caption), items, columns, form);
  g->setObjectName(QString::fromLatin1(name));
  g->setGeometry(geometry);
  return g;
}

QPushButton* button(QWidget* form, const char* name, const QRect& geometry, const QString& caption) {
  auto* b = new QPushButton(caption, form);
  b->setObjectName(QString::fromLatin1(name));
  b->setGeometry(geometry);
  // Enter on a focused button presses it, as Space does.
  b->setAutoDefault(true);
  return b;
}

TSpinEdit* spinEdit(QWidget* form, const char* name, int left, int top, std::int32_t value) {
  auto* s = new TSpinEdit(form);
  s->setObjectName(QString::fromLatin1(name));
  s->setGeometry(left, top, 65, 29);
  s->setValue(value);  // no OnChange attached yet: nothing runs
  return s;
}

void paintBlue(QWidget* w) {
  QPalette palette = w->palette();
  palette.setColor(QPalette::Text, QColor(0, 0, 255));
  w->setPalette(palette);
}

}  // namespace

TForm1::TForm1(const std::vector<std::pair<EditBox, QString>>& storedTexts) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("ウェイト・マッサロ錯視の測定（特殊実験用）"));
  setFont(yabane::windowFont());
  // Button face behind the controls.
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, palette.color(QPalette::Button));
  setPalette(palette);
  setAutoFillBackground(true);
  // The controls keep their places when the window is resized: no layout,
  // no scroll bars; a smaller window cuts them off.
  resize(998, 697);
  move(6, 10);

  buildControls();
  for (const auto& [box, text] : storedTexts) editBox(box)->setText(text);
  attachHandlers();

  yabane::dispatch([this] { FormCreate(); });
  // The first control in tab order takes the focus once the window is
  // first activated: Enter or Space right after start closes the program.
  BitBtn1->setFocus(Qt::OtherFocusReason);
}

void TForm1::buildControls() {
  Image1 = new TImage(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setGeometry(88, 8, 400, 400);
  Image2 = new TImage(this);
  Image2->setObjectName(QStringLiteral("Image2"));
  Image2->setGeometry(512, 8, 400, 400);

  // A parameter's labels and start texts are the parameter table's
  // (drawing_parameters.h); the places, names and order are the window's.
  Label26 = label(this, "Label26", 0, 20, QStringLiteral("テスト刺激"));
  Label27 = label(this, "Label27", 916, 20, QStringLiteral("比較刺激"));
  Label16 = label(this, "Label16", 168, 424, captionOf(EditBox::Edit9));
  Label17 = label(this, "Label17", 344, 424, unitOf(EditBox::Edit9));
  Label14 = label(this, "Label14", 180, 456, captionOf(EditBox::Edit8));
  Label15 = label(this, "Label15", 344, 456, unitOf(EditBox::Edit8));
  Label18 = label(this, "Label18", 180, 484, captionOf(EditBox::Edit10));
  Label19 = label(this, "Label19", 344, 484, unitOf(EditBox::Edit10));
  Label20 = label(this, "Label20", 180, 516, captionOf(EditBox::Edit11));
  Label21 = label(this, "Label21", 344, 516, unitOf(EditBox::Edit11));
  Label3 = label(this, "Label3", 12, 548, captionOf(EditBox::Edit2));
  Label2 = label(this, "Label2", 344, 548, unitOf(EditBox::Edit2));
  Label1 = label(this, "Label1", 12, 576, captionOf(EditBox::Edit1));
  Label4 = label(this, "Label4", 344, 576, unitOf(EditBox::Edit1));
  Label12 = label(this, "Label12", 12, 608, captionOf(EditBox::Edit7));
  Label13 = label(this, "Label13", 344, 608, unitOf(EditBox::Edit7));
  Label8 = label(this, "Label8", 12, 640, captionOf(EditBox::Edit5));
  Label10 = label(this, "Label10", 344, 640, unitOf(EditBox::Edit5));
  Label9 = label(this, "Label9", 12, 668, captionOf(EditBox::Edit6));
  Label11 = label(this, "Label11", 344, 668, unitOf(EditBox::Edit6));
  Label6 = label(this, "Label6", 556, 424, QStringLiteral("比較刺激の縦の長さ"));
  Label24 = label(this, "Label24", 832, 424, QStringLiteral("pixels"));
  Label5 = label(this, "Label5", 556, 456, QStringLiteral("比較刺激の横の長さ"));
  Label7 = label(this, "Label7", 800, 456, QStringLiteral("⇔"));
  Label25 = label(this, "Label25", 832, 456, QStringLiteral("pixels"));
  Label22 = label(this, "Label22", 856, 536, captionOf(EditBox::Edit12));
  Label23 = label(this, "Label23", 924, 564, unitOf(EditBox::Edit12));
  Label28 = label(this, "Label28", 580, 620, QStringLiteral("保存先とファイル名"));

  // The inputs are made in tab order, which Qt's focus chain follows: Tab
  // runs this way, not in screen order. A radio group is entered at its
  // selected item, the only one of its items that takes Tab.
  BitBtn1 = button(this, "BitBtn1", QRect(844, 616, 149, 69), QStringLiteral("閉じる(&C)"));
  BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
  Button1 = button(this, "Button1", QRect(12, 452, 153, 65), QStringLiteral("テスト刺激描画"));
  Edit1 = edit(this, "Edit1", EditBox::Edit1, 280, 572, 57);
  Edit2 = edit(this, "Edit2", EditBox::Edit2, 280, 544, 57);
  Edit5 = edit(this, "Edit5", EditBox::Edit5, 280, 636, 57);
  Edit6 = edit(this, "Edit6", EditBox::Edit6, 280, 664, 57);
  Edit7 = edit(this, "Edit7", EditBox::Edit7, 280, 604, 57);
  Edit8 = edit(this, "Edit8", EditBox::Edit8, 280, 452, 57);
  Edit9 = edit(this, "Edit9", EditBox::Edit9, 280, 420, 57);
  Edit10 = edit(this, "Edit10", EditBox::Edit10, 280, 480, 57);
  Edit11 = edit(this, "Edit11", EditBox::Edit11, 280, 512, 57);
  paintBlue(Edit1);
  paintBlue(Edit2);
  RadioGroup1 = radioGroup(this, "RadioGroup1", RadioGroup::RadioGroup1, 1, QRect(396, 452, 157, 113));
  Edit12 = edit(this, "Edit12", EditBox::Edit12, 860, 560, 57);
  // Never shown, so never pressed: its handler runs only from the others.
  Button2 = button(this, "Button2", QRect(624, 340, 173, 41), QStringLiteral("比較刺激図形描画"));
  Button2->setVisible(false);
  SpinEdit1 = spinEdit(this, "SpinEdit1", 728, 452, 100);
  SpinEdit2 = spinEdit(this, "SpinEdit2", 728, 416, 30);
  paintBlue(SpinEdit1->editor());
  paintBlue(SpinEdit2->editor());
  Button3 = button(this, "Button3", QRect(604, 568, 157, 45), QStringLiteral("テスト刺激を保存"));
  Edit3 = edit(this, "Edit3", EditBox::Edit3, 576, 640, 249);
  RadioGroup2 = radioGroup(this, "RadioGroup2", RadioGroup::RadioGroup2, 1, QRect(480, 580, 81, 105));
  RadioGroup3 = radioGroup(this, "RadioGroup3", RadioGroup::RadioGroup3, 2, QRect(588, 488, 305, 45));
}

// Attached after every start value is in place, so building the window runs
// no handler. Each event's chain runs through dispatch(), which reports a
// failure that leaves it.
void TForm1::attachHandlers() {
  const auto run = [this](void (TForm1::*handler)()) {
    return [this, handler] { yabane::dispatch([this, handler] { (this->*handler)(); }); };
  };
  connect(Button1, &QPushButton::clicked, this, run(&TForm1::Button1Click));
  connect(Button2, &QPushButton::clicked, this, run(&TForm1::Button2Click));
  connect(Button3, &QPushButton::clicked, this, run(&TForm1::Button3Click));
  // Every change of the text, keystroke by keystroke; the program never
  // writes an edit box, so each one is the user's.
  connect(Edit6, &QLineEdit::textChanged, this, run(&TForm1::Button1Click));
  connect(BitBtn1, &QPushButton::clicked, this, &QWidget::close);
  // These run inside dispatch() already (the controls call them through it)
  // or inside a drawing that sets a spin box, whose failure must reach the
  // drawing.
  RadioGroup1->OnClick = [this] { RadioGroup1Click(); };
  RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
  RadioGroup3->OnClick = [this] { RadioGroup3Click(); };
  SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
  SpinEdit2->OnChange = [this] { SpinEdit2Change(); };
}

QLineEdit* TForm1::editBox(EditBox box) const {
  switch (box) {
    case EditBox::Edit1: return Edit1;
    case EditBox::Edit2: return Edit2;
    case EditBox::Edit3: return Edit3;
    case EditBox::Edit5: return Edit5;
    case EditBox::Edit6: return Edit6;
    case EditBox::Edit7: return Edit7;
    case EditBox::Edit8: return Edit8;
    case EditBox::Edit9: return Edit9;
    case EditBox::Edit10: return Edit10;
    case EditBox::Edit11: return Edit11;
    case EditBox::Edit12: return Edit12;
  }
  return Edit1;
}

std::string TForm1::text(EditBox box) const { return editBox(box)->text().toStdString(); }

std::int32_t TForm1::itemIndex(yabane::RadioGroup group) const {
  switch (group) {
    case yabane::RadioGroup::RadioGroup1: return RadioGroup1->ItemIndex();
    case yabane::RadioGroup::RadioGroup2: return RadioGroup2->ItemIndex();
    case yabane::RadioGroup::RadioGroup3: return RadioGroup3->ItemIndex();
  }
  return 0;
}

std::int32_t TForm1::value(yabane::SpinEdit box) const {
  return (box == yabane::SpinEdit::SpinEdit1 ? SpinEdit1 : SpinEdit2)->Value();
}

void TForm1::setValue(yabane::SpinEdit box, std::int32_t value) {
  (box == yabane::SpinEdit::SpinEdit1 ? SpinEdit1 : SpinEdit2)->setValue(value);
}

void TForm1::FormCreate() { Button1Click(); }

void TForm1::Button1Click() {
  // What the drawing painted before a failure stays, and is shown.
  const auto show = qScopeGuard([this] { Image1->showChanges(); });
  yabane::Button1Click(*this, Image1->Picture);
}

void TForm1::Button2Click() {
  ++comparisonDrawings;
  const auto show = qScopeGuard([this] { Image2->showChanges(); });
  yabane::Button2Click(*this, Image2->Picture);
}

void TForm1::Button3Click() {
  const std::string path = Edit3->text().toStdString();
  if (const yabane::Canvas* raster = Image1->Picture.raster()) {
    yabane::saveBmp(*raster, path);
  } else {
    // Only a start-up drawing that failed before it cleared the image
    // leaves it without a raster; the file then shows an empty picture.
    yabane::saveBmp(*std::make_unique<yabane::Canvas>(), path);
  }
  Button1->setFocus(Qt::OtherFocusReason);
}

void TForm1::RadioGroup1Click() { Button1Click(); }
void TForm1::RadioGroup2Click() { Button1Click(); }
void TForm1::RadioGroup3Click() { Button1Click(); }
void TForm1::SpinEdit1Change() { Button2Click(); }
void TForm1::SpinEdit2Change() { Button2Click(); }

void TForm1::keyPressEvent(QKeyEvent* event) {
  // The close button's access key also works without Alt while a button or
  // radio item has the focus: those controls type nothing, so the key
  // reaches the window.
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  if (event->key() == Qt::Key_C && (mods == Qt::NoModifier || mods == Qt::ShiftModifier) &&
      qobject_cast<QAbstractButton*>(focusWidget()) != nullptr) {
    BitBtn1->click();
    return;
  }
  QWidget::keyPressEvent(event);
}
