/*
 * Turns a plot into the bytes of an SVG, PNG or PDF file. summaryPlotBytes and fitPlotBytes pick
 * the plot's size and wrap its drawing call in a Drawing callback. plotBytes runs that callback on
 * a QImage, QSvgGenerator or QPdfWriter that writes into an in-memory buffer. plotFormatOf maps a
 * file name's extension to one of the three formats.
 */
#include "plot_file.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <functional>
#include <string>

#include "agreement_plot.h"

namespace yabane::plot {
namespace {

using Drawing = std::function<void(QPainter&, const QRectF&)>;

// The painter ends when draw returns, which finishes the paint device's output before plotBytes
// reads or saves it.
void draw(QPaintDevice& device, QSize size, const Drawing& drawing) {
  QPainter painter(&device);
  drawing(painter, QRectF(QPointF(0, 0), size));
}

// The picture `drawing` draws at `size`, as the bytes of a file.
QByteArray plotBytes(QSize size, PlotFormat format, const QString& title, const Drawing& drawing) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  switch (format) {
    case PlotFormat::Png: {
      // The image is pngScale times the plot's size in pixels, with that device pixel ratio, so
      // drawing coordinates stay in units of `size`. For example, 860 × 440 becomes a 1720 × 880
      // pixel image.
      QImage image(size * pngScale, QImage::Format_RGB32);
      image.setDevicePixelRatio(pngScale);
      draw(image, size, drawing);
      image.save(&buffer, "PNG");
      break;
    }
    case PlotFormat::Svg: {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setSize(size);
      // A view box equal to the size at 96 dpi makes one SVG unit one unit of the drawing.
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setResolution(96);
      svg.setTitle(title);
      draw(svg, size, drawing);
      break;
    }
    case PlotFormat::Pdf: {
      QPdfWriter pdf(&buffer);
      pdf.setCreator(QStringLiteral("yabane"));
      pdf.setResolution(96);
      // The page is the plot's size converted from 96 units per inch to points, so 860 units
      // become 645 pt. ExactMatch keeps that custom size instead of snapping it to a standard
      // page.
      pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      draw(pdf, size, drawing);
      break;
    }
  }
  return bytes;
}

}  // namespace

std::optional<PlotFormat> plotFormatOf(std::string_view fileName) {
  // Only the text after the last dot counts, lowercased, so "plot.SVG" gives Svg. The cast to
  // unsigned char keeps tolower defined for bytes above 127. A name without a dot, or with another
  // extension, gives no format.
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(fileName.substr(dot + 1));
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension == "svg") return PlotFormat::Svg;
  if (extension == "png") return PlotFormat::Png;
  if (extension == "pdf") return PlotFormat::Pdf;
  return std::nullopt;
}

QByteArray summaryPlotBytes(const study::Summary& summary, PlotFormat format, const PlotOptions& options,
                            const study::MethodComparison& comparison) {
  const QSize size = summaryPlotSize(summary);
  if (comparison.empty())
    return plotBytes(size, format, QStringLiteral("PSE"),
                     [&](QPainter& painter, const QRectF& area) { drawSummaryPlot(painter, area, summary, options); });
  // The page is at least as wide as the agreement panel needs, and its height is the summary's
  // plus the panel's. The summary is drawn at its own size in the top left corner, and the
  // agreement panel below it across the full width.
  const QSize whole(std::max(size.width(), int(agreementPanelWidth)), size.height() + int(agreementPanelHeight));
  return plotBytes(whole, format, QStringLiteral("PSE"), [&](QPainter& painter, const QRectF& area) {
    // Fills the page first, so any strip right of a narrower summary is white too.
    painter.fillRect(area, Qt::white);
    drawSummaryPlot(painter, QRectF(area.topLeft(), QSizeF(size)), summary, options);
    drawAgreementPanel(painter, QRectF(area.left(), area.top() + size.height(), area.width(), agreementPanelHeight),
                       comparison);
  });
}

QByteArray fitPlotBytes(const study::FitTable& table, PlotFormat format,
                        const std::vector<study::ChoiceTrack>& tracks) {
  return plotBytes(fitPlotSize(table, tracks), format, QStringLiteral("Psychometric functions"),
                   [&](QPainter& painter, const QRectF& area) { drawFitPlot(painter, area, table, tracks); });
}

}  // namespace yabane::plot
