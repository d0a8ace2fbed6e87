// The summary plot as files: each format valid, and the PSE marks where
// their values put them, read back from the PNG's pixels.
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <map>
#include <vector>

#include "agreement_plot.h"
#include "blobs.h"
#include "plot_file.h"
#include "setting_rows.h"
#include "summary_plot.h"
#include "translation.h"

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

// The mean row of the pixels of this colour in the columns [left, right].
double rowOf(const QImage& image, QRgb colour, int left, int right) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = left; x <= right; ++x)
      if (image.pixel(x, y) == colour) sum += y, ++count;
  return count == 0 ? -1 : sum / count;
}

// The rows where the black bar through a square ends above and below it:
// the furthest black pixel reached from just beyond the square's edges
// (past their row of blended colour), straight up and down, in the columns
// near its middle.
std::pair<int, int> barEnds(const QImage& image, const Blob& square) {
  int top = square.top, bottom = square.bottom;
  const int middle = int(std::lround(square.x()));
  for (int x = middle - 3; x <= middle + 3; ++x) {
    int y = square.top - 2;
    while (y >= 0 && image.pixel(x, y) == 0xFF000000) --y;
    top = std::min(top, y + 1);
    y = square.bottom + 2;
    while (y < image.height() && image.pixel(x, y) == 0xFF000000) ++y;
    bottom = std::max(bottom, y - 1);
  }
  return {top, bottom};
}

QImage pngOf(const study::Summary& summary, study::Measure y) {
  return QImage::fromData(plot::summaryPlotBytes(summary, plot::PlotFormat::Png, {.y = y}), "PNG")
      .convertToFormat(QImage::Format_RGB32);
}

