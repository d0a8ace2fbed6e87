// TSpinEdit: a number box with up and down buttons at its right edge. It
// differs from QSpinBox where the wiring depends on it: no bounds, the text
// is never corrected, any text that is not an integer reads as 0 without a
// message, and OnChange follows every change of the text, however made.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QAbstractButton;
class QLineEdit;

class TSpinEdit : public QWidget {
 public:
  explicit TSpinEdit(QWidget* parent = nullptr);

  // Runs after every change of the text: typing, cutting, pasting, a step,
  // setValue. A text left the same raises nothing.
  std::function<void()> OnChange;

  QString text() const;
  // The text read by the integer conversion; 0 for any other text.
  std::int32_t Value() const;
  // Writes the value's decimal text. When that changes the text, OnChange
  // runs before this returns and a failure in it leaves through here.
  void setValue(std::int32_t value);

  QLineEdit* editor() const { return editor_; }
  QAbstractButton* upButton() const { return up_; }
  QAbstractButton* downButton() const { return down_; }

  // Sounds when a typed character is refused.
  static inline std::function<void()> beep;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void step(std::int32_t delta);
  bool accepts(const QString& typed) const;
  void refuse();

  QLineEdit* editor_;
  QAbstractButton* up_;
  QAbstractButton* down_;
  // Set while the box writes its own text, whose OnChange it runs itself.
  bool writing_ = false;
};
