// The icon: the figure cut out of its drawing and squared, an SVG that paints
// exactly the pixels it was made from, and the files the build makes.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <iterator>

#include "icon.h"

using namespace yabane::icon;

namespace {

constexpr QRgb white = 0xFFFFFFFF;

QImage blank(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(white);
  return image;
}

// A figure whose every pixel tells where it is, with one white pixel inside
// it at its second column of the first row, when it has one.
void paintFigure(QImage& image, const QRect& box) {
  for (int y = box.top(); y <= box.bottom(); ++y) {
    for (int x = box.left(); x <= box.right(); ++x) {
      image.setPixel(x, y, qRgb(x - box.left(), y - box.top(), 7));
    }
  }
  if (box.width() > 1) image.setPixel(box.left() + 1, box.top(), white);
}

// The SVG painted by Qt's renderer at its own size over a colour the SVG
// never uses, so that a pixel it leaves unpainted shows.
QImage rendered(const QByteArray& svg) {
  QSvgRenderer renderer(svg);
  const QSize size = renderer.defaultSize();
  QImage image(size, QImage::Format_RGB32);
  image.fill(qRgb(1, 2, 3));
  QPainter painter(&image);
  renderer.render(&painter, QRectF(QPointF(0, 0), size));
  return image;
}

int rects(const QByteArray& svg) { return svg.count("<rect "); }

const QString themes = QStringLiteral(YABANE_ICON_THEMES "/hicolor");

// Every file of an icon folder, by its path inside it.
QMap<QString, QByteArray> filesIn(const QString& folder) {
  QMap<QString, QByteArray> files;
  for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    QFile file(it.next());
    if (file.open(QIODevice::ReadOnly)) files[QDir(folder).relativeFilePath(file.fileName())] = file.readAll();
  }
  return files;
}

}  // namespace

class IconTest : public QObject {
  Q_OBJECT

 private slots:
  void figureSquare_data() {
    QTest::addColumn<QSize>("drawing");
    QTest::addColumn<QRect>("figure");
    QTest::addColumn<int>("side");
    QTest::addColumn<QPoint>("placed");
    // side = longer side + 2 × ⌈longer / 16⌉, the figure centred (rounded down).
    QTest::newRow("wide") << QSize(20, 12) << QRect(3, 4, 6, 2) << 8 << QPoint(1, 3);
    QTest::newRow("tall") << QSize(10, 30) << QRect(2, 5, 3, 17) << 21 << QPoint(9, 2);
    QTest::newRow("one pixel") << QSize(5, 5) << QRect(4, 0, 1, 1) << 3 << QPoint(1, 1);
    QTest::newRow("16 long: margin 1") << QSize(40, 40) << QRect(10, 10, 16, 5) << 18 << QPoint(1, 6);
    QTest::newRow("whole drawing") << QSize(32, 33) << QRect(0, 0, 32, 33) << 39 << QPoint(3, 3);
  }
  void figureSquare() {
    QFETCH(QSize, drawing);
    QFETCH(QRect, figure);
    QFETCH(int, side);
    QFETCH(QPoint, placed);
    QImage image = blank(drawing.width(), drawing.height());
    paintFigure(image, figure);
    QImage expected = blank(side, side);
    paintFigure(expected, QRect(placed, figure.size()));
    // The drawing as a 24-bit BMP reads: the square must not depend on it.
    QCOMPARE(::figureSquare(image.convertToFormat(QImage::Format_RGB888)), expected);
  }

  void allWhiteHasNoFigure() { QVERIFY(::figureSquare(blank(8, 8)).isNull()); }

