// The summary plot as files: each format valid, and the PSE marks where
// their values put them, read back from the PNG's pixels.
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

#include "plot_file.h"
#include "setting_rows.h"
#include "summary_plot.h"

using namespace yabane;
using study::DataRow;

namespace {

// One observer; conditions of the inward kind at three fin angles:
//   A, 15°, shaft 200: settings 190 and 210, PSE 200 (on its shaft line);
//   B, 30°, shaft 300: settings 290 and 310, PSE 300 (on its shaft line);
//   C, 45°, shaft 200: settings 235, 255 and 260, PSE 250, halfway between
//   200 and 300.
std::vector<DataRow> threeConditions() {
  study::testing::Rows rows;
  rows.condition("C", 0, 45, 200).set(235).set(255).set(260);
  rows.condition("A", 0, 15, 200).set(190).set(210);
  rows.condition("B", 0, 30, 300).set(290).set(310);
  return rows.rows;
}

struct Blob {
  int left = INT_MAX, right = INT_MIN;
  double ySum = 0;
  int count = 0;
  double y() const { return ySum / count; }
};

// The groups of pixels of exactly this colour that touch (8 ways), left to
// right.
std::vector<Blob> blobsOf(const QImage& image, QRgb colour) {
  std::vector<int> label(std::size_t(image.width() * image.height()), -1);
  std::vector<Blob> blobs;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixel(x, y) != colour || label[std::size_t(y * image.width() + x)] >= 0) continue;
      Blob blob;
      std::vector<QPoint> stack = {{x, y}};
      label[std::size_t(y * image.width() + x)] = int(blobs.size());
      while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        blob.left = std::min(blob.left, p.x());
        blob.right = std::max(blob.right, p.x());
        blob.ySum += p.y();
        ++blob.count;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const QPoint q(p.x() + dx, p.y() + dy);
            if (!image.rect().contains(q) || image.pixel(q) != colour) continue;
            int& l = label[std::size_t(q.y() * image.width() + q.x())];
            if (l < 0) l = int(blobs.size()), stack.push_back(q);
          }
      }
      blobs.push_back(blob);
    }
  }
  std::ranges::sort(blobs, {}, &Blob::left);
  return blobs;
}

// The mean row of the pixels of this colour in the columns [left, right].
double rowOf(const QImage& image, QRgb colour, int left, int right) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = left; x <= right; ++x)
      if (image.pixel(x, y) == colour) sum += y, ++count;
  return count == 0 ? -1 : sum / count;
}

// The texts of an SVG, one after another (the generator writes a text in
// runs of one script each).
QString svgText(const QByteArray& svg) {
  QXmlStreamReader xml(svg);
  QString text;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QStringLiteral("text"))
      text += xml.readElementText();
  return text;
}

}  // namespace

class PlotTest : public QObject {
  Q_OBJECT

 private slots:
  void formatsByExtension() {
    QCOMPARE(plot::plotFormatOf("a.svg"), plot::PlotFormat::Svg);
    QCOMPARE(plot::plotFormatOf("dir.v2/PLOT.PNG"), plot::PlotFormat::Png);
    QCOMPARE(plot::plotFormatOf("結果.Pdf"), plot::PlotFormat::Pdf);
    QVERIFY(!plot::plotFormatOf("plot.jpg"));
    QVERIFY(!plot::plotFormatOf("svg"));
  }

  void eachFormatIsValid() {
    const auto rows = threeConditions();
    const study::Summary summary = study::summarise(rows);
    const QSize size = plot::summaryPlotSize(summary);

    const QImage png = QImage::fromData(plot::summaryPlotBytes(summary, plot::PlotFormat::Png), "PNG");
    QCOMPARE(png.size(), size * plot::pngScale);

    const QByteArray svg = plot::summaryPlotBytes(summary, plot::PlotFormat::Svg);
    QXmlStreamReader xml(svg);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QStringLiteral("svg"));
    while (!xml.atEnd()) xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    QVERIFY(svgText(svg).contains(QStringLiteral("内向図形のみ")));  // the Japanese labels as text
    QSvgRenderer renderer(svg);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.viewBox().size(), size);

    const QByteArray pdf = plot::summaryPlotBytes(summary, plot::PlotFormat::Pdf);
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.trimmed().endsWith("%%EOF"));
  }

  void pseMarksSitWhereTheirValuesPutThem() {
    const auto rows = threeConditions();
    const QImage png =
        QImage::fromData(plot::summaryPlotBytes(study::summarise(rows), plot::PlotFormat::Png), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    // The squares of A, B and C in order of fin angle, then the legend's.
    const auto marks = blobsOf(png, plot::pseColour);
    QCOMPARE(marks.size(), std::size_t(4));
    const Blob &a = marks[0], &b = marks[1], &c = marks[2];
    // The shaft lines, read just right of each square (which hides the line
    // where it sits on it): each PSE equal to its shaft length is on its line.
    const double lineA = rowOf(png, plot::shaftLineColour, a.right + 4, a.right + 30);
    const double lineB = rowOf(png, plot::shaftLineColour, b.right + 4, b.right + 30);
    QVERIFY(lineA > 0 && lineB > 0);
    QVERIFY2(std::abs(a.y() - lineA) <= 1.5, qPrintable(QString("%1 %2").arg(a.y()).arg(lineA)));
    QVERIFY2(std::abs(b.y() - lineB) <= 1.5, qPrintable(QString("%1 %2").arg(b.y()).arg(lineB)));
    // Longer is higher, and 250 lies halfway between 200 and 300.
    QVERIFY(lineB < lineA - 50);
    QVERIFY2(std::abs(c.y() - (lineA + lineB) / 2) <= 1.5,
             qPrintable(QString("%1 %2 %3").arg(c.y()).arg(lineA).arg(lineB)));
    // Each square is 12 units across, 24 pixels at the PNG's scale.
    QVERIFY(std::abs(c.right - c.left + 1 - 24) <= 2);
  }

  void emptySummarySaysSo() {
    const study::Summary empty = study::summarise({});
    const QImage png = QImage::fromData(plot::summaryPlotBytes(empty, plot::PlotFormat::Png), "PNG");
    QVERIFY(!png.isNull());
    QVERIFY(svgText(plot::summaryPlotBytes(empty, plot::PlotFormat::Svg)).contains(QStringLiteral("設定値がありません")));
  }

  void onePanelPerObserverByObserver() {
    auto rows = threeConditions();
    for (DataRow row : threeConditions()) {
      row.observer = "Q";
      row.session = "Q_20261217T101500Z";
      rows.push_back(row);
    }
    const study::Summary byCondition = study::summarise(rows);
    const study::Summary byObserver = study::summarise(rows, {.order = study::SummaryOrder::ByObserver});
    QCOMPARE(plot::summaryPlotSize(byObserver).height(), 2 * plot::summaryPlotSize(byCondition).height());
    const QString panels = svgText(plot::summaryPlotBytes(byObserver, plot::PlotFormat::Svg));
    QVERIFY(panels.contains(QStringLiteral("観察者 P")) && panels.contains(QStringLiteral("観察者 Q")));
    QVERIFY(svgText(plot::summaryPlotBytes(byCondition, plot::PlotFormat::Svg)).contains(QStringLiteral("全観察者（2 人）")));
  }
};

QTEST_MAIN(PlotTest)
#include "plot_test.moc"
