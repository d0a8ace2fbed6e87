// The observer's results on the closing screen: the table and the plot that
// `yabane-study summary` gives for their data file, the table above, the
// plot below it at its own proportions, both drawn to fit the widget.
#pragma once

#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "summary.h"

namespace yabane::session {

class SummaryView : public QWidget {
 public:
  explicit SummaryView(QWidget* parent = nullptr) : QWidget(parent) {}

  void setSummary(study::Summary summary);
  const std::optional<study::Summary>& summary() const { return summary_; }
  // The rows of the table shown, the header first: the observer's own rows
  // (with one observer, the rows across observers only repeat them).
  std::vector<std::vector<std::string>> table() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Draws the table from the top of the widget; returns its height.
  int drawTable(QPainter& painter);

  std::optional<study::Summary> summary_;
};

}  // namespace yabane::session
