/*
 * Shows the observer's summary on one widget: a table of text rows at the top and the summary plot
 * below it. setSummary stores the summary and schedules a repaint. paintEvent draws nothing until
 * a summary is set; then it calls drawTable, and the height that returns, plus 16 pixels, is where
 * the plot starts. drawTable shrinks the font one pixel at a time until the widest cell of each
 * column, plus the gaps, fits the widget's width.
 */
#include "summary_view.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <vector>

#include "summary_plot.h"

namespace yabane::session {
namespace {

constexpr int cellGap = 12;  // between columns, at the full font size
constexpr int smallestFont = 9;

}  // namespace

void SummaryView::setSummary(study::Summary summary) {
  summary_ = std::move(summary);
  update();
}

std::vector<std::vector<std::string>> SummaryView::table() const {
  if (!summary_) return {};
  auto rows = study::summaryTable(*summary_);
  // Rows whose first cell is the across-observers marker are dropped; the header and the
  // observer's own rows keep their order.
  std::erase_if(rows, [](const auto& row) { return row.front() == study::allObservers; });
  return rows;
}

int SummaryView::drawTable(QPainter& painter) {
  const auto table = this->table();
  QFont font = this->font();
  const auto widths = [&](const QFontMetrics& metrics) {
    std::vector<int> columns(table.front().size(), 0);
    for (const auto& row : table)
      for (std::size_t c = 0; c < row.size(); ++c)
        columns[c] = std::max(columns[c], metrics.horizontalAdvance(QString::fromStdString(row[c])));
    return columns;
  };
  // The font as large as lets the whole table fit across.
  std::vector<int> columns;
  int total = 0;
  for (int size = font.pixelSize(); size >= smallestFont; --size) {
    font.setPixelSize(size);
    columns = widths(QFontMetrics(font));
    total = 0;
    // The gap shrinks with the font: at a full size of 20 pixels and size 15, each column adds 12
    // * 15 / 20 = 9 pixels.
    for (const int w : columns) total += w + cellGap * size / this->font().pixelSize();
    if (total <= width()) break;
  }
  painter.setFont(font);
  const QFontMetrics metrics(font);
  const int gap = cellGap * font.pixelSize() / this->font().pixelSize();
  const int lineHeight = metrics.height() + 2;
  int y = 0;
  for (std::size_t r = 0; r < table.size(); ++r, y += lineHeight) {
    // When even size 9 is too wide, the loop stops there with total above the width, and every row
    // then starts at x = 0.
    int x = std::max(0, (width() - total) / 2);
    for (std::size_t c = 0; c < table[r].size(); ++c) {
      // Observer, condition and flags read from the left; numbers from the right.
      const bool left = c < 2 || c + 1 == table[r].size();
      painter.drawText(QRect(x, y, columns[c], lineHeight), (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       QString::fromStdString(table[r][c]));
      x += columns[c] + gap;
    }
  }
  return y;
}

void SummaryView::paintEvent(QPaintEvent*) {
  if (!summary_) return;
  QPainter painter(this);
  const int top = drawTable(painter) + 16;
  // The plot below, as large as fits at its own proportions.
  const QSizeF natural = plot::summaryPlotSize(*summary_);
  const QSizeF room(width(), std::max(0, height() - top));
  const double scale = std::min(room.width() / natural.width(), room.height() / natural.height());
  // False for a zero scale, as when the table fills the whole height, and for NaN, so nothing of
  // the plot is drawn then.
  if (!(scale > 0)) return;
  const QSizeF size = natural * scale;
  painter.translate((width() - size.width()) / 2, top);
  painter.scale(scale, scale);
  plot::drawSummaryPlot(painter, QRectF(QPointF(0, 0), natural), *summary_);
}

}  // namespace yabane::session
