/*
 * Draws stacked panels of psychometric fits. panelsOf splits the table into one panel per observer
 * or per condition, each holding its rows and their legend names as parallel lists. For each
 * panel, drawPanel computes a level range (rangeOf) and a Geometry, then draws the axes, shaft
 * lines and curves clipped to the plot, then PSE strokes and bars, count dots and the legend. When
 * any panel's rows have matching choice tracks, fitPlotSize doubles the width and drawFitPlot
 * draws a track panel (drawTrackPanel) in the right half beside each fit panel. One dot scale,
 * from the most trials at any level in the table, holds across every panel.
 */
#include "fit_plot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "round_step.h"
#include "track_plot.h"

namespace yabane::plot {
namespace {

using study::FitRow;
using study::FitTable;

// Room about the plotting area inside a panel; the right margin holds the legend.
constexpr double leftMargin = 96, rightMargin = 220, topMargin = 40, bottomMargin = 56;
// plotWidth is used only by fitPlotSize; drawing stretches to whatever area it gets. panelHeight
// is the natural height of one panel.
constexpr double plotWidth = 560, panelHeight = 400;
// A curve is sampled at curvePoints + 1 evenly spaced levels across the panel's range.
constexpr int curvePoints = 400;

const QColor gridColour(225, 225, 225);

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// A name that may be empty (a counts table without that column).
QString shownName(const std::string& name) { return name.empty() ? QStringLiteral("–") : text(name); }

// One panel: its title and the rows it draws, each a series.
struct Panel {
  QString title;
  std::vector<const FitRow*> series;
  QStringList names;
};

// With ByObserver, there is one panel per observer with its series in condition order. Otherwise
// there is one panel per condition with its series in observer order. Pairs that table.find does
// not find are skipped, but every panel is pushed even if none of its pairs is found. series and
// names grow together, so index i names series i and picks its colour.
std::vector<Panel> panelsOf(const FitTable& table) {
  std::vector<Panel> panels;
  if (table.options.order == study::SummaryOrder::ByObserver) {
    for (const std::string& observer : table.observers) {
      Panel panel{QCoreApplication::translate("plot", "Observer %1").arg(shownName(observer)), {}, {}};
      for (std::size_t c = 0; c < table.conditions.size(); ++c)
        if (const FitRow* row = table.find(observer, c)) {
          panel.series.push_back(row);
          panel.names.push_back(shownName(table.conditions[c].label));
        }
      panels.push_back(std::move(panel));
    }
    return panels;
  }
  for (std::size_t c = 0; c < table.conditions.size(); ++c) {
    Panel panel{QCoreApplication::translate("plot", "Condition %1").arg(shownName(table.conditions[c].label)), {}, {}};
    for (const std::string& observer : table.observers)
      if (const FitRow* row = table.find(observer, c)) {
        panel.series.push_back(row);
        panel.names.push_back(shownName(observer));
      }
    panels.push_back(std::move(panel));
  }
  return panels;
}

// The colours wrap around after the table's last entry.
QColor seriesColour(std::size_t i) { return QColor::fromRgb(fitSeriesColours[i % fitSeriesColours.size()]); }
QColor curveColour(std::size_t i) { return seriesColour(i).darker(fitCurveDarker); }

// The horizontal range of a panel.
struct Range {
  double low, high;
};

// Spans the panel's count levels, PSE interval ends and the shaft lengths of its rows' conditions.
// The pad is 5 % of the span: levels from 80 to 120 give a pad of 2 and a range of 78 to 122. When
// all values are equal the pad is 1.
Range rangeOf(const FitTable& table, const Panel& panel) {
  double low = INFINITY, high = -INFINITY;
  const auto take = [&](double v) {
    low = std::min(low, v);
    high = std::max(high, v);
  };
  for (const FitRow* row : panel.series) {
    for (const study::LevelCounts& c : row->counts) take(c.level);
    if (row->pseCi) take(row->pseCi->low), take(row->pseCi->high);
    if (const auto shaft = table.conditions[row->condition].shaft()) take(*shaft);
  }
  const double pad = high > low ? (high - low) * 0.05 : 1;
  return {low - pad, high + pad};
}

double stepOf(const Range& range) { return roundStep(range.low, range.high); }

class Geometry {
 public:
  // x maps the range's low end to the plot's left edge. y maps a proportion of 0 to the bottom
  // edge and 1 to the top edge.
  Geometry(const QRectF& panel, const Range& range)
      : plot_(panel.adjusted(leftMargin, topMargin, -rightMargin, -bottomMargin)), range_(range) {}
  const QRectF& plot() const { return plot_; }
  double x(double level) const {
    return plot_.left() + (level - range_.low) / (range_.high - range_.low) * plot_.width();
  }
  double y(double proportion) const { return plot_.bottom() - proportion * plot_.height(); }

