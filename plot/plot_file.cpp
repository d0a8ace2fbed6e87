#include "plot_file.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <string>

namespace yabane::plot {
namespace {

void draw(QPaintDevice& device, const study::Summary& summary, QSize size, const PlotOptions& options) {
  QPainter painter(&device);
  drawSummaryPlot(painter, QRectF(QPointF(0, 0), size), summary, options);
}

}  // namespace

std::optional<PlotFormat> plotFormatOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(fileName.substr(dot + 1));
  std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
  if (extension == "svg") return PlotFormat::Svg;
  if (extension == "png") return PlotFormat::Png;
  if (extension == "pdf") return PlotFormat::Pdf;
  return std::nullopt;
}

QByteArray summaryPlotBytes(const study::Summary& summary, PlotFormat format, const PlotOptions& options) {
  const QSize size = summaryPlotSize(summary);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  switch (format) {
    case PlotFormat::Png: {
      QImage image(size * pngScale, QImage::Format_RGB32);
      image.setDevicePixelRatio(pngScale);
      draw(image, summary, size, options);
      image.save(&buffer, "PNG");
      break;
    }
    case PlotFormat::Svg: {
      QSvgGenerator svg;
      svg.setOutputDevice(&buffer);
      svg.setSize(size);
      svg.setViewBox(QRect(QPoint(0, 0), size));
      svg.setResolution(96);
      svg.setTitle(QStringLiteral("PSE"));
      draw(svg, summary, size, options);
      break;
    }
    case PlotFormat::Pdf: {
      QPdfWriter pdf(&buffer);
      pdf.setCreator(QStringLiteral("yabane"));
      pdf.setResolution(96);
      pdf.setPageSize(QPageSize(QSizeF(size) * 72.0 / 96.0, QPageSize::Point, QString(), QPageSize::ExactMatch));
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      draw(pdf, summary, size, options);
      break;
    }
  }
  return bytes;
}

}  // namespace yabane::plot
