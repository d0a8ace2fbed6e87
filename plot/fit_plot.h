// The picture of psychometric fits (fit_table.h), drawn with QPainter on any
// paint device, so every output shows the same plot. It draws the numbers
// the table holds and ψ from psychometric.h; it works out no statistic.
//
// One panel per condition, or with SummaryOrder::ByObserver one per
// observer, stacked; in a panel one series per fitted row (by condition:
// each observer; by observer: each condition), each in its colour of
// fitSeriesColours, named in the legend. The vertical axis is the
// proportion of answers "the comparison is longer", 0 to 1; the horizontal
// the level (the comparison's length in px, or a counts table's level), from
// the panel's lowest to its highest level, PSE interval end and shaft
// length, with a margin of 5 % of that span on each side. For each series:
//   - at each level a dot of its colour at k / n, its area in proportion to
//     n (the most trials of the whole plot at fitDotRadius), drawn over the
//     rest so that a curve never hides it;
//   - the fitted ψ as a line of its darker colour;
//   - the PSE as a short upright stroke at ψ(PSE), with its 95 % interval as
//     a horizontal bar with end caps in the same darker colour; several
//     series' bars stand fitBarStagger apart about ψ(PSE), so that equal
//     heights do not hide one another;
// and the shaft's length of each condition drawn as a dashed upright line
// in shaftLineColour (none for counts tables, which have no shaft). Where
// the panel's rows have tracks of adaptive procedures (choice_tracks.h), a
// second panel beside it draws them (track_plot.h), in the same colours.
// Texts are in the language the program installs (widgets/translation.h).
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <array>

#include "choice_tracks.h"
#include "fit_table.h"
#include "summary_plot.h"

namespace yabane::plot {

// The series' colours, in order, again from the first after the last.
inline constexpr std::array<QRgb, 6> fitSeriesColours = {0xFF1F77B4, 0xFFD62728, 0xFF2CA02C,
                                                         0xFF9467BD, 0xFF8C564B, 0xFF17BECF};
// A series' curve and PSE bar: its colour made darker by this factor (QColor::darker).
inline constexpr int fitCurveDarker = 150;
// The dot of the most trials: its radius, in pixels.
inline constexpr double fitDotRadius = 10;
inline constexpr double fitBarStagger = 6;

// The size at which the plot reads well: a panel's height per panel.
// Twice as wide where any panel has tracks.
QSize fitPlotSize(const study::FitTable& table, const std::vector<study::ChoiceTrack>& tracks = {});

// Draws the plot into `area`; the painter's state is restored afterwards.
void drawFitPlot(QPainter& painter, const QRectF& area, const study::FitTable& table,
                 const std::vector<study::ChoiceTrack>& tracks = {});

}  // namespace yabane::plot