 private:
  QRectF plot_;
  Range range_;
};

void drawAxes(QPainter& p, const Geometry& g, const Range& range, bool lengths) {
  const QRectF& plot = g.plot();
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  // Five horizontal grid lines at 0, 0.25, 0.5, 0.75 and 1, labelled with up to three significant
  // digits.
  for (int i = 0; i <= 4; ++i) {
    const double at = g.y(i / 4.0);
    p.setPen(QPen(gridColour, 1));
    p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    p.setPen(Qt::black);
    p.drawLine(QPointF(plot.left() - 5, at), QPointF(plot.left(), at));
    const QString label = QString::number(i / 4.0, 'g', 3);
    p.drawText(QPointF(plot.left() - 8 - metrics.horizontalAdvance(label), at + metrics.ascent() / 2 - 1), label);
  }
  const double step = stepOf(range);
  // Level ticks start at the first multiple of the step at or above the range's low end; a value
  // that should be 0 but is a hair off prints as 0.
  for (double v = std::ceil(range.low / step) * step; v <= range.high; v += step) {
    const double at = g.x(v);
    p.setPen(Qt::black);
    p.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + 5));
    const QString label = QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'g', 10);
    p.drawText(QPointF(at - metrics.horizontalAdvance(label) / 2, plot.bottom() + 8 + metrics.ascent()), label);
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.setFont(plotFont(13));
  // The title is in pixels only when some row's condition has a shaft; counts tables get the plain
  // "Level".
  const QString xTitle = lengths ? QCoreApplication::translate("plot", "Comparison length (px)")
                                 : QCoreApplication::translate("plot", "Level");
  p.drawText(QPointF(plot.center().x() - QFontMetricsF(p.font()).horizontalAdvance(xTitle) / 2, plot.bottom() + 44),
             xTitle);
  p.save();
  p.translate(plot.left() - 56, plot.center().y());
  p.rotate(-90);
  const QString yTitle = QCoreApplication::translate("plot", "Proportion \"comparison longer\"");
  p.drawText(QPointF(-QFontMetricsF(p.font()).horizontalAdvance(yTitle) / 2, 0), yTitle);
  p.restore();
}

// A dashed line over the plot's full height at the page coordinate x.
void drawShaft(QPainter& p, const Geometry& g, double x) {
  QPen pen(QColor::fromRgb(shaftLineColour), 2, Qt::DashLine, Qt::FlatCap);
  p.setPen(pen);
  p.drawLine(QPointF(x, g.plot().top()), QPointF(x, g.plot().bottom()));
}

// Dereferences row.fit, so it needs a row that holds a fit. ψ comes from psychometricValue with
// the fit's sigmoid and parameters, and the points are joined into one path.
void drawCurve(QPainter& p, const Geometry& g, const Range& range, const FitRow& row, const QColor& colour) {
  const study::PsychometricFit& fit = *row.fit;
  QPainterPath path;
  for (int i = 0; i <= curvePoints; ++i) {
    // For example, with a range of 78 to 122 and i = 200, the level is 100, the middle of the
    // range.
    const double level = range.low + (range.high - range.low) * i / curvePoints;
    const QPointF point(g.x(level), g.y(study::psychometricValue(fit.sigmoid, fit.parameters, level)));
    if (i == 0) path.moveTo(point);
    else path.lineTo(point);
  }
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// The PSE's stroke and its interval's bar at the height y.
void drawPse(QPainter& p, const Geometry& g, const FitRow& row, double y, const QColor& colour) {
  // The PSE is an upright stroke 14 px tall. Its interval, if any, is a horizontal bar through y
  // with 8 px end caps.
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(g.x(row.psePx), y - 7), QPointF(g.x(row.psePx), y + 7));
  if (!row.pseCi) return;
  const double low = g.x(row.pseCi->low), high = g.x(row.pseCi->high);
  p.drawLine(QPointF(low, y), QPointF(high, y));
  for (const double end : {low, high}) p.drawLine(QPointF(end, y - 4), QPointF(end, y + 4));
}

