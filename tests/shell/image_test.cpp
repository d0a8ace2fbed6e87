// What the image controls put on the screen: the raster at 1:1 from the
// top-left corner, one stimulus pixel per device pixel at any pixel ratio.
#include <QLineEdit>
#include <QPaintEvent>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "form.h"

namespace {

QRgb screenColour(std::uint32_t bgr) { return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

// The paints of an image and the parts of it they covered.
class PaintLog : public QObject {
 public:
  explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
  std::vector<QRect> painted;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted.push_back(static_cast<QPaintEvent*>(event)->rect());
    return false;
  }
};

// A window with one image at its top-left corner, shown.
struct LoneImage {
  QWidget window;
  TImage* image = new TImage(&window);
  LoneImage() {
    image->setGeometry(0, 0, 400, 400);
    window.resize(400, 400);
    window.show();
  }
};

// Where the screen shows an image at the top-left of its window other than
// as its raster holds it: the first such pixel, or nothing. The grab holds
// the window's device pixels from its top-left corner.
std::optional<QString> screenDiffers(QWidget& window, const TImage& image) {
  const QImage screen =
      window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  if (screen.width() < 400 || screen.height() < 400) return QString("a grab of %1 x %2").arg(screen.width()).arg(screen.height());
  const yabane::Canvas* raster = image.Picture.raster();
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x)
      if (screen.pixel(x, y) != screenColour(raster->pixel(x, y)))
        return QString("pixel %1,%2").arg(x).arg(y);
  return std::nullopt;
}

}  // namespace

class ImageTest : public QObject {
  Q_OBJECT

 private slots:
  void emptyUntilTheFirstDrawing() {
    LoneImage lone;
    QWidget& window = lone.window;
    TImage* image = lone.image;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage shown = image->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = shown.pixel(0, 0);
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) QCOMPARE(shown.pixel(x, y), background);
  }

  void showsEachRasterPixelOnOneDevicePixel() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (TImage* image : {form.Image1, form.Image2}) {
      const yabane::Canvas* raster = image->Picture.raster();
      QVERIFY(raster != nullptr);
      const QPixmap grabbed = image->grab();
      QCOMPARE(grabbed.devicePixelRatio(), form.devicePixelRatioF());
      const QImage shown = grabbed.toImage().convertToFormat(QImage::Format_RGB32);
      QVERIFY(shown.width() >= 400 && shown.height() >= 400);
      for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x)
          if (shown.pixel(x, y) != screenColour(raster->pixel(x, y)))
            QFAIL(qPrintable(QString("%1 pixel %2,%3").arg(image->objectName()).arg(x).arg(y)));
      // Beyond the raster's 400 device pixels (when the ratio is above 1)
      // the widget shows its background only.
      const QRgb background = form.palette().color(QPalette::Window).rgb();
      for (int y = 0; y < shown.height(); ++y)
        for (int x = 400; x < shown.width(); ++x) QCOMPARE(shown.pixel(x, y), background);
    }
    QCOMPARE(form.Image1->grab().toImage().pixel(125, 175), qRgb(255, 0, 0));
  }

  // An image is painted again only where its pixels may have changed, yet
  // the screen shows its raster exactly after every change: no pixel is
  // left as it was. Seeded random paints, most after a clearing of the whole
  // raster as every drawing starts, some over what is there, some the same
  // as before.
  void theScreenShowsTheRasterAfterEveryChange() {
    LoneImage lone;
    QWidget& window = lone.window;
    TImage* image = lone.image;
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    std::mt19937 rng(20240613);
    const auto below = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const auto near = [&] { return below(480) - 40; };
    const yabane::Colour colours[] = {yabane::clBlack, yabane::clRed, yabane::clBlue, yabane::Grey(128)};
    std::vector<std::function<void(yabane::Canvas&)>> last;
    for (int step = 0; step < 60; ++step) {
      std::vector<std::function<void(yabane::Canvas&)>> paints;
      if (step % 7 == 6) {
        paints = last;  // drawn again the same way
      } else {
        if (below(4) != 0)
          paints.push_back([](yabane::Canvas& c) {
            c.setPenStyle(yabane::PenStyle::psSolid);
            c.setPenWidth(1);
            c.setPenColor(yabane::clNone);
            c.setBrushColor(yabane::clWhite);
            c.Rectangle(0, 0, 400, 400);
          });
        for (int i = 1 + below(4); i > 0; --i) {
          const int x1 = near(), y1 = near(), x2 = near(), y2 = near(), width = below(3) == 0 ? below(40) : 1;
          const yabane::Colour colour = colours[below(4)];
          const bool box = below(2) == 0;
          paints.push_back([=](yabane::Canvas& c) {
            c.setPenColor(colour);
            c.setBrushColor(colour);
            c.setPenWidth(width);
            if (box) {
              c.Rectangle(x1, y1, x2, y2);
            } else {
              c.MoveToEx(x1, y1);
              c.LineTo(x2, y2);
            }
          });
        }
      }
      for (const auto& paint : paints) paint(image->Picture.canvas());
      last = paints;
      image->showChanges();
      QApplication::processEvents();
      if (const auto where = screenDiffers(window, *image)) QFAIL(qPrintable(QString("step %1: %2").arg(step).arg(*where)));
    }
  }

  void paintsOnlyWhatChanged() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QApplication::processEvents();
    PaintLog test(form.Image1), comparison(form.Image2);
    // InteriorGrey redraws both images; only the comparison reads it.
    QTest::keyClick(form.Edit6, Qt::Key_End);
    QTest::keyClick(form.Edit6, Qt::Key_Backspace);
    QApplication::processEvents();
    QVERIFY(test.painted.empty());
    QCOMPARE(comparison.painted.size(), std::size_t{1});
    // A spin step moves the comparison's edge: painted round the comparison,
    // not over the whole image.
    comparison.painted.clear();
    QTest::keyClick(form.SpinEdit1->editor(), Qt::Key_Up);
    QApplication::processEvents();
    QVERIFY(test.painted.empty());
    QCOMPARE(comparison.painted.size(), std::size_t{1});
    QVERIFY(comparison.painted[0].width() < form.Image2->width() / 2);
    // A new figure repaints the test image.
    form.RadioGroup1->item(1)->click();
    QApplication::processEvents();
    QCOMPARE(test.painted.size(), std::size_t{1});
  }
};

QTEST_MAIN(ImageTest)
#include "image_test.moc"
