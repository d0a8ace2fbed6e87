// The observer's results on the closing screen: the table and the plot that
// `yabane-study summary` gives for their data file, the table above, the
// plot below it at its own proportions, both drawn to fit the widget.
#pragma once

#include <QWidget>
#include <optional>

#include "summary.h"

namespace yabane::session {

class SummaryView : public QWidget {
 public:
  explicit SummaryView(QWidget* parent = nullptr) : QWidget(parent) {}

  void setSummary(study::Summary summary);
  const std::optional<study::Summary>& summary() const { return summary_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Draws the table from the top of the widget; returns its height.
  int drawTable(QPainter& painter);

  std::optional<study::Summary> summary_;
};

}  // namespace yabane::session