void drawDot(QPainter& p, QPointF at, double radius, const QColor& colour) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawEllipse(at, radius, radius);
}

// Series keys are dots of a fixed 5 px radius in each series' colour. Grey keys for the dots,
// curve and PSE follow, and a shaft key is added only when `shaft` is set.
void drawLegend(QPainter& p, const Geometry& g, double right, const Panel& panel, bool shaft) {
  const double x = g.plot().right() + 24;
  double at = g.plot().top() + 10;
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  const auto entry = [&](const QString& label) {
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 26, at + metrics.ascent() / 2 - 1), metrics.elidedText(label, Qt::ElideRight, right - x - 30));
    at += 24;
  };
  for (std::size_t i = 0; i < panel.series.size(); ++i) {
    drawDot(p, QPointF(x + 8, at), 5, seriesColour(i));
    entry(panel.names[int(i)]);
  }
  at += 8;
  drawDot(p, QPointF(x + 8, at), 5, QColor(90, 90, 90));
  entry(QCoreApplication::translate("plot", "Proportion at a level"));
  // A grey sub-caption 8 px above the advanced `at`, below the "Proportion at a level" entry. The
  // extra 16 px that follow keep the next key clear of it.
  p.setPen(QColor(90, 90, 90));
  p.drawText(QPointF(x + 26, at - 8 + metrics.ascent() / 2),
             metrics.elidedText(QCoreApplication::translate("plot", "(area in proportion to trials)"), Qt::ElideRight,
                                right - x - 30));
  at += 16;
  p.setPen(QPen(QColor(50, 50, 50), 2));
  p.drawLine(QPointF(x, at), QPointF(x + 16, at));
  entry(QCoreApplication::translate("plot", "Fitted function"));
  // The PSE key copies drawPse's shape: a short bar with an upright stroke through its middle.
  p.setPen(QPen(QColor(50, 50, 50), 2));
  p.drawLine(QPointF(x, at), QPointF(x + 16, at));
  p.drawLine(QPointF(x + 8, at - 7), QPointF(x + 8, at + 7));
  entry(QCoreApplication::translate("plot", "PSE, 95 % interval"));
  if (shaft) {
    p.setPen(QPen(QColor::fromRgb(shaftLineColour), 2, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(x + 8, at - 9), QPointF(x + 8, at + 9));
    entry(QCoreApplication::translate("plot", "Shaft length"));
  }
}

void drawPanel(QPainter& p, const QRectF& area, const FitTable& table, const Panel& panel, double mostTrials) {
  const Range range = rangeOf(table, panel);
  const Geometry g(area, range);
  bool lengths = false;
  // True when any row's condition has a shaft; it picks the axis title and whether the legend
  // shows the shaft key.
  for (const FitRow* row : panel.series) lengths = lengths || table.conditions[row->condition].shaft().has_value();
  p.setPen(Qt::black);
  p.setFont(plotFont(15, true));
  p.drawText(QPointF(g.plot().left(), area.top() + 24), panel.title);
  drawAxes(p, g, range, lengths);
  // The clip keeps shaft lines and curves inside the plotting rectangle. restore lifts it before
  // the PSE bars, dots and legend are drawn.
  p.save();
  p.setClipRect(g.plot());
  for (const FitRow* row : panel.series)
    if (const auto shaft = table.conditions[row->condition].shaft()) drawShaft(p, g, g.x(*shaft));
  for (std::size_t i = 0; i < panel.series.size(); ++i) drawCurve(p, g, range, *panel.series[i], curveColour(i));
  p.restore();
  // Bars are offset about the middle index. With three series the middle is 1, so their bars sit
  // -6, 0 and +6 px from each ψ(PSE).
  const double middle = (double(panel.series.size()) - 1) / 2;
  for (std::size_t i = 0; i < panel.series.size(); ++i) {
    const FitRow& row = *panel.series[i];
    const double y = g.y(study::psychometricValue(row.fit->sigmoid, row.fit->parameters, row.psePx)) +
                     (double(i) - middle) * fitBarStagger;
    drawPse(p, g, row, y, curveColour(i));
  }
  // Dots are drawn last so that no curve or bar hides them. The radius goes with the square root
  // of n / mostTrials, so a dot's area is in proportion to its trials: n = 25 with 100 trials at
  // most gives a radius of 5. No dot is smaller than 1.5 px.
  for (std::size_t i = 0; i < panel.series.size(); ++i)
    for (const study::LevelCounts& c : panel.series[i]->counts)
      drawDot(p, QPointF(g.x(c.level), g.y(double(c.k) / double(c.n))),
              std::max(1.5, fitDotRadius * std::sqrt(double(c.n) / mostTrials)), seriesColour(i));
  drawLegend(p, g, area.right(), panel, lengths);
}