  // Qt's renderer paints the SVG back to the very pixels, whatever they are.
  void svgPaintsEveryPixel_data() {
    QTest::addColumn<QImage>("image");
    QImage noise = blank(23, 17);
    QRandomGenerator random(12);
    for (int y = 0; y < noise.height(); ++y) {
      for (int x = 0; x < noise.width(); ++x) {
        const QRgb colours[] = {white, qRgb(255, 0, 0), qRgb(0, 0, 0), qRgb(128, 128, 128)};
        noise.setPixel(x, y, colours[random.bounded(4)]);
      }
    }
    QTest::newRow("four colours at random") << noise;
    QImage figure = blank(30, 20);
    paintFigure(figure, QRect(2, 3, 25, 14));
    QTest::newRow("every pixel its own colour") << figure;
    QTest::newRow("all white") << blank(4, 6);
    QImage black(3, 3, QImage::Format_RGB32);
    black.fill(qRgb(0, 0, 0));
    QTest::newRow("no white") << black;
    QImage drawing;
    QVERIFY(drawing.load(QStringLiteral(YABANE_ICON_FIGURE)));
    QTest::newRow("the icon's figure") << ::figureSquare(drawing);
  }
  void svgPaintsEveryPixel() {
    QFETCH(QImage, image);
    QCOMPARE(rendered(svgOf(image)), image.convertToFormat(QImage::Format_RGB32));
  }

  // Runs join along a row and down the rows: a filled shape is one rectangle.
  void svgJoinsRuns_data() {
    QTest::addColumn<QRect>("red");
    QTest::addColumn<int>("rects");  // the background's included
    QTest::newRow("one pixel") << QRect(1, 1, 1, 1) << 2;
    QTest::newRow("block") << QRect(1, 2, 5, 4) << 2;
    QTest::newRow("whole image") << QRect(0, 0, 8, 8) << 2;
  }
  void svgJoinsRuns() {
    QFETCH(QRect, red);
    QFETCH(int, rects);
    QImage image = blank(8, 8);
    QPainter(&image).fillRect(red, QColor(255, 0, 0));
    QCOMPARE(::rects(svgOf(image)), rects);
  }
  void svgKeepsApartWhatDiffers() {
    QImage image = blank(8, 8);
    QPainter painter(&image);
    painter.fillRect(QRect(0, 0, 4, 2), QColor(255, 0, 0));
    painter.fillRect(QRect(0, 2, 3, 2), QColor(255, 0, 0));  // narrower below
    painter.fillRect(QRect(0, 4, 3, 2), QColor(0, 0, 255));  // another colour below
    painter.fillRect(QRect(0, 7, 3, 1), QColor(0, 0, 255));  // a white row between
    painter.end();
    QCOMPARE(::rects(svgOf(image)), 5);
  }

  // The built icon: the SVG is the squared figure, and every size of the
  // theme shows the red shaft in the middle on white.
  void builtIcon() {
    QImage drawing;
    QVERIFY(drawing.load(QStringLiteral(YABANE_ICON_FIGURE)));
    QFile svg(themes + "/scalable/apps/yabane.svg");
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QImage square = ::figureSquare(drawing);
    QCOMPARE(rendered(svg.readAll()), square);
    QCOMPARE(square.size(), QSize(170, 170));  // the default figure is 150 × 98

    for (const int size : {YABANE_ICON_SIZES}) {
      const QImage icon(themes + QStringLiteral("/%1x%1/apps/yabane.png").arg(size));
      QCOMPARE(icon.size(), QSize(size, size));
      const QColor middle = icon.pixelColor(size / 2, size / 2);
      QVERIFY2(middle.red() > 200 && middle.green() < 60 && middle.blue() < 60,
               qPrintable(QStringLiteral("%1: %2").arg(size).arg(middle.name())));
      QCOMPARE(icon.pixel(0, 0), white);
    }
  }

  // The same drawing makes the same files, byte for byte.
  void madeAgainTheSame() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList args{QStringLiteral(YABANE_ICON_FIGURE), dir.path()};
    for (const int size : {YABANE_ICON_SIZES}) args << QString::number(size);
    QCOMPARE(QProcess::execute(QStringLiteral(MAKE_ICON), args), 0);
    const auto made = filesIn(dir.path() + "/hicolor");
    QCOMPARE(made.size(), int(std::size({YABANE_ICON_SIZES})) + 1);
    QVERIFY(made == filesIn(themes));
  }
};

QTEST_MAIN(IconTest)
#include "icon_test.moc"
