// The plot of a summary or of psychometric fits as the bytes of a file: SVG,
// PNG or PDF, chosen by the file name's extension, each drawn by
// drawSummaryPlot at summaryPlotSize (drawFitPlot at fitPlotSize): the PNG
// at two pixels per unit, sharp in print; the PDF at 96 units to the inch on
// a page of the plot's size. Writing the bytes to disk is the caller's (a
// temporary file renamed into place).
#pragma once

#include <QByteArray>
#include <optional>
#include <string_view>

#include "fit_plot.h"
#include "fit_table.h"
#include "method_comparison.h"
#include "summary.h"
#include "summary_plot.h"

namespace yabane::plot {

enum class PlotFormat { Svg, Png, Pdf };

// Pixels of the PNG per unit of summaryPlotSize.
inline constexpr int pngScale = 2;

// The format of a name ending in .svg, .png or .pdf, in any case.
std::optional<PlotFormat> plotFormatOf(std::string_view fileName);

// With a comparison of the methods that is not empty, its Bland-Altman
// panel (agreement_plot.h) below the summary's plot.
QByteArray summaryPlotBytes(const study::Summary& summary, PlotFormat format, const PlotOptions& options = {},
                            const study::MethodComparison& comparison = {});
QByteArray fitPlotBytes(const study::FitTable& table, PlotFormat format,
                        const std::vector<study::ChoiceTrack>& tracks = {});

}  // namespace yabane::plot