// The tracks of each series of the panel, in its colours; empty where none has any.
std::vector<TrackSeries> tracksOf(const FitTable& table, const Panel& panel,
                                  const std::vector<study::ChoiceTrack>& tracks) {
  // Each series collects the tracks whose observer and condition label match its row, with the
  // series' dot and curve colours. Series with no tracks are kept, so index i still matches the
  // fit panel's colours. If no series has any track, the result is empty and drawTracks draws
  // nothing.
  std::vector<TrackSeries> series;
  bool any = false;
  for (std::size_t i = 0; i < panel.series.size(); ++i) {
    const FitRow& row = *panel.series[i];
    TrackSeries s{{}, seriesColour(i), curveColour(i)};
    for (const study::ChoiceTrack& track : tracks)
      if (track.observer == row.observer && track.condition == table.conditions[row.condition].label)
        s.tracks.push_back(&track);
    any = any || !s.tracks.empty();
    series.push_back(std::move(s));
  }
  return any ? series : std::vector<TrackSeries>{};
}

// Builds the panels again and reports whether any of them has a track; this decides the page's
// width in both fitPlotSize and drawFitPlot.
bool anyTracks(const FitTable& table, const std::vector<study::ChoiceTrack>& tracks) {
  for (const Panel& panel : panelsOf(table))
    if (!tracksOf(table, panel, tracks).empty()) return true;
  return false;
}

// The panel of the tracks beside a fit's panel.
void drawTracks(QPainter& p, const QRectF& area, const FitTable& table, const Panel& panel,
                const std::vector<study::ChoiceTrack>& tracks) {
  const std::vector<TrackSeries> series = tracksOf(table, panel, tracks);
  if (series.empty()) return;
  // Each distinct shaft length is passed once, however many rows share it.
  std::vector<double> shafts;
  for (const FitRow* row : panel.series)
    if (const auto shaft = table.conditions[row->condition].shaft())
      if (std::ranges::find(shafts, *shaft) == shafts.end()) shafts.push_back(*shaft);
  drawTrackPanel(p, area, QCoreApplication::translate("plot", "Adaptive tracks"), series, shafts);
}

}  // namespace

QSize fitPlotSize(const FitTable& table, const std::vector<study::ChoiceTrack>& tracks) {
  // At least one panel's height, so the "No trials" page still has a size. A panel is 96 + 560 +
  // 220 = 876 px wide, or 1752 px with tracks, and three panels make the page 1200 px tall.
  const std::size_t panels = std::max<std::size_t>(panelsOf(table).size(), 1);
  const double width = leftMargin + plotWidth + rightMargin;
  return QSize(int(anyTracks(table, tracks) ? 2 * width : width), int(panelHeight * double(panels)));
}

void drawFitPlot(QPainter& painter, const QRectF& area, const FitTable& table,
                 const std::vector<study::ChoiceTrack>& tracks) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);
  const auto panels = panelsOf(table);
  // The largest n over every row of the table, not just one panel's, so dot sizes compare across
  // panels. Starting at 1 keeps the divisor positive.
  double mostTrials = 1;
  for (const FitRow& row : table.rows)
    for (const study::LevelCounts& c : row.counts) mostTrials = std::max(mostTrials, double(c.n));
  if (panels.empty()) {
    painter.setFont(plotFont(15));
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, QCoreApplication::translate("plot", "No trials"));
    painter.restore();
    return;
  }
  // Panels share the height evenly. With tracks, each fit panel takes the left half, and a width
  // below the area's width is how the loop knows to draw the track panel beside it.
  const double height = area.height() / double(panels.size());
  const double width = anyTracks(table, tracks) ? area.width() / 2 : area.width();
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const double top = area.top() + double(i) * height;
    drawPanel(painter, QRectF(area.left(), top, width, height), table, panels[i], mostTrials);
    if (width < area.width())
      drawTracks(painter, QRectF(area.left() + width, top, width, height), table, panels[i], tracks);
  }
  painter.restore();
}

}  // namespace yabane::plot
