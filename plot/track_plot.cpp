/*
 * Draws the panel of adaptive-procedure tracks. drawTrackPanel first scans every point of every
 * track and every shaft length for the level span and the last trial, and builds a Geometry that
 * maps trial and level to pixels inside fixed margins. It then draws the title and axes, the shaft
 * lines and track lines clipped to the plot, the dots and rings unclipped, and finally the legend.
 * The helpers share only the painter, whose state drawTrackPanel saves and restores around them.
 */
#include "track_plot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "round_step.h"
#include "summary_plot.h"

namespace yabane::plot {
namespace {

// The left margin holds the level labels and the rotated title, the right margin the legend, the
// bottom margin the trial labels and the axis title.
constexpr double leftMargin = 96, rightMargin = 220, topMargin = 40, bottomMargin = 56;
const QColor gridColour(225, 225, 225);

struct Range {
  double low, high;
};

// Maps linearly from data to pixels, with levels growing upward, so y counts from the plot's
// bottom. For example, with trials 0.5 to 10.5 over a width of 500, trial 1 lands 25 px right of
// the plot's left edge. Both ranges must be non-empty, which drawTrackPanel ensures.
class Geometry {
 public:
  Geometry(const QRectF& panel, Range trials, Range levels)
      : plot_(panel.adjusted(leftMargin, topMargin, -rightMargin, -bottomMargin)), trials_(trials), levels_(levels) {}
  const QRectF& plot() const { return plot_; }
  double x(double trial) const {
    return plot_.left() + (trial - trials_.low) / (trials_.high - trials_.low) * plot_.width();
  }
  double y(double level) const {
    return plot_.bottom() - (level - levels_.low) / (levels_.high - levels_.low) * plot_.height();
  }

