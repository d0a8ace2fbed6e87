// TRadioGroup: a framed group with a caption and one radio item per entry,
// exactly one of them selected. OnClick runs only when the user selects an
// item that was not selected (mouse, Space or arrow keys); selecting the
// selected item again runs nothing.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <cstdint>
#include <functional>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
 public:
  // Items in `columns` side-by-side columns, filled top to bottom; item 0
  // starts selected, without OnClick.
  TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

  std::function<void()> OnClick;

  // The selected item, counted from 0.
  std::int32_t ItemIndex() const;
  QRadioButton* item(int index) const { return items_.at(index); }
  const QList<QRadioButton*>& items() const { return items_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void arrangeItems();

  QButtonGroup* group_;
  QList<QRadioButton*> items_;
  int columns_;
};
