// What the image controls put on the screen: the raster at 1:1 from the
// top-left corner, one stimulus pixel per device pixel at any pixel ratio.
#include <QTest>
#include <memory>

#include "form.h"

namespace {

QRgb screenColour(std::uint32_t bgr) { return qRgb(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF)); }

}  // namespace

class ImageTest : public QObject {
  Q_OBJECT

 private slots:
  void emptyUntilTheFirstDrawing() {
    QWidget window;
    auto* image = new TImage(&window);
    image->setGeometry(0, 0, 400, 400);
    window.resize(400, 400);
    window.show();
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
};

QTEST_MAIN(ImageTest)
#include "image_test.moc"
