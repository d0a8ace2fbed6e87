/*
 * Draws a summary of settings as stacked panels. groupsOf splits the conditions into runs of one
 * figure kind, panelsOf decides whose settings each panel shows and whose row gives its marks, and
 * scaleOf picks one vertical scale for every panel. For each panel, drawPanel builds a
 * PanelGeometry that places every condition's column, then draws the title, axes, condition and
 * group labels, settings, intervals and marks. Only the first panel gets the legend.
 * summaryPlotSize gives the page's natural size from the condition count, group count and panel
 * count, and plotFont is the one font every plot here draws with.
 */
#include "summary_plot.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <set>

namespace yabane::plot {
namespace {

using study::Measure;
using study::Parameter;
using study::Summary;
using study::SummaryRow;

// Margins about the plotting area of a panel, in pixels.
constexpr double leftMargin = 96, rightMargin = 220, topMargin = 40, bottomMargin = 64;
// Natural widths in pixels; PanelGeometry scales slots and gaps in this ratio to whatever width
// the plot actually gets. panelHeight is one panel's height at the natural size.
constexpr double slotWidth = 90, groupGap = 40, panelHeight = 420, minimumPlotWidth = 420;

// The settings' colour is partly transparent, so overlapping dots read darker.
const QColor dotColour(60, 60, 60, 110);
const QColor flaggedColour(214, 39, 40, 190);
const QColor gridColour(225, 225, 225);

// The plot's texts are English in the sources, each in a translate() call
// of the context "plot", and shown in the language installed
// (widgets/translation.h); their Japanese is in translations/plot_ja.ts.

// The figure kind's name; in Japanese the window's caption of its item.
QString kindName(std::int32_t kind) {
  // Names are indexed by kind, and the static_assert keeps their count equal to kindItems'. A kind
  // outside the table gets a numbered name.
  static const char* const names[] = {QT_TRANSLATE_NOOP("plot", "Inward only"), QT_TRANSLATE_NOOP("plot", "Outward only"),
                                      QT_TRANSLATE_NOOP("plot", "Stacked"), QT_TRANSLATE_NOOP("plot", "Brentano")};
  static_assert(std::size(names) == std::size(kindItems));
  if (kind < 0 || kind >= std::ssize(names)) return QCoreApplication::translate("plot", "Kind %1").arg(kind);
  return QCoreApplication::translate("plot", names[kind]);
}

QString text(const std::string& utf8) { return QString::fromStdString(utf8); }

// The plot's texts for each measure.
QString markName(Measure y) { return y == Measure::LengthPx ? QStringLiteral("PSE") : QStringLiteral("CE"); }

QString axisTitle(Measure y) {
  switch (y) {
    case Measure::LengthPx: return QCoreApplication::translate("plot", "Comparison length (px)");
    case Measure::CePx: return QCoreApplication::translate("plot", "Constant error CE (px)");
    case Measure::CePct: return QCoreApplication::translate("plot", "Constant error CE (% of the shaft length)");
  }
  return {};
}

QString trueLineName(Measure y) {
  return y == Measure::LengthPx ? QCoreApplication::translate("plot", "Shaft length")
                                : QCoreApplication::translate("plot", "No error (0)");
}

// Conditions of one figure kind, next to each other in the summary's order.
struct Group {
  std::size_t first, count;
  bool byAngle;  // placed by fin angle: two or more conditions, angles all different
};

// Groups are runs of consecutive conditions with the same kind, so a kind that appears again later
// starts a new group. For example, angles of 30, 45 and 60 give byAngle true, two conditions both
// at 30 give false, and a single condition always gives false.
std::vector<Group> groupsOf(const Summary& summary) {
  std::vector<Group> groups;
  const auto& conditions = summary.conditions;
  for (std::size_t i = 0; i < conditions.size();) {
    const std::int32_t kind = conditions[i].parameters[Parameter::Kind];
    std::size_t end = i;
    std::set<std::int32_t> angles;
    while (end < conditions.size() && conditions[end].parameters[Parameter::Kind] == kind)
      angles.insert(conditions[end++].parameters[Parameter::FinAngle]);
    groups.push_back({i, end - i, end - i > 1 && angles.size() == end - i});
    i = end;
  }
  return groups;
}

// One panel: whose settings are its dots and whose row gives its PSE marks.
struct Panel {
  QString title;
  std::vector<std::string> observers;
  std::string markObserver;
};

QString observerTitle(const std::string& observer) {
  return QCoreApplication::translate("plot", "Observer %1").arg(text(observer));
}

// With ByObserver, each observer gets a panel marked by their own row. Otherwise one panel holds
// every observer: it is marked by the lone observer's row when there is one, and by the
// allObservers row when there are more.
std::vector<Panel> panelsOf(const Summary& summary, Measure y) {
  const auto& observers = summary.observers;
  if (summary.options.order == study::SummaryOrder::ByObserver) {
    std::vector<Panel> panels;
    for (const std::string& o : observers) panels.push_back({observerTitle(o), {o}, o});
    return panels;
  }
  if (observers.size() == 1) return {{observerTitle(observers[0]), observers, observers[0]}};
  const QString title = QCoreApplication::translate("plot", "All observers (%1): %2 is the mean of each observer's %2");
  return {{title.arg(observers.size()).arg(markName(y)), observers,
           std::string(study::allObservers)}};
}

// The vertical scale, shared by every panel: round steps of 1, 2 or 5
// times a power of ten, about five of them.
struct Scale {
  double low, high, step;
};

// Covers each condition's true value, every row's value and interval, and every setting. The pad
// is 5 % of the span but at least 1, the step aims at about five steps, and the ends round outward
// to multiples of the step. For example, values from 95 to 105 pad to 94 to 106, giving raw 2.4, a
// step of 5 and a scale of 90 to 110.
Scale scaleOf(const Summary& summary, Measure y) {
  double low = INFINITY, high = -INFINITY;
  const auto take = [&](std::optional<double> v) {
    if (!v) return;
    low = std::min(low, *v);
    high = std::max(high, *v);
  };
  for (const auto& c : summary.conditions) take(study::trueValue(y, c.parameters[Parameter::ShaftLength]));
  for (const SummaryRow& row : summary.rows) {
    take(study::measureValue(row, y));
    if (const auto ci = study::measureInterval(row, y)) take(ci->low), take(ci->high);
    for (const study::Setting& s : row.settings) take(study::measureValue(s, y));
  }
  const double pad = std::max((high - low) * 0.05, 1.0);
  low -= pad;
  high += pad;
  const double raw = (high - low) / 5, magnitude = std::pow(10, std::floor(std::log10(raw)));
  const double f = raw / magnitude;
  const double step = (f <= 1 ? 1 : f <= 2 ? 2 : f <= 5 ? 5 : 10) * magnitude;
  return {std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::int32_t angleOf(const Summary& summary, std::size_t condition) {
  return summary.conditions[condition].parameters[Parameter::FinAngle];
}

// Places on the page of one panel. A slot is the width of a condition of a
// group of categories; a gap stands between groups.
class PanelGeometry {
 public:
  // The slot width is the plot width divided by the column count plus the gaps counted in slots.
  // For example, a width of 600 with 5 conditions in 2 groups gives 600 / (5 + 40 / 90), about
  // 110.2 px per slot, and a gap of about 49 px.
  PanelGeometry(const QRectF& panel, const Scale& scale, const Summary& summary, const std::vector<Group>& groups)
      : plot_(panel.adjusted(leftMargin, topMargin, -rightMargin, -bottomMargin)), scale_(scale) {
    std::size_t columns = 0;
    for (const Group& g : groups) columns += g.count;
    slot_ = plot_.width() / (double(columns) + double(groups.size() - 1) * groupGap / slotWidth);
    double left = 0;
    for (const Group& g : groups) {
      const std::size_t first = centre_.size();
      for (std::size_t i = 0; i < g.count; ++i) centre_.push_back(left + slot_ * (double(i) + 0.5));
      // New columns start one slot wide; placeByAngle may narrow them.
      width_.resize(centre_.size(), slot_);
      if (g.byAngle) placeByAngle(summary, g, left, first);
      groupLeft_.push_back(left);
      // The next group starts after this group's slots and one gap.
      left += double(g.count) * slot_ + gap();
    }
  }

  const QRectF& plot() const { return plot_; }
  double slot() const { return slot_; }
  double gap() const { return slot_ * groupGap / slotWidth; }
  double centre(std::size_t condition) const { return plot_.left() + centre_[condition]; }
  double width(std::size_t condition) const { return width_[condition]; }
  double left(std::size_t condition) const { return centre(condition) - width(condition) / 2; }
  // The ends of the n-th group.
  double groupFrom(std::size_t n) const { return plot_.left() + groupLeft_[n]; }
  double groupTo(std::size_t n, const Group& g) const { return groupFrom(n) + double(g.count) * slot_; }
  // Maps scale.low to the plot's bottom edge and scale.high to its top edge.
  double y(double value) const {
    return plot_.bottom() - (value - scale_.low) / (scale_.high - scale_.low) * plot_.height();
  }

 private:
  // The group's conditions, in order of fin angle, at their angles' places
  // from the middle of its first slot to the middle of its last; each as
  // wide as the distance to its nearest neighbour, at most a slot.
  void placeByAngle(const Summary& summary, const Group& g, double left, std::size_t first) {
    // The first and last conditions' angles give the ends. With angles of 30, 35 and 60, the 35°
    // column's centre lies at left + 0.833 slots. That column and the 30° column are 0.333 slots
    // wide, the distance between them, and the 60° column is a full slot wide.
    const double low = angleOf(summary, g.first), high = angleOf(summary, g.first + g.count - 1);
    const double span = double(g.count - 1) * slot_;
    for (std::size_t i = 0; i < g.count; ++i)
      centre_[first + i] = left + slot_ / 2 + (angleOf(summary, g.first + i) - low) / (high - low) * span;
    for (std::size_t i = 0; i < g.count; ++i) {
      double w = slot_;
      if (i > 0) w = std::min(w, centre_[first + i] - centre_[first + i - 1]);
      if (i + 1 < g.count) w = std::min(w, centre_[first + i + 1] - centre_[first + i]);
      width_[first + i] = w;
    }
  }

  QRectF plot_;
  Scale scale_;
  double slot_;
  std::vector<double> centre_, width_, groupLeft_;  // from the plot's left
};

// Gives a fixed offset in [-0.5, 0.5) for each index: i = 0 gives 0, 1 gives -0.382 and 2 gives
// 0.236. The offsets spread settings across the column without random numbers, so every drawing
// places them the same.
double jitter(std::size_t i) { return std::fmod(0.5 + double(i) * 0.6180339887498949, 1.0) - 0.5; }

void drawAxes(QPainter& p, const PanelGeometry& g, const Scale& scale, Measure y) {
  const QRectF& plot = g.plot();
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  // The bound adds half a step, so the top tick survives rounding errors in the sum.
  for (double v = scale.low; v <= scale.high + scale.step / 2; v += scale.step) {
    const double at = g.y(v);
    p.setPen(QPen(gridColour, 1));
    p.drawLine(QPointF(plot.left(), at), QPointF(plot.right(), at));
    p.setPen(Qt::black);
    p.drawLine(QPointF(plot.left() - 5, at), QPointF(plot.left(), at));
    // A step's multiple that should be 0 may be a hair off it.
    const QString label = QString::number(std::abs(v) < scale.step * 1e-9 ? 0.0 : v, 'g', 10);
    p.drawText(QPointF(plot.left() - 8 - metrics.horizontalAdvance(label), at + metrics.ascent() / 2 - 1), label);
  }
  p.setPen(QPen(Qt::black, 1));
  p.drawLine(plot.bottomLeft(), plot.topLeft());
  p.drawLine(plot.bottomLeft(), plot.bottomRight());
  p.save();
  p.translate(plot.left() - 62, plot.center().y());
  p.rotate(-90);
  p.setFont(plotFont(13));
  const QString title = axisTitle(y);
  p.drawText(QPointF(-QFontMetricsF(p.font()).horizontalAdvance(title) / 2, 0), title);
  p.restore();
}

void drawConditionLabels(QPainter& p, const PanelGeometry& g, const Summary& summary,
                         const std::vector<Group>& groups) {
  const QRectF& plot = g.plot();
  // Condition labels or angle values sit 6 px below the axis; group names sit 30 px below it.
  const double tickRow = plot.bottom() + 6, groupRow = plot.bottom() + 30;
  p.setPen(Qt::black);
  for (std::size_t n = 0; n < groups.size(); ++n) {
    const Group& group = groups[n];
    p.setFont(plotFont(12));
    const QFontMetricsF metrics(p.font());
    for (std::size_t c = group.first; c < group.first + group.count; ++c) {
      // A column placed by angle shows its angle below a tick and no condition label.
      if (group.byAngle) {
        // A tick at the angle's place, its value centred below it.
        p.drawLine(QPointF(g.centre(c), plot.bottom()), QPointF(g.centre(c), plot.bottom() + 5));
        const QString value = QString::number(angleOf(summary, c));
        p.drawText(QPointF(g.centre(c) - metrics.horizontalAdvance(value) / 2, tickRow + 2 + metrics.ascent()), value);
        continue;
      }
      // The label is centred in its column and elided to the column's width less 4 px.
      const QRectF cell(g.left(c), tickRow, g.width(c), 20);
      p.drawText(cell, Qt::AlignHCenter | Qt::AlignTop,
                 metrics.elidedText(text(summary.conditions[c].label), Qt::ElideRight, g.width(c) - 4));
    }
    const double from = g.groupFrom(n), to = g.groupTo(n, group);
    p.setFont(plotFont(13, true));
    // The kind's name is centred over its group and may run into the following gap before it is
    // elided.
    p.drawText(QRectF(from, groupRow, to - from, 22), Qt::AlignHCenter | Qt::AlignTop,
               QFontMetricsF(p.font()).elidedText(kindName(summary.conditions[group.first].parameters[Parameter::Kind]),
                                                  Qt::ElideRight, to - from + g.gap()));
    // A grey separator halfway through the gap after each group except the last.
    if (n + 1 < groups.size()) {
      p.setPen(QPen(gridColour, 1));
      const double x = to + g.gap() / 2;
      p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
      p.setPen(Qt::black);
    }
  }
  // The caption sits left of the axis on the tick row, beside the angle values.
  if (std::ranges::any_of(groups, &Group::byAngle)) {
    p.setFont(plotFont(12));
    const QString caption = QCoreApplication::translate("plot", "Fin angle (°)");
    p.drawText(QPointF(plot.left() - 8 - QFontMetricsF(p.font()).horizontalAdvance(caption),
                       tickRow + 2 + QFontMetricsF(p.font()).ascent()),
               caption);
  }
}

void drawDot(QPainter& p, QPointF at, bool flagged) {
  p.setPen(Qt::NoPen);
  p.setBrush(flagged ? flaggedColour : dotColour);
  p.drawEllipse(at, 3.5, 3.5);
}

// The interval as a bar with caps from `bar->first` to `bar->second`, in
// page coordinates.
void drawInterval(QPainter& p, double x, double capWidth, std::pair<double, double> bar) {
  p.setPen(QPen(Qt::black, 1.5));
  p.drawLine(QPointF(x, bar.first), QPointF(x, bar.second));
  for (const double end : {bar.first, bar.second})
    p.drawLine(QPointF(x - capWidth / 2, end), QPointF(x + capWidth / 2, end));
}

// The value's square at `y`.
void drawMark(QPainter& p, double x, double y) {
  p.setPen(Qt::NoPen);
  p.setBrush(QColor::fromRgb(pseColour));
  p.drawRect(QRectF(x - 6, y - 6, 12, 12));
}

void drawTrueLine(QPainter& p, double from, double to, double y) {
  p.setPen(QPen(QColor::fromRgb(shaftLineColour), 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(from, y), QPointF(to, y));
}

// One observer's value beside the dots, in a panel across observers.
void drawObserverMark(QPainter& p, double x, double y) {
  p.setPen(QPen(QColor(50, 50, 50), 2, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(x, y), QPointF(x + 12, y));
}

void drawConditions(QPainter& p, const PanelGeometry& g, const Summary& summary, const Panel& panel, Measure y) {
  // For the CE measures the true value is a single line at 0 across the plot. For lengths, each
  // column gets its own shaft line across the middle 90 % of its width.
  if (y != Measure::LengthPx) drawTrueLine(p, g.plot().left(), g.plot().right(), g.y(0));
  for (std::size_t c = 0; c < summary.conditions.size(); ++c) {
    // Dots spread over 60 % of the column's width, at most 80 px.
    const double centre = g.centre(c), spread = std::min(g.width(c) * 0.6, 80.0);
    if (y == Measure::LengthPx)
      drawTrueLine(p, g.left(c) + g.width(c) * 0.05, g.left(c) + g.width(c) * 0.95,
                   g.y(study::trueValue(y, summary.conditions[c].parameters[Parameter::ShaftLength])));
    // i counts over all of the panel's observers' settings in this column, so the jitter does not
    // restart for each observer.
    std::size_t i = 0;
    for (const std::string& observer : panel.observers) {
      const SummaryRow* row = summary.find(observer, c);
      if (!row) continue;
      for (const study::Setting& s : row->settings)
        if (const auto value = study::measureValue(s, y))
          drawDot(p, QPointF(centre + jitter(i++) * spread, g.y(*value)), s.outside || s.fast);
    }
    // The mark comes from the panel's mark row. A condition without that row, or without a value
    // for the measure, gets no interval or mark.
    const SummaryRow* mark = summary.find(panel.markObserver, c);
    const std::optional<double> value = mark ? study::measureValue(*mark, y) : std::nullopt;
    if (!value) continue;
    // In a panel marked across observers, each observer's own value is a short stroke right of the
    // dots.
    if (mark->acrossObservers()) {
      for (const std::string& observer : panel.observers)
        if (const SummaryRow* row = summary.find(observer, c))
          if (const auto own = study::measureValue(*row, y)) drawObserverMark(p, centre + spread / 2 + 4, g.y(*own));
    }
    // The interval's high end comes first because it is the upper point on the page.
    if (const auto ci = study::measureInterval(*mark, y))
      drawInterval(p, centre, std::min(g.width(c) * 0.3, 24.0), {g.y(ci->high), g.y(ci->low)});
    drawMark(p, centre, g.y(*value));
  }
}

// The legend between the plot and `right`; a text too long for it is cut
// with an ellipsis.
void drawLegend(QPainter& p, const PanelGeometry& g, double right, Measure y, bool anyFlagged, bool observerMarks) {
  // Entries step 28 px apart; line draws a text at a given baseline without moving on.
  const double x = g.plot().right() + 24;
  double at = g.plot().top() + 10;
  p.setFont(plotFont(12));
  const QFontMetricsF metrics(p.font());
  const auto line = [&](const QString& label, double baseline) {
    p.drawText(QPointF(x + 26, baseline), metrics.elidedText(label, Qt::ElideRight, right - x - 30));
  };
  const auto entry = [&](const QString& label) {
    p.setPen(Qt::black);
    line(label, at + metrics.ascent() / 2 - 1);
    at += 28;
  };
  drawDot(p, QPointF(x + 8, at), false);
  entry(QCoreApplication::translate("plot", "Settings"));
  // The flagged key appears only when some row has flags. Its two grey lines of explanation sit
  // above and below the next step.
  if (anyFlagged) {
    drawDot(p, QPointF(x + 8, at), true);
    entry(QCoreApplication::translate("plot", "Settings to look at"));
    p.setPen(QColor(90, 90, 90));
    line(QCoreApplication::translate("plot", "length outside ±%1 %, or").arg(study::outsidePercent),
         at - 12 + metrics.ascent() / 2);
    line(QCoreApplication::translate("plot", "answered in under %1 ms").arg(study::fastMs), at + 4 + metrics.ascent() / 2);
    at += 28;
  }
  drawMark(p, x + 8, at);
  entry(markName(y));
  drawInterval(p, x + 8, 12, {at - 10, at + 10});
  entry(QCoreApplication::translate("plot", "95 % CI (t)"));
  if (observerMarks) {
    drawObserverMark(p, x + 2, at);
    entry(QCoreApplication::translate("plot", "Each observer's %1").arg(markName(y)));
  }
  drawTrueLine(p, x, x + 16, at);
  entry(trueLineName(y));
}

void drawPanel(QPainter& p, const QRectF& area, const Summary& summary, const Panel& panel, const Scale& scale,
               const std::vector<Group>& groups, Measure y, bool legend) {
  const PanelGeometry g(area, scale, summary, groups);
  p.setPen(Qt::black);
  p.setFont(plotFont(15, true));
  p.drawText(QPointF(g.plot().left(), area.top() + 24), panel.title);
  drawAxes(p, g, scale, y);
  drawConditionLabels(p, g, summary, groups);
  drawConditions(p, g, summary, panel, y);
  if (legend) {
    // A row counts as flagged when any of its settings is outside or fast. Each observer's key
    // appears only in a panel marked across observers.
    const bool anyFlagged = std::ranges::any_of(summary.rows, [](const SummaryRow& r) { return r.flags.outside + r.flags.fast > 0; });
    drawLegend(p, g, area.right(), y, anyFlagged, panel.markObserver == study::allObservers);
  }
}

}  // namespace

QFont plotFont(int pixelSize, bool bold) {
  // The size is set in pixels, so text is the same size on every paint device; the sans-serif hint
  // is the fallback when neither family is found.
  QFont font;
  font.setFamilies({QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setBold(bold);
  return font;
}

QSize summaryPlotSize(const Summary& summary) {
  const auto groups = groupsOf(summary);
  // Natural width: for example, 5 conditions in 2 groups give 5 × 90 + 40 = 490 px, plus the 316
  // px of margins makes 806. panelsOf is called with a default measure because only the number of
  // panels matters here.
  const double plotWidth = double(summary.conditions.size()) * slotWidth +
                           double(std::max<std::size_t>(groups.size(), 1) - 1) * groupGap;
  const double width = leftMargin + rightMargin + std::max(plotWidth, minimumPlotWidth);
  return QSize(int(width), int(panelHeight * double(std::max<std::size_t>(panelsOf(summary, {}).size(), 1))));
}

void drawSummaryPlot(QPainter& painter, const QRectF& area, const Summary& summary, const PlotOptions& options) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.fillRect(area, Qt::white);
  const auto panels = panelsOf(summary, options.y);
  // A summary without rows, or without panels, shows a single message instead of axes.
  if (summary.rows.empty() || panels.empty()) {
    painter.setFont(plotFont(15));
    painter.setPen(Qt::black);
    painter.drawText(area, Qt::AlignCenter, QCoreApplication::translate("plot", "No settings"));
    painter.restore();
    return;
  }
  const Scale scale = scaleOf(summary, options.y);
  const auto groups = groupsOf(summary);
  // Panels share the height evenly, and the legend goes only on the first (i == 0).
  const double height = area.height() / double(panels.size());
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const QRectF panel(area.left(), area.top() + double(i) * height, area.width(), height);
    drawPanel(painter, panel, summary, panels[i], scale, groups, options.y, i == 0);
  }
  painter.restore();
}

}  // namespace yabane::plot
