// The plot of psychometric fits, read back from the PNG's pixels: each dot
// at its level and proportion with its area in proportion to its trials,
// the fitted curve at ψ, the shaft's dashed line at the shaft's length.
#include <QTest>
#include <cmath>

#include "blobs.h"
#include "fit_plot.h"
#include "fit_table.h"
#include "plot_file.h"
#include "track_plot.h"
#include "translation.h"

using namespace yabane;

namespace {

QImage pngOf(const study::FitTable& table) {
  return QImage::fromData(plot::fitPlotBytes(table, plot::PlotFormat::Png), "PNG").convertToFormat(QImage::Format_RGB32);
}

// The mean row of the pixels of this colour in column x; -1 for none.
double rowIn(const QImage& image, QRgb colour, int x) {
  double sum = 0;
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(x, y) == colour) sum += y, ++count;
  return count == 0 ? -1 : sum / count;
}

// The first row of this colour in column x, from the top; -1 for none.
int topRowIn(const QImage& image, QRgb colour, int x) {
  for (int y = 0; y < image.height(); ++y)
    if (image.pixel(x, y) == colour) return y;
  return -1;
}

// The columns left of `right` with at least `least` pixels of this colour.
std::vector<int> columnsWith(const QImage& image, QRgb colour, int right, int least) {
  std::vector<int> found;
  for (int x = 0; x < right; ++x) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) count += image.pixel(x, y) == colour;
    if (count >= least) found.push_back(x);
  }
  return found;
}

// One observer's counts at five levels 10 apart: proportions 0.1, 0.2,
// 0.5, 0.8 and 0.9 of 40, 10, 40, 10 and 40 trials.
study::FitTable fiveLevels() {
  study::FitInput input;
  const int n[] = {40, 10, 40, 10, 40}, k[] = {4, 2, 20, 8, 36};
  for (int i = 0; i < 5; ++i)
    input.add(study::CountsRow{"P", "A", {10.0 + 10 * i, n[i], k[i]}, std::size_t(i + 2)});
  return study::fitTable(input, {.resamples = 0});
}

}  // namespace

class FitPlotTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(useLanguage("en")); }

  void dotsAndCurveWhereTheirValuesPutThem() {
    const study::FitTable table = fiveLevels();
    const QImage png = pngOf(table);
    QCOMPARE(png.size(), plot::fitPlotSize(table) * plot::pngScale);
    // The five dots left to right, then the legend's.
    const auto dots = blobsOf(png, plot::fitSeriesColours[0]);
    QCOMPARE(dots.size(), std::size_t(6));
    // Levels 10 apart stand equally far apart.
    const double step = dots[1].x() - dots[0].x();
    QVERIFY(step > 20);
    for (int i = 1; i < 5; ++i) QVERIFY2(std::abs(dots[i].x() - dots[i - 1].x() - step) <= 1.5, qPrintable(QString::number(i)));
    // Heights in proportion: 0.1 and 0.9 as far from 0.5, 0.2 a quarter of
    // the way from 0.1 to 0.5.
    const double y1 = dots[0].y(), y2 = dots[1].y(), y5 = dots[2].y(), y8 = dots[3].y(), y9 = dots[4].y();
    QVERIFY(y1 > y5 && y5 > y9);  // higher proportions higher up
    QVERIFY(std::abs((y1 - y5) - (y5 - y9)) <= 1.5);
    QVERIFY(std::abs((y1 - y2) * 4 - (y1 - y5)) <= 3);
    QVERIFY(std::abs((y2 - y8) - (y1 - y9) * 0.6 / 0.8) <= 2);
    // Areas in proportion to the trials: 40 against 10.
    for (const int small : {1, 3}) {
      const double ratio = double(dots[small + 1].count) / dots[small].count;
      QVERIFY2(ratio > 3.3 && ratio < 4.7, qPrintable(QString::number(ratio)));
    }
    // The top grid line, proportion 1, where the dots' scale puts it.
    const double perUnit = (y1 - y9) / 0.8, top = y1 - 0.9 * perUnit;
    const int middle = int(dots[2].x());
    QVERIFY2(std::abs(topRowIn(png, 0xFFE1E1E1, middle + 40) - top) <= 2,
             qPrintable(QString("%1 %2").arg(topRowIn(png, 0xFFE1E1E1, middle + 40)).arg(top)));
    // The curve at levels 15, 25 and 35, between the dots: ψ there.
    const study::PsychometricFit& fit = *table.rows.front().fit;
    const QRgb curve = QColor::fromRgb(plot::fitSeriesColours[0]).darker(plot::fitCurveDarker).rgb();
    for (const double level : {15.0, 25.0, 35.0}) {
      const int x = int(std::lround(dots[0].x() + (level - 10) / 10 * step));
      const double expected = y1 - (study::psychometricValue(fit.sigmoid, fit.parameters, level) - 0.1) * perUnit;
      QVERIFY2(std::abs(rowIn(png, curve, x) - expected) <= 2,
               qPrintable(QString("%1: %2 %3").arg(level).arg(rowIn(png, curve, x)).arg(expected)));
    }
    // A counts table has no shaft: no dashed line.
    QVERIFY(columnsWith(png, plot::shaftLineColour, png.width(), 1).empty());
  }

  // Trials of a condition with a 200 px shaft at comparison lengths 180 to
  // 220: the dashed line at 200, the middle dot's column.
  void shaftLineAtTheShaftsLength() {
    study::Parameters parameters;
    parameters[study::Parameter::ShaftLength] = 200;
    study::FitInput input;
    const int longer[] = {1, 3, 6, 8, 10};
    for (int i = 0; i < 5; ++i)
      for (int t = 0; t < 10; ++t)
        input.addTrial("P", "A", parameters, 180 + 10 * i, t < longer[i], {}, {}, study::Message("trial"));
    const QImage png = pngOf(study::fitTable(input, {.resamples = 0}));
    const auto dots = blobsOf(png, plot::fitSeriesColours[0]);
    QCOMPARE(dots.size(), std::size_t(6));
    const auto columns = columnsWith(png, plot::shaftLineColour, int(dots[5].left), 20);
    QVERIFY(!columns.empty());
    QVERIFY2(std::abs(columns.front() - dots[2].x()) <= 3 && std::abs(columns.back() - dots[2].x()) <= 3,
             qPrintable(QString("%1 %2 %3").arg(columns.front()).arg(columns.back()).arg(dots[2].x())));
  }

  // By observer, a panel per observer, each with its conditions as series.
  void panelsByConditionOrByObserver() {
    study::FitInput input;
    for (const char* observer : {"P", "Q", "R"})
      for (const char* condition : {"A", "B"})
        for (int i = 0; i < 3; ++i) input.add(study::CountsRow{observer, condition, {double(i), 10, 2 + 3 * i}, 2});
    const study::FitTable byCondition = study::fitTable(input, {.resamples = 0});
    const study::FitTable byObserver = study::fitTable(input, {.resamples = 0, .order = study::SummaryOrder::ByObserver});
    QCOMPARE(plot::fitPlotSize(byObserver).height(), plot::fitPlotSize(byCondition).height() * 3 / 2);
    // By observer, two series a panel: no dot of the third colour.
    QVERIFY(!blobsOf(pngOf(byCondition), plot::fitSeriesColours[2]).empty());
    QVERIFY(blobsOf(pngOf(byObserver), plot::fitSeriesColours[2]).empty());
  }

  // A staircase's track beside the fit of its condition (shaft 200 px): its
  // trials equally far apart along the trial axis, at their levels; filled
  // for "longer", white inside for "shorter"; a black ring round each
  // reversal and none elsewhere; the shaft's dashed line at 200.
  void tracksOfAnAdaptiveProcedure() {
    study::Parameters parameters;
    parameters[study::Parameter::ShaftLength] = 200;
    study::FitInput input;
    const int longer[] = {1, 3, 6, 8, 10};
    for (int i = 0; i < 5; ++i)
      for (int t = 0; t < 10; ++t)
        input.addTrial("P", "A", parameters, 180 + 10 * i, t < longer[i], {}, {}, study::Message("trial"));
    const study::FitTable table = study::fitTable(input, {.resamples = 0});
    // Trials 1 to 5 at 240, 220, 200 (shorter, a reversal), 220 (a reversal), 200 (shorter).
    study::ChoiceTrack track{"P", "A", study::Procedure::Staircase, 1,
                             {{1, 240, true, false}, {2, 220, true, false}, {3, 200, false, true},
                              {4, 220, true, true}, {5, 200, false, false}}};
    const std::vector<study::ChoiceTrack> tracks = {track};
    QCOMPARE(plot::fitPlotSize(table, tracks).width(), plot::fitPlotSize(table).width() * 2);
    QCOMPARE(plot::fitPlotSize(table, tracks).height(), plot::fitPlotSize(table).height());
    // Another observer's track draws no panel beside P's.
    track.observer = "Q";
    QCOMPARE(plot::fitPlotSize(table, {track}), plot::fitPlotSize(table));

    const QImage png = QImage::fromData(plot::fitPlotBytes(table, plot::PlotFormat::Png, tracks), "PNG")
                           .convertToFormat(QImage::Format_RGB32);
    const int half = png.width() / 2;
    std::vector<Blob> filled;
    for (const Blob& b : blobsOf(png, plot::fitSeriesColours[0]))
      if (b.left > half) filled.push_back(b);
    QCOMPARE(filled.size(), std::size_t(3));  // trials 1, 2 and 4
    const double step = filled[1].x() - filled[0].x(), rise = filled[1].y() - filled[0].y();
    QVERIFY(step > 20 && rise > 20);
    QVERIFY(std::abs(filled[2].x() - filled[1].x() - 2 * step) <= 1.5);
    QVERIFY(std::abs(filled[2].y() - filled[1].y()) <= 1.5);
    // Each trial's centre by the scale of the first two.
    const auto centre = [&](int trial, double level) {
      return QPointF(filled[0].x() + (trial - 1) * step, filled[0].y() + (240 - level) / 20 * rise);
    };
    const QRgb line = QColor::fromRgb(plot::fitSeriesColours[0]).darker(plot::fitCurveDarker).rgb();
    for (const int trial : {3, 5}) {
      const QPoint at = centre(trial, 200).toPoint();
      QCOMPARE(png.pixel(at), QColor(Qt::white).rgb());
      int outline = 0;
      for (int dx = -10; dx <= 10; ++dx) outline += png.pixel(at + QPoint(dx, 0)) == line;
      QVERIFY2(outline >= 2, qPrintable(QString::number(trial)));
    }
    // Black pixels on a circle of the ring's radius about each trial.
    const double ring = plot::trackRingRadius * plot::pngScale;
    const auto blackAround = [&](QPointF at) {
      int black = 0;
      for (int a = 0; a < 72; ++a) {
        const QPoint p = (at + QPointF(ring * std::cos(a * M_PI / 36), ring * std::sin(a * M_PI / 36))).toPoint();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) black += qGray(png.pixel(p + QPoint(dx, dy))) < 60;
      }
      return black;
    };
    QVERIFY2(blackAround(centre(3, 200)) > 100, qPrintable(QString::number(blackAround(centre(3, 200)))));
    QVERIFY(blackAround(centre(4, 220)) > 100);
    for (const auto& [trial, level] : {std::pair{1, 240.0}, {2, 220.0}, {5, 200.0}})
      QVERIFY2(blackAround(centre(trial, level)) == 0, qPrintable(QString::number(trial)));
    // The shaft's line across the tracks, at 200.
    double rows = 0;
    int count = 0;
    for (int x = int(filled[0].x()); x < int(centre(5, 200).x()); ++x)
      for (int y = 0; y < png.height(); ++y)
        if (png.pixel(x, y) == plot::shaftLineColour) rows += y, ++count;
    QVERIFY(count > 20);
    QVERIFY2(std::abs(rows / count - centre(3, 200).y()) <= 2, qPrintable(QString::number(rows / count)));
  }
};

QTEST_MAIN(FitPlotTest)
#include "fit_plot_test.moc"
