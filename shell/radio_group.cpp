#include "radio_group.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

#include "dispatch.h"

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), columns_(columns) {
  for (int i = 0; i < items.size(); ++i) {
    auto* item = new QRadioButton(items.at(i), this);
    group_->addButton(item, i);
    item->installEventFilter(this);
    items_.append(item);
  }
  if (!items_.isEmpty()) items_.first()->setChecked(true);
  // Connected after the start selection, which raises nothing. A click on
  // the selected item toggles nothing, so it runs nothing either.
  QObject::connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked && OnClick) yabane::dispatch(OnClick);
  });
}

std::int32_t TRadioGroup::ItemIndex() const { return group_->checkedId(); }

// The arrow keys move through the items in order, wrapping at either end,
// and select the item they reach, whatever the columns.
bool TRadioGroup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto index = items_.indexOf(static_cast<QRadioButton*>(watched));
  if (index < 0) return false;
  int delta = 0;
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Down:
    case Qt::Key_Right: delta = 1; break;
    case Qt::Key_Up:
    case Qt::Key_Left: delta = -1; break;
    default: return false;
  }
  const auto count = items_.size();
  QRadioButton* next = items_.at((index + delta + count) % count);
  next->setFocus(Qt::OtherFocusReason);
  next->click();
  return true;
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  arrangeItems();
}

void TRadioGroup::changeEvent(QEvent* event) {
  QGroupBox::changeEvent(event);
  if (event->type() == QEvent::FontChange) arrangeItems();
}

// The items share the space below the caption line evenly: each column
// holds ceil(count / columns) rows, each row the same height.
void TRadioGroup::arrangeItems() {
  if (items_.isEmpty()) return;
  const int perColumn = static_cast<int>((items_.size() + columns_ - 1) / columns_);
  const int captionHeight = fontMetrics().height();
  const int columnWidth = (width() - 10) / columns_;
  const int free = height() - captionHeight - 5;
  const int rowHeight = free / perColumn;
  const int top = captionHeight + 1 + (free % perColumn) / 2;
  for (int i = 0; i < items_.size(); ++i)
    items_.at(i)->setGeometry((i / perColumn) * columnWidth + 8, (i % perColumn) * rowHeight + top,
                              columnWidth, rowHeight);
}
