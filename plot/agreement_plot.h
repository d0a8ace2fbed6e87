// The comparison of adjustment and forced choice (method_comparison.h) as a
// Bland-Altman panel, drawn with QPainter below a summary's plot; it draws
// the comparison's numbers and works out none but each dot's place. The
// horizontal axis is the mean of an observer's two PSEs (px), the vertical
// their difference, forced choice - adjustment (px), with a grey line at 0.
// A dot per observer and condition in its condition's colour
// (agreementColours, in the comparison's order of conditions); per
// condition its mean difference as a solid line and its limits of agreement
// as dashed lines in the same colour, each across only the span of that
// condition's dots (and a little beyond), so that each condition's lines
// stand by its own dots: the conditions of a study lie at different PSEs,
// and one set of lines per condition reads where lines across the whole
// panel would cross one another. The vertical range holds every dot and
// line with a margin of 8 %. A legend to the right names the conditions and
// the lines.
#pragma once

#include <QPainter>
#include <QRectF>
#include <array>

#include "method_comparison.h"

namespace yabane::plot {

inline constexpr std::array<QRgb, 6> agreementColours = {0xFF1F77B4, 0xFFD62728, 0xFF2CA02C,
                                                         0xFF9467BD, 0xFF8C564B, 0xFF17BECF};
inline constexpr double agreementDotRadius = 5;
// The panel's height, in pixels, and the width it needs at least.
inline constexpr double agreementPanelHeight = 440, agreementPanelWidth = 860;

void drawAgreementPanel(QPainter& p, const QRectF& area, const study::MethodComparison& comparison);

}  // namespace yabane::plot
