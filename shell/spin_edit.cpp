#include "spin_edit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>
#include <limits>

#include "controls.h"
#include "dispatch.h"
#include "single_line.h"

namespace {

// One of the two spin buttons. A click steps when it is released over the
// button; held down, it steps 400 ms after the press and then every 100 ms
// while the pointer stays on it. The repeat timer runs on from the press to
// the release, stepping only while the button is down under the pointer, so
// leaving and coming back does not restart the first delay.
class SpinButton final : public QAbstractButton {
 public:
  SpinButton(Qt::ArrowType arrow, QWidget* parent) : QAbstractButton(parent), arrow_(arrow) {
    setFocusPolicy(Qt::NoFocus);
    repeat_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&repeat_, &QTimer::timeout, this, [this] {
      if (repeat_.interval() != repeatInterval) repeat_.start(repeatInterval);
      if (isDown() && onStep) onStep();
    });
    QObject::connect(this, &QAbstractButton::clicked, this, [this] {
      if (onStep) onStep();
    });
  }

  std::function<void()> onStep;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    QAbstractButton::mousePressEvent(event);
    if (isDown()) repeat_.start(firstRepeatDelay);
  }

  void mouseReleaseEvent(QMouseEvent* event) override {
    repeat_.stop();
    QAbstractButton::mouseReleaseEvent(event);
  }

  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton button;
    button.initFrom(this);
    button.state |= isDown() ? QStyle::State_Sunken : QStyle::State_Raised;
    painter.drawControl(QStyle::CE_PushButtonBevel, button);
    QStyleOption arrow;
    arrow.initFrom(this);
    arrow.rect = rect().adjusted(3, 2, -3, -2);
    painter.drawPrimitive(
        arrow_ == Qt::UpArrow ? QStyle::PE_IndicatorArrowUp : QStyle::PE_IndicatorArrowDown, arrow);
  }

 private:
  static constexpr int firstRepeatDelay = 400;
  static constexpr int repeatInterval = 100;

  Qt::ArrowType arrow_;
  QTimer repeat_;
};

constexpr int buttonWidth = 17;

}  // namespace

TSpinEdit::TSpinEdit(QWidget* parent)
    : QWidget(parent),
      editor_(new QLineEdit(this)),
      up_(new SpinButton(Qt::UpArrow, this)),
      down_(new SpinButton(Qt::DownArrow, this)) {
  setFocusProxy(editor_);
  editor_->setMaxLength(std::numeric_limits<int>::max());  // no length limit, as in every box
  yabane::keepSingleLine(editor_);
  editor_->installEventFilter(this);
  // The user's edits; the box's own writes run OnChange themselves.
  QObject::connect(editor_, &QLineEdit::textChanged, this, [this] {
    if (!writing_ && OnChange) yabane::dispatch(OnChange);
  });
  for (auto [button, delta] : {std::pair{up_, 1}, std::pair{down_, -1}}) {
    auto* spin = static_cast<SpinButton*>(button);
    spin->onStep = [this, delta] { yabane::dispatch([this, delta] { step(delta); }); };
    // Pressing a spin button takes the keyboard focus into the box.
    QObject::connect(spin, &QAbstractButton::pressed, editor_,
                     [this] { editor_->setFocus(Qt::MouseFocusReason); });
  }
}

QString TSpinEdit::text() const { return editor_->text(); }

std::int32_t TSpinEdit::Value() const { return yabane::spinValue(editor_->text().toStdString()); }

void TSpinEdit::setValue(std::int32_t value) {
  const QString text = QString::number(value);
  if (text == editor_->text()) return;
  writing_ = true;
  editor_->setText(text);
  writing_ = false;
  if (OnChange) OnChange();
}

void TSpinEdit::step(std::int32_t delta) {
  // Steps wrap as 32-bit integers: one up from 2147483647 shows -2147483648,
  // one down from -2147483648 shows 2147483647. Like every other value the
  // box shows, there is no bound to stop at.
  setValue(static_cast<std::int32_t>(static_cast<std::uint32_t>(Value()) +
                                     static_cast<std::uint32_t>(delta)));
}

bool TSpinEdit::accepts(const QString& typed) const {
  const QString decimalPoint = QLocale().decimalPoint();
  for (const QChar c : typed) {
    const char16_t u = c.unicode();
    // Control characters pass, Enter aside: Backspace and the clipboard
    // keys among them. DEL is the Delete key here.
    const bool control = (u < 0x20 && u != u'\r' && u != u'\n') || u == 0x7F;
    const bool accepted = (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' ||
                          decimalPoint == QString(c) || control;
    if (!accepted) return false;
  }
  return true;
}

void TSpinEdit::refuse() {
  if (beep)
    beep();
  else
    QApplication::beep();
}

bool TSpinEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched != editor_) return false;
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
      const std::int32_t delta = key->key() == Qt::Key_Up ? 1 : -1;
      yabane::dispatch([this, delta] { step(delta); });
      return true;
    }
    // With Ctrl alone a key types nothing: it is a clipboard or editing
    // command. Ctrl with Alt is AltGr, which does type.
    const Qt::KeyboardModifiers mods = key->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) return false;
    if (!key->text().isEmpty() && !accepts(key->text())) {
      refuse();
      return true;
    }
  } else if (event->type() == QEvent::InputMethod) {
    auto* input = static_cast<QInputMethodEvent*>(event);
    if (!input->commitString().isEmpty() && !accepts(input->commitString())) {
      refuse();
      return true;
    }
  }
  return false;
}

void TSpinEdit::resizeEvent(QResizeEvent*) {
  const int w = width();
  const int h = height();
  editor_->setGeometry(0, 0, w - buttonWidth, h);
  up_->setGeometry(w - buttonWidth, 0, buttonWidth, h / 2);
  down_->setGeometry(w - buttonWidth, h / 2, buttonWidth, h - h / 2);
}
