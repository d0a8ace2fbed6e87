// The program's icon, made from its own default drawing: the figure cut out
// of the white test image and set in a white square, as pixels for the
// fixed sizes and as an SVG that paints exactly the same pixels.
#pragma once

#include <QByteArray>
#include <QImage>

namespace yabane::icon {

// The smallest box around every pixel that is not white, centred in a white
// square whose side is the box's longer side plus a margin of 1/16 of it on
// each end (rounded up). A null image when everything is white.
QImage figureSquare(const QImage& drawing);

// An SVG of the same width and height as `image` that paints each of its
// pixels in its colour: a white background, then one rectangle for each
// horizontal run of one colour, joined with identical runs right below it.
// Alpha is ignored.
QByteArray svgOf(const QImage& image);

}  // namespace yabane::icon