QString near(double a, double b) { return QString("%1 %2").arg(a).arg(b); }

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
  // The plot's texts in Japanese, as yabane-study draws them unless told.
  void initTestCase() { QVERIFY(useLanguage("ja")); }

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
    const QImage png = pngOf(study::summarise(rows), study::Measure::LengthPx);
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

  // Inward at 15, 30, 45 and 60°: evenly apart, as their values are.
  // Outward at 15, 30 and 60°: 30 a third of the way from 15 to 60, where
  // by rank it would stand halfway.
  void finAnglesStandAtTheirValues() {
    study::testing::Rows rows;
    for (const int angle : {15, 30, 45, 60}) rows.condition("in" + std::to_string(angle), 0, angle).set(190).set(210);
    for (const int angle : {15, 30, 60}) rows.condition("out" + std::to_string(angle), 1, angle).set(190).set(210);
    const study::Summary summary = study::summarise(rows.rows);
    const auto marks = blobsOf(pngOf(summary, study::Measure::CePct), plot::pseColour);
    QCOMPARE(marks.size(), std::size_t(8));  // and the legend's, last
    const double step = marks[1].x() - marks[0].x();
    QVERIFY(step > 50);
    QVERIFY2(std::abs(marks[2].x() - marks[1].x() - step) <= 1, qPrintable(near(marks[2].x() - marks[1].x(), step)));
    QVERIFY2(std::abs(marks[3].x() - marks[2].x() - step) <= 1, qPrintable(near(marks[3].x() - marks[2].x(), step)));
    const double third = (marks[5].x() - marks[4].x()) / (marks[6].x() - marks[4].x());
    QVERIFY2(std::abs(third - 1.0 / 3) < 0.01, qPrintable(QString::number(third)));
    // A tick's value under each angle, and the axis named with its unit.
    const QString texts = svgText(plot::summaryPlotBytes(summary, plot::PlotFormat::Svg));
    QVERIFY(texts.contains(QStringLiteral("矢羽の角度 (°)")));
    QVERIFY2(texts.contains(QStringLiteral("15304560")) && texts.contains(QStringLiteral("153060")), qPrintable(texts));
  }

  // Two conditions at one fin angle: the angle cannot place them, so they
  // stay categories named by their labels, and no axis of angles is drawn.
  void oneAngleTwiceStaysCategories() {
    study::testing::Rows rows;
    rows.condition("short", 0, 30, 100).set(100).condition("long", 0, 30, 300).set(300);
    const QString texts =
        svgText(plot::summaryPlotBytes(study::summarise(rows.rows), plot::PlotFormat::Svg, {.y = study::Measure::LengthPx}));
    QVERIFY2(texts.contains(QStringLiteral("shortlong")), qPrintable(texts));
    QVERIFY(!texts.contains(QStringLiteral("矢羽の角度")));
  }

  // The error is drawn about a line across the panel at 0; the length,
  // about each condition's own shaft line, which ends within the condition.
  // So only the error has a line midway between two conditions, and, as A
  // of threeConditions has no error, A's square sits on it.
  void zeroLineForTheErrorOnly() {
    const auto rows = threeConditions();
    const study::Summary summary = study::summarise(rows);
    for (const study::Measure y : {study::Measure::LengthPx, study::Measure::CePx, study::Measure::CePct}) {
      const QImage png = pngOf(summary, y);
      const auto marks = blobsOf(png, plot::pseColour);
      const int between = int(std::lround((marks[0].x() + marks[1].x()) / 2));
      const double line = rowOf(png, plot::shaftLineColour, between, between);
      const QString name = QString::fromUtf8(study::measureName(y).data());
      if (y == study::Measure::LengthPx) {
        QVERIFY2(line < 0, qPrintable(name));
        continue;
      }
      QVERIFY2(std::abs(marks[0].y() - line) <= 1.5, qPrintable(name + ": " + near(marks[0].y(), line)));
    }
  }

  // X, shaft 200: 178 and 182, errors -22 and -18 px = -11 and -9 %:
  // CE -20 px = -10 %, se 2 px = 1 %. Y, shaft 100: 118 and 122, errors 18
  // and 22 px = %: CE 20 px = 20 %, se 2 px = 2 %. t(0.975; 1) = 12.706205.
  // Measured from the zero line in units of Y's value: in px X is as far
  // below as Y above, in % half as far; the bars' ends likewise.
  void errorsWhereTheirValuesPutThem() {
    study::testing::Rows rows;
    rows.condition("X", 0, 15, 200).set(178).set(182).condition("Y", 0, 30, 100).set(118).set(122);
    const study::Summary summary = study::summarise(rows.rows);
    const double t = 12.706205;
    struct Case {
      study::Measure y;
      double yValue, x, xLow, xHigh, yLow, yHigh;  // in units of Y's value (20 px, 20 %)
    };
    const Case cases[] = {
        {study::Measure::CePx, 20, -1, (-20 - 2 * t) / 20, (-20 + 2 * t) / 20, (20 - 2 * t) / 20, (20 + 2 * t) / 20},
        {study::Measure::CePct, 20, -0.5, (-10 - t) / 20, (-10 + t) / 20, (20 - 2 * t) / 20, (20 + 2 * t) / 20},
    };
    for (const Case& c : cases) {
      const QImage png = pngOf(summary, c.y);
      const QString name = QString::fromUtf8(study::measureName(c.y).data());
      const auto marks = blobsOf(png, plot::pseColour);
      QVERIFY2(marks.size() == 3, qPrintable(name));
      const int between = int(std::lround((marks[0].x() + marks[1].x()) / 2));
      const double zero = rowOf(png, plot::shaftLineColour, between, between);
      QVERIFY2(zero > 0, qPrintable(name));
      const double unit = zero - marks[1].y();  // pixels up per Y's value
      QVERIFY2(unit > 50, qPrintable(name));
      const auto at = [&](double units) { return zero - units * unit; };
      QVERIFY2(std::abs(marks[0].y() - at(c.x)) <= 1.5, qPrintable(name + ": " + near(marks[0].y(), at(c.x))));
      const auto [xTop, xBottom] = barEnds(png, marks[0]);
      const auto [yTop, yBottom] = barEnds(png, marks[1]);
      const std::pair<double, double> ends[] = {
          {xTop, at(c.xHigh)}, {xBottom, at(c.xLow)}, {yTop, at(c.yHigh)}, {yBottom, at(c.yLow)}};
      for (const auto& [actual, expected] : ends)
        QVERIFY2(std::abs(actual - expected) <= 3, qPrintable(name + ": bar end " + near(actual, expected)));
    }
  }

  // The legend names the interval, the mark and the line of no error; the
  // axis says what is drawn and its unit.
  void textsSayWhatIsDrawn() {
    const auto rows = threeConditions();
    const study::Summary summary = study::summarise(rows);
    struct Case {
      study::Measure y;
      QString axis, mark, line;
    };
    const Case cases[] = {
        {study::Measure::LengthPx, QStringLiteral("比較刺激の長さ（px）"), QStringLiteral("PSE"), QStringLiteral("主線の長さ")},
        {study::Measure::CePx, QStringLiteral("恒常誤差 CE（px）"), QStringLiteral("CE"), QStringLiteral("誤差 0")},
        {study::Measure::CePct, QStringLiteral("恒常誤差 CE（主線の長さに対する %）"), QStringLiteral("CE"),
         QStringLiteral("誤差 0")},
    };
    for (const Case& c : cases) {
      const QString texts = svgText(plot::summaryPlotBytes(summary, plot::PlotFormat::Svg, {.y = c.y}));
      for (const QString& part : {c.axis, c.mark, c.line, QStringLiteral("95 % CI (t)")})
        QVERIFY2(texts.contains(part), qPrintable(part + " in " + texts));
    }
    // The plot's default is the error in %.
    QCOMPARE(plot::summaryPlotBytes(summary, plot::PlotFormat::Svg),
             plot::summaryPlotBytes(summary, plot::PlotFormat::Svg, {.y = study::Measure::CePct}));
  }

  // In Japanese, each figure kind is named by the window's caption of it.
  void kindsNamedAsInTheWindow() {
    const auto captions = study::info(study::Parameter::Kind).itemCaptions;
    for (std::size_t kind = 0; kind < captions.size(); ++kind) {
      study::testing::Rows rows;
      rows.condition("A", std::int32_t(kind)).set(200);
      const QString caption = QString::fromUtf8(captions[kind].data(), qsizetype(captions[kind].size()));
      const QString texts = svgText(plot::summaryPlotBytes(study::summarise(rows.rows), plot::PlotFormat::Svg));
      QVERIFY2(texts.contains(caption), qPrintable(caption + " in " + texts));
    }
  }

  // In English every text is English: no Japanese is left in the picture.
  void englishTexts() {
    QVERIFY(useLanguage("en"));
    auto rows = threeConditions();
    rows.front().rtMs = 100;  // a flagged setting, for the legend's note
    const study::Summary summary = study::summarise(rows);
    QString texts;
    for (const study::Measure y : {study::Measure::LengthPx, study::Measure::CePx, study::Measure::CePct})
      texts += svgText(plot::summaryPlotBytes(summary, plot::PlotFormat::Svg, {.y = y}));
    texts += svgText(plot::summaryPlotBytes(study::summarise(std::span<const study::DataRow>()), plot::PlotFormat::Svg));
    QVERIFY(useLanguage("ja"));
    for (const QString& part : {QStringLiteral("Observer P"), QStringLiteral("Comparison length (px)"),
                                QStringLiteral("Constant error CE (% of the shaft length)"),
                                QStringLiteral("Inward only"), QStringLiteral("Fin angle (°)"),
                                QStringLiteral("95 % CI (t)"), QStringLiteral("answered in under 300 ms"),
                                QStringLiteral("No settings")})
      QVERIFY2(texts.contains(part), qPrintable(part + " in " + texts));
    static const QRegularExpression japanese(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    QVERIFY2(!texts.contains(japanese), qPrintable(texts));
  }

  void emptySummarySaysSo() {
    const study::Summary empty = study::summarise(std::span<const study::DataRow>());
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

  // The comparison of the methods below the summary: a dot per pair at the
  // mean of its two PSEs and its difference, the condition's mean difference
  // as a solid line and its limits of agreement as dashed lines, in the
  // condition's darker colour, at the heights the dots' scale gives them.
  void blandAltmanPanelBelowTheSummary() {
    study::testing::Rows rows;
    rows.set(190).set(210);
    const study::Summary summary = study::summarise(rows.rows);
    study::MethodComparison comparison;
    // Means of the two PSEs 100, 110 and 120; differences 2, 4 and 9.
    for (const auto& [adjustment, difference] : {std::pair{99.0, 2.0}, {108.0, 4.0}, {115.5, 9.0}})
      comparison.pairs.push_back({"P", "A", adjustment, adjustment + difference, difference, std::nullopt});
    comparison.conditions.push_back({"A", 3, 5, std::nullopt, 3.6, study::Interval{-2, 12}});
    const QImage alone = QImage::fromData(plot::summaryPlotBytes(summary, plot::PlotFormat::Png), "PNG");
    const QImage png =
        QImage::fromData(plot::summaryPlotBytes(summary, plot::PlotFormat::Png, {}, comparison), "PNG")
            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(png.height(), alone.height() + int(plot::agreementPanelHeight) * plot::pngScale);
    std::vector<Blob> dots;
    for (const Blob& b : blobsOf(png, plot::agreementColours[0]))
      if (b.top > alone.height() && b.count > 20) dots.push_back(b);
    QCOMPARE(dots.size(), std::size_t(4));  // and the legend's, last
    const double step = dots[1].x() - dots[0].x();
    QVERIFY(step > 50);
    QVERIFY(std::abs(dots[2].x() - dots[1].x() - step) <= 1.5);
    const double perPx = (dots[0].y() - dots[1].y()) / 2;  // rows per px of difference
    QVERIFY(perPx > 5);
    QVERIFY2(std::abs(dots[1].y() - dots[2].y() - 5 * perPx) <= 1.5, qPrintable(QString::number(perPx)));
    const auto rowOf = [&](double difference) { return dots[1].y() - (difference - 4) * perPx; };
    // The rows of the line colour between the first and last dot.
    const QRgb line = QColor::fromRgb(plot::agreementColours[0]).darker(130).rgb();
    std::map<int, int> count;
    for (int x = int(dots[0].x()); x <= int(dots[2].x()); ++x)
      for (int y = alone.height(); y < png.height(); ++y)
        if (png.pixel(x, y) == line) ++count[y];
    const auto along = [&](double difference) {  // the most pixels of the colour in a row within 2 of the height
      int n = 0;
      for (int y = int(rowOf(difference)) - 2; y <= int(rowOf(difference)) + 2; ++y) n = std::max(n, count[y]);
      return n;
    };
    const int width = int(dots[2].x() - dots[0].x());
    QVERIFY2(along(5) > width * 9 / 10, qPrintable(QString::number(along(5))));         // solid
    for (const double limit : {-2.0, 12.0})
      QVERIFY2(along(limit) > width / 3 && along(limit) < width * 9 / 10, qPrintable(QString::number(along(limit))));  // dashed
    QCOMPARE(along(0.5), 0);
  }
};

QTEST_MAIN(PlotTest)
#include "plot_test.moc"
