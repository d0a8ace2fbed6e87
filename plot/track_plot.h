// The tracks of adaptive procedures (choice_tracks.h) as a panel beside a
// psychometric fit's (fit_plot.h), drawn with QPainter; it draws the tracks'
// numbers and works out none. The horizontal axis is the trial's number
// within the observer's trials of the condition, the vertical the level
// (the comparison's length in px), from the panel's lowest to its highest
// level and shaft length with a margin of 5 % of that span. Each track is a
// line through its trials in its series' darker colour (the colours of the
// fit's panel), dashed by staircase (trackDashes: the first staircase and
// QUEST+ solid); each trial a dot of trackDotRadius, filled in the series'
// colour for the answer "longer", white inside for "shorter"; a reversal a
// black ring of trackRingRadius about its dot; the shaft's length a dashed
// line across in shaftLineColour. A legend to the right names the line
// styles, the answers and the reversal.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "choice_tracks.h"

namespace yabane::plot {

inline constexpr double trackDotRadius = 4;
inline constexpr double trackRingRadius = 8;
// The pen styles of staircases 1, 2, 3 and 4, again from the first after the last.
inline constexpr std::array<Qt::PenStyle, 4> trackDashes = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                                           Qt::DashDotLine};

// The tracks of one series of a panel, in its colours.
struct TrackSeries {
  std::vector<const study::ChoiceTrack*> tracks;
  QColor fill, line;
};

// Draws the panel into `area` (the same margins as a fit's panel).
void drawTrackPanel(QPainter& p, const QRectF& area, const QString& title, const std::vector<TrackSeries>& series,
                    const std::vector<double>& shafts);

}  // namespace yabane::plot
