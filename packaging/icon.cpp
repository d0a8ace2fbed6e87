/*
 * Turns a drawing into icon images. figureSquare converts it to RGB32, finds the box around every
 * non-white pixel with figureBounds, and copies that box into the middle of a white square with a
 * margin. svgOf reads an image row by row: it cuts each row into runs of one colour and lengthens
 * a block from the row above when a run matches it exactly. It then writes each finished block as
 * a rectangle over a white background.
 */
#include "icon.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <tuple>
#include <vector>

namespace yabane::icon {
namespace {

// Opaque white as RGB32 pixels hold it, since every image is converted to that format before it is
// compared.
constexpr QRgb white = 0xFFFFFFFF;

// Returns a null rectangle, which isEmpty reports, when every pixel is white.
QRect figureBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (row[x] != white) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// A rectangle of one colour, x and width in pixels, grown downwards while
// the rows below repeat its run.
struct Block {
  int x, y, width, height;
  QRgb colour;
};

}  // namespace

QImage figureSquare(const QImage& drawing) {
  const QImage image = drawing.convertToFormat(QImage::Format_RGB32);
  const QRect bounds = figureBounds(image);
  if (bounds.isEmpty()) return {};
  const int longer = std::max(bounds.width(), bounds.height());
  // Margin of 1/16 of the longer side on each end, rounded up: a longer side of 40 gives 40 + 2 *
  // 3 = 46, and 16 gives 18.
  const int side = longer + 2 * ((longer + 15) / 16);
  QImage square(side, side, QImage::Format_RGB32);
  square.fill(white);
  QPainter painter(&square);
  // Only the box is copied, using bounds as the source rectangle, and its offset centres it in the
  // square.
  painter.drawImage(QPoint((side - bounds.width()) / 2, (side - bounds.height()) / 2), image, bounds);
  return square;
}

QByteArray svgOf(const QImage& source) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  std::vector<Block> done;
  std::vector<Block> open;  // the blocks that reach the row above, by x
  // The extra pass at y == height has no runs, so it moves every block still open into done.
  for (int y = 0; y <= image.height(); ++y) {
    std::vector<Block> next;
    if (y < image.height()) {
      const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
      for (int x = 0; x < image.width();) {
        int end = x + 1;
        while (end < image.width() && row[end] == row[x]) ++end;
        // White runs get no block, because the background rectangle already paints them.
        if (row[x] != white) next.push_back({x, y, end - x, 1, row[x]});
        x = end;
      }
    }
    // A run that repeats an open block's run exactly lengthens that block.
    auto above = open.begin();
    for (Block& run : next) {
      while (above != open.end() && above->x < run.x) done.push_back(*above++);
      if (above != open.end() && above->x == run.x && above->width == run.width &&
          above->colour == run.colour) {
        run.y = above->y;
        run.height = above->height + 1;
        ++above;
      }
    }
    // Open blocks after the last matching run are finished too.
    done.insert(done.end(), above, open.end());
    open = std::move(next);
  }
  // Sorting by row and then column makes the output order the same for the same image.
  std::ranges::sort(done, {}, [](const Block& b) { return std::tuple(b.y, b.x); });

  const QByteArray w = QByteArray::number(image.width()), h = QByteArray::number(image.height());
  QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
                   "\" viewBox=\"0 0 " + w + ' ' + h + "\" shape-rendering=\"crispEdges\">\n"
                   "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"#ffffff\"/>\n";
  for (const Block& b : done) {
    svg += "<rect x=\"" + QByteArray::number(b.x) + "\" y=\"" + QByteArray::number(b.y) +
           "\" width=\"" + QByteArray::number(b.width) + "\" height=\"" +
           QByteArray::number(b.height) + "\" fill=\"" +
           QByteArray::number(b.colour & 0xFFFFFF, 16).rightJustified(6, '0').prepend('#') +
           "\"/>\n";
  }
  return svg + "</svg>\n";
}

}  // namespace yabane::icon
