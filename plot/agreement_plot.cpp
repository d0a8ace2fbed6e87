/*
 * Draws the Bland-Altman panel for a comparison of the two methods. drawAgreementPanel takes the
 * horizontal range from each pair's mean PSE and the vertical range from the differences, mean
 * differences and limits, and pads both by 8 %. A Geometry built from those ranges maps data
 * values to page points inside the panel's margins, and drawAxes, the per-condition lines, the
 * dots and drawLegend all use it. A condition's index picks its colour through colourOf, so its
 * lines, dots and legend entry share a hue. The painter's state is saved before drawing and
 * restored at the end.
 */
#include "agreement_plot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "round_step.h"
#include "summary_plot.h"

namespace yabane::plot {
namespace {

// Room about the plotting area inside the panel, in pixels; the wide right margin holds the
// legend.
constexpr double leftMargin = 96, rightMargin = 240, topMargin = 40, bottomMargin = 56;
const QColor gridColour(225, 225, 225);

// A span of values; take widens it to hold v, so a Range that starts at {INFINITY, -INFINITY}
// takes both ends from its first value.
struct Range {
  double low, high;
  void take(double v) { low = std::min(low, v), high = std::max(high, v); }
  // Widens both ends by `share` of the span. For example, low 10, high 30 and share 0.08 give a
  // pad of 1.6 and so {8.4, 31.6}. When all values are equal the pad is 1, so the span never
  // collapses to zero width.
  Range padded(double share) const {
    const double pad = high > low ? (high - low) * share : 1;
    return {low - pad, high + pad};
  }
};

class Geometry {
 public:
  // The plotting rectangle is the panel less its margins. x maps x.low to its left edge and x.high
  // to its right edge. y is flipped, so y.low lies at the bottom. For example, a range of 0 to 100
  // over a width of 524 puts 50 at left + 262.
  Geometry(const QRectF& panel, Range x, Range y)
      : plot_(panel.adjusted(leftMargin, topMargin, -rightMargin, -bottomMargin)), x_(x), y_(y) {}
  const QRectF& plot() const { return plot_; }
  double x(double v) const { return plot_.left() + (v - x_.low) / (x_.high - x_.low) * plot_.width(); }
  double y(double v) const { return plot_.bottom() - (v - y_.low) / (y_.high - y_.low) * plot_.height(); }