 private:
  QRectF plot_;
  Range trials_, levels_;
};

// Staircases count from 1, and anything below 1 (the legend passes 0 for QUEST+) is clamped to the
// first, solid style. Numbers past the fourth wrap around: staircase 5 gives (5 - 1) % 4 = 0,
// solid again.
Qt::PenStyle dashOf(std::int32_t staircase) {
  return trackDashes[std::size_t(std::max(staircase, 1) - 1) % trackDashes.size()];
}

void drawAxes(QPainter& p, const Geometry& g, const Range& trials, const Range& levels) {
  const QRectF& plot = g.plot();
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  const double levelStep = roundStep(levels.low, levels.high);
  // Starts at the first multiple of the step at or above the range's low end, so the ticks fall on
  // round values.
  for (double v = std::ceil(levels.low / levelStep) * levelStep; v <= levels.high; v += levelStep) {
    const double at = g.y(v);
    p.setPen(QPen(gridColour, 1));
    p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    p.setPen(Qt::black);
    p.drawLine(QPointF(plot.left() - 5, at), QPointF(plot.left(), at));
    // The tick value is built by repeated addition, so a tick meant to be 0 can come out as a tiny
    // residue, which this prints as "0".
    const QString label = QString::number(std::abs(v) < levelStep * 1e-9 ? 0.0 : v, 'g', 10);
    p.drawText(QPointF(plot.left() - 8 - metrics.horizontalAdvance(label), at + metrics.ascent() / 2 - 1), label);
  }
  // Ticks are whole trials at least one apart and start at trial 1, since the range itself begins
  // at 0.5.
  const double trialStep = std::max(1.0, roundStep(trials.low, trials.high));
  for (double v = std::max(1.0, std::ceil(trials.low / trialStep) * trialStep); v <= trials.high; v += trialStep) {
    const double at = g.x(v);
    p.setPen(Qt::black);
    p.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + 5));
    const QString label = QString::number(v, 'g', 10);
    p.drawText(QPointF(at - metrics.horizontalAdvance(label) / 2, plot.bottom() + 8 + metrics.ascent()), label);
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.setFont(plotFont(13));
  const QString xTitle = QCoreApplication::translate("plot", "Trial in the condition");
  p.drawText(QPointF(plot.center().x() - QFontMetricsF(p.font()).horizontalAdvance(xTitle) / 2, plot.bottom() + 44),
             xTitle);
  // Moves the origin to the title's centre and turns it a quarter, so the text reads bottom to top
  // and centred on the axis.
  p.save();
  p.translate(plot.left() - 56, plot.center().y());
  p.rotate(-90);
  const QString yTitle = QCoreApplication::translate("plot", "Comparison length (px)");
  p.drawText(QPointF(-QFontMetricsF(p.font()).horizontalAdvance(yTitle) / 2, 0), yTitle);
  p.restore();
}

void drawDot(QPainter& p, QPointF at, bool filled, const QColor& fill, const QColor& line) {
  p.setPen(QPen(line, 1.5));
  p.setBrush(filled ? fill : QColor(Qt::white));
  p.drawEllipse(at, trackDotRadius, trackDotRadius);
}

void drawRing(QPainter& p, QPointF at) {
  p.setPen(QPen(Qt::black, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(at, trackRingRadius, trackRingRadius);
}

// Joins the points in stored order; a track without points gives an empty path.
void drawTrack(QPainter& p, const Geometry& g, const study::ChoiceTrack& track, const TrackSeries& series) {
  QPainterPath path;
  for (std::size_t i = 0; i < track.points.size(); ++i) {
    const QPointF at(g.x(double(track.points[i].trial)), g.y(track.points[i].levelPx));
    if (i == 0) path.moveTo(at);
    else path.lineTo(at);
  }
  p.setPen(QPen(series.line, 1.5, dashOf(track.staircase), Qt::FlatCap, Qt::RoundJoin));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

// The right argument is the panel's right edge, and labels are elided to the room left before it.
void drawLegend(QPainter& p, const Geometry& g, double right, const std::vector<TrackSeries>& series, bool shaft) {
  const double x = g.plot().right() + 24;
  double at = g.plot().top() + 10;
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  const auto entry = [&](const QString& label) {
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 26, at + metrics.ascent() / 2 - 1), metrics.elidedText(label, Qt::ElideRight, right - x - 30));
    at += 24;
  };
  // The line styles of the staircases and QUEST+ present.
  std::int32_t staircases = 0;
  bool quest = false;
  for (const TrackSeries& s : series)
    for (const study::ChoiceTrack* track : s.tracks) {
      if (track->procedure == study::Procedure::Quest) quest = true;
      else staircases = std::max(staircases, track->staircase);
    }
  const QColor grey(50, 50, 50);
  for (std::int32_t s = 1; s <= std::min<std::int32_t>(staircases, std::int32_t(trackDashes.size())); ++s) {
    p.setPen(QPen(grey, 1.5, dashOf(s), Qt::FlatCap));
    p.drawLine(QPointF(x, at), QPointF(x + 18, at));
    entry(QCoreApplication::translate("plot", "Staircase %1").arg(s));
  }
  if (quest) {
    p.setPen(QPen(grey, 1.5, dashOf(0), Qt::FlatCap));
    p.drawLine(QPointF(x, at), QPointF(x + 18, at));
    entry(QCoreApplication::translate("plot", "QUEST+"));
  }
  // A small gap separates the line styles from the answer markers.
  at += 8;
  drawDot(p, QPointF(x + 8, at), true, QColor(120, 120, 120), grey);
  entry(QCoreApplication::translate("plot", "Answer \"longer\""));
  drawDot(p, QPointF(x + 8, at), false, QColor(120, 120, 120), grey);
  entry(QCoreApplication::translate("plot", "Answer \"shorter\""));
  drawRing(p, QPointF(x + 8, at));
  entry(QCoreApplication::translate("plot", "Reversal"));
  if (shaft) {
    p.setPen(QPen(QColor::fromRgb(shaftLineColour), 2, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(x, at), QPointF(x + 18, at));
    entry(QCoreApplication::translate("plot", "Shaft length"));
  }
}

}  // namespace

void drawTrackPanel(QPainter& p, const QRectF& area, const QString& title, const std::vector<TrackSeries>& series,
                    const std::vector<double>& shafts) {
  // last starts at 1, so the trial axis spans at least 0.5 to 1.5.
  double low = INFINITY, high = -INFINITY, last = 1;
  for (const TrackSeries& s : series)
    for (const study::ChoiceTrack* track : s.tracks)
      for (const study::TrackPoint& point : track->points) {
        low = std::min(low, point.levelPx), high = std::max(high, point.levelPx);
        last = std::max(last, double(point.trial));
      }
  for (const double shaft : shafts) low = std::min(low, shaft), high = std::max(high, shaft);
  // Without points or shafts, low is still infinite and above high, so nothing is drawn and the
  // painter is left untouched.
  if (!(low <= high)) return;
  // A single level, say 300, would give an empty span, so it gets ±1 instead: 299 to 301.
  const double pad = high > low ? (high - low) * 0.05 : 1;
  const Range trials{0.5, last + 0.5}, levels{low - pad, high + pad};
  const Geometry g(area, trials, levels);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::black);
  p.setFont(plotFont(15, true));
  p.drawText(QPointF(g.plot().left(), area.top() + 24), title);
  drawAxes(p, g, trials, levels);
  // The inner save scopes the clip to the lines. Dots drawn after the restore are not cut at the
  // plot's edge, even when the 5 % pad is smaller than a dot.
  p.save();
  p.setClipRect(g.plot());
  for (const double shaft : shafts) {
    p.setPen(QPen(QColor::fromRgb(shaftLineColour), 2, Qt::DashLine, Qt::FlatCap));
    p.drawLine(QPointF(g.plot().left(), g.y(shaft)), QPointF(g.plot().right(), g.y(shaft)));
  }
  for (const TrackSeries& s : series)
    for (const study::ChoiceTrack* track : s.tracks) drawTrack(p, g, *track, s);
  p.restore();
  // Dots come after all lines, so no line is drawn over a dot.
  for (const TrackSeries& s : series)
    for (const study::ChoiceTrack* track : s.tracks)
      for (const study::TrackPoint& point : track->points) {
        const QPointF at(g.x(double(point.trial)), g.y(point.levelPx));
        drawDot(p, at, point.longer, s.fill, s.line);
        if (point.reversal) drawRing(p, at);
      }
  drawLegend(p, g, area.right(), series, !shafts.empty());
  p.restore();
}

}  // namespace yabane::plot
