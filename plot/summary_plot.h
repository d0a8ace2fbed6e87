// The picture of a summary, drawn with QPainter on any paint device (an
// image, an SVG or PDF file, a widget), so every output shows the same plot.
//
// One panel, or with SummaryOrder::ByObserver one panel per observer, all on
// the same vertical scale of comparison length in pixels. Along the bottom
// the conditions, grouped by figure kind (in kind order, each group named by
// the window's radio item), and within a group in order of fin angle; a
// condition is labelled by its fin angle ("30°") where the angles of its
// group differ, otherwise by its label. For each condition:
//   - every setting as a grey dot, red where the summary flags it; dots are
//     spread sideways by a fixed sequence, the i-th (from 0) at
//     frac(0.5 + i · 0.618034) - 0.5 of the spread's width from the middle,
//     so the same data always give the same picture and no dot hides
//     another of the same value;
//   - the PSE as a blue square with its 95 % t interval as a black bar: by
//     condition, the ALL row's (the mean of the observers' PSEs) where there
//     are two observers or more, each observer's PSE then a short dark line
//     right of the dots; else the one observer's; by observer, that
//     observer's;
//   - an orange line across the condition at the shaft's true length.
// A legend stands to the right of the first panel. Texts are Japanese, in
// the gothic font the main window shows (IPAPGothic on Debian).
#pragma once

#include <QPainter>
#include <QRectF>
#include <QSize>

#include "summary.h"

namespace yabane::plot {

// The colours a reader of the picture can look for.
inline constexpr QRgb pseColour = 0xFF1F5FBF;
inline constexpr QRgb shaftLineColour = 0xFFE07B00;

// The size at which the plot reads well: wider for more conditions, taller
// for more panels, in pixels.
QSize summaryPlotSize(const study::Summary& summary);

// Draws the plot into `area`; the painter's state is restored afterwards.
void drawSummaryPlot(QPainter& painter, const QRectF& area, const study::Summary& summary);

}  // namespace yabane::plot
