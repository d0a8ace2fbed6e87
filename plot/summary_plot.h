// The picture of a summary, drawn with QPainter on any paint device (an
// image, an SVG or PDF file, a widget), so every output shows the same plot.
//
// One panel, or with SummaryOrder::ByObserver one panel per observer, all on
// the same vertical scale of the measure drawn (measure.h): the comparison's
// final length in px, the constant error (CE) in px, or the CE in % of the
// shaft's length (the default). Along the bottom the conditions, grouped by
// figure kind (in kind order, each group named by the window's radio item).
// Where the conditions of a group all have different fin angles, the fin
// angle is a numeric axis: each condition stands at its angle's place, the
// group's lowest angle at its left and its highest at its right, the others
// in proportion between, with a tick at each angle present ("15"); a
// condition is then as wide as the distance to its nearest neighbour, at
// most one slot. Otherwise a group's conditions are categories, one slot
// each, labelled by their labels. For each condition:
//   - every setting as a grey dot, red where the summary flags it; dots are
//     spread sideways by a fixed sequence, the i-th (from 0) at
//     frac(0.5 + i · 0.618034) - 0.5 of the spread's width from the middle,
//     so the same data always give the same picture and no dot hides
//     another of the same value;
//   - the measure's value (the PSE, or the CE) as a blue square with its
//     95 % t interval as a black bar: by condition, the ALL row's (the mean
//     of the observers' values) where there are two observers or more, each
//     observer's value then a short dark line right of the dots; else the
//     one observer's; by observer, that observer's;
//   - for the length, an orange line across the condition at the shaft's
//     true length; for the CE, one orange line across the panel at 0 (no
//     error) in place of them.
// Settings and rows without a value in the measure (the CE in % of a shaft
// of 0) are not drawn. A legend stands to the right of the first panel and
// names what is drawn: the settings, the PSE or CE, "95 % CI (t)", the true
// length or zero error. Texts are in the language the program installs
// (widgets/translation.h: English sources, their Japanese in
// translations/plot_ja.ts), in the gothic font the main window shows
// (IPAPGothic on Debian).
#pragma once

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QSize>

#include "measure.h"
#include "summary.h"

namespace yabane::plot {

// The colours a reader of the picture can look for.
inline constexpr QRgb pseColour = 0xFF1F5FBF;
inline constexpr QRgb shaftLineColour = 0xFFE07B00;

// The plots' font: the gothic font the main window shows, at this size in
// pixels.
QFont plotFont(int pixelSize, bool bold = false);

// What the plot draws.
struct PlotOptions {
  study::Measure y = study::Measure::CePct;
};

// The size at which the plot reads well: wider for more conditions, taller
// for more panels, in pixels.
QSize summaryPlotSize(const study::Summary& summary);

// Draws the plot into `area`; the painter's state is restored afterwards.
void drawSummaryPlot(QPainter& painter, const QRectF& area, const study::Summary& summary,
                     const PlotOptions& options = {});

}  // namespace yabane::plot