 private:
  QRectF plot_;
  Range x_, y_;
};

// The index wraps around the table, so a condition past its last entry reuses the colours from the
// first.
QColor colourOf(std::size_t i) { return QColor::fromRgb(agreementColours[i % agreementColours.size()]); }

// The horizontal coordinate of a dot: the mean of the observer's two PSEs.
double meanOf(const study::MethodPair& pair) { return (pair.adjustmentPsePx + pair.choicePsePx) / 2; }

// A tick value within a billionth of a step of zero prints as 0, so an accumulated error such as
// 1e-16 does not show; other values print with up to 10 significant digits.
QString label(double v, double step) { return QString::number(std::abs(v) < step * 1e-9 ? 0.0 : v, 'g', 10); }

void drawAxes(QPainter& p, const Geometry& g, const Range& x, const Range& y) {
  const QRectF& plot = g.plot();
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  // Each loop starts at the first multiple of its step at or above the range's low end. For
  // example, a low end of -3.2 with a step of 1 gives ticks at -3, -2, and so on.
  const double yStep = roundStep(y.low, y.high), xStep = roundStep(x.low, x.high);
  // Draws a grid line across the plot and a 5 px tick left of the axis. The label is right-aligned
  // 8 px before the tick and vertically centred on it.
  for (double v = std::ceil(y.low / yStep) * yStep; v <= y.high; v += yStep) {
    const double at = g.y(v);
    p.setPen(QPen(gridColour, 1));
    p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    p.setPen(Qt::black);
    p.drawLine(QPointF(plot.left() - 5, at), QPointF(plot.left(), at));
    const QString text = label(v, yStep);
    p.drawText(QPointF(plot.left() - 8 - metrics.horizontalAdvance(text), at + metrics.ascent() / 2 - 1), text);
  }
  // The horizontal axis gets ticks and centred labels below the plot but no grid lines.
  for (double v = std::ceil(x.low / xStep) * xStep; v <= x.high; v += xStep) {
    const double at = g.x(v);
    p.setPen(Qt::black);
    p.drawLine(QPointF(at, plot.bottom()), QPointF(at, plot.bottom() + 5));
    const QString text = label(v, xStep);
    p.drawText(QPointF(at - metrics.horizontalAdvance(text) / 2, plot.bottom() + 8 + metrics.ascent()), text);
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.setFont(plotFont(13));
  const QString xTitle = QCoreApplication::translate("plot", "Mean of the two PSEs (px)");
  p.drawText(QPointF(plot.center().x() - QFontMetricsF(p.font()).horizontalAdvance(xTitle) / 2, plot.bottom() + 44),
             xTitle);
  // The vertical title is drawn about a point 56 px left of the axis, rotated so that it reads
  // upward. restore undoes the transform before anything else is drawn.
  p.save();
  p.translate(plot.left() - 56, plot.center().y());
  p.rotate(-90);
  const QString yTitle = QCoreApplication::translate("plot", "Forced choice - adjustment (px)");
  p.drawText(QPointF(-QFontMetricsF(p.font()).horizontalAdvance(yTitle) / 2, 0), yTitle);
  p.restore();
}

// Legend entries start 24 px right of the plot and step down 24 px each. Each text is elided to
// fit between x + 26 and `right` less a small margin.
void drawLegend(QPainter& p, const Geometry& g, double right, const study::MethodComparison& comparison) {
  const double x = g.plot().right() + 24;
  double at = g.plot().top() + 10;
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  const auto entry = [&](const QString& text) {
    p.setPen(Qt::black);
    p.drawText(QPointF(x + 26, at + metrics.ascent() / 2 - 1), metrics.elidedText(text, Qt::ElideRight, right - x - 30));
    at += 24;
  };
  // One dot per condition, in the comparison's order, with the same colourOf index that
  // drawAgreementPanel uses for that condition.
  for (std::size_t c = 0; c < comparison.conditions.size(); ++c) {
    p.setPen(Qt::NoPen);
    p.setBrush(colourOf(c));
    p.drawEllipse(QPointF(x + 8, at), agreementDotRadius, agreementDotRadius);
    entry(QString::fromStdString(comparison.conditions[c].condition));
  }
  // An extra gap separates the condition entries from the line keys.
  at += 8;
  const QColor grey(50, 50, 50);
  p.setPen(QPen(grey, 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(x, at), QPointF(x + 18, at));
  entry(QCoreApplication::translate("plot", "Mean difference"));
  p.setPen(QPen(grey, 1.5, Qt::DashLine, Qt::FlatCap));
  p.drawLine(QPointF(x, at), QPointF(x + 18, at));
  entry(QCoreApplication::translate("plot", "Limits of agreement"));
  // A grey sub-caption 16 px below the "Limits of agreement" entry, in the space that entry's 24
  // px step leaves.
  p.setPen(QColor(90, 90, 90));
  p.drawText(QPointF(x + 26, at - 8 + metrics.ascent() / 2),
             metrics.elidedText(QCoreApplication::translate("plot", "(mean ± 1.96 sd)"), Qt::ElideRight, right - x - 30));
}

}  // namespace

void drawAgreementPanel(QPainter& p, const QRectF& area, const study::MethodComparison& comparison) {
  // An empty comparison draws nothing, and the area is not even filled white.
  if (comparison.empty()) return;
  // The vertical range starts at {0, 0}, so 0 always lies inside it and the zero line drawn below
  // stays on the plot.
  Range x{INFINITY, -INFINITY}, y{0, 0};
  for (const study::MethodPair& pair : comparison.pairs) x.take(meanOf(pair)), y.take(pair.differencePx);
  // The mean differences and both limits join the vertical range, so no condition's lines fall
  // outside the plot.
  for (const study::MethodAgreement& a : comparison.conditions) {
    y.take(a.meanDifferencePx);
    if (a.limits) y.take(a.limits->low), y.take(a.limits->high);
  }
  x = x.padded(0.08), y = y.padded(0.08);
  const Geometry g(area, x, y);
  p.save();
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(area, Qt::white);
  p.setPen(Qt::black);
  p.setFont(plotFont(15, true));
  p.drawText(QPointF(g.plot().left(), area.top() + 24),
             QCoreApplication::translate("plot", "Adjustment and forced choice (Bland-Altman)"));
  drawAxes(p, g, x, y);
  p.setPen(QPen(QColor(150, 150, 150), 1));
  p.drawLine(QPointF(g.plot().left(), g.y(0)), QPointF(g.plot().right(), g.y(0)));
  // Each condition's lines reach 2 % of the plot width beyond its outermost dots.
  const double reach = (g.plot().width()) * 0.02;
  for (std::size_t c = 0; c < comparison.conditions.size(); ++c) {
    const study::MethodAgreement& a = comparison.conditions[c];
    // The left and right ends are found in page coordinates from the dots of this condition only.
    double left = INFINITY, right = -INFINITY;
    for (const study::MethodPair& pair : comparison.pairs)
      if (pair.condition == a.condition) left = std::min(left, g.x(meanOf(pair))), right = std::max(right, g.x(meanOf(pair)));
    left -= reach, right += reach;
    // darker(130) sets the lines apart from the dots of the same hue.
    p.setPen(QPen(colourOf(c).darker(130), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(left, g.y(a.meanDifferencePx)), QPointF(right, g.y(a.meanDifferencePx)));
    // A condition without limits gets only its mean line.
    if (!a.limits) continue;
    p.setPen(QPen(colourOf(c).darker(130), 1.5, Qt::DashLine, Qt::FlatCap));
    for (const double limit : {a.limits->low, a.limits->high})
      p.drawLine(QPointF(left, g.y(limit)), QPointF(right, g.y(limit)));
  }
  // Dots are drawn after all the lines, so no line hides a dot.
  p.setPen(Qt::NoPen);
  for (std::size_t c = 0; c < comparison.conditions.size(); ++c) {
    p.setBrush(colourOf(c));
    for (const study::MethodPair& pair : comparison.pairs)
      if (pair.condition == comparison.conditions[c].condition)
        p.drawEllipse(QPointF(g.x(meanOf(pair)), g.y(pair.differencePx)), agreementDotRadius, agreementDotRadius);
  }
  // area.right() bounds the legend's elided texts.
  drawLegend(p, g, area.right(), comparison);
  p.restore();
}

}  // namespace yabane::plot
