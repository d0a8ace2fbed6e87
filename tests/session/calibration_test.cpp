// Calibration: the rectangle on the screen, the value stored per screen and
// the warning when it is far from what the screen reports; a session then
// takes the stored value unless its design gives one.
#include <QRegularExpression>
#include <QScreen>

#include "calibration.h"
#include "calibration_window.h"
#include "data_file.h"
#include "screen.h"
#include "session_fixture.h"
#include "session_record.h"

using namespace session_test;
using yabane::session::CalibrationWindow;
namespace study = yabane::study;

class CalibrationTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;

  static QScreen& screen(int index) { return *QGuiApplication::screens()[index]; }

  // Calibrates screen 0 with the keys, stores, and closes; the text shown
  // once stored, in the language of --language.
  static QString calibrate(const std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>& keys, int expectedWidth,
                           const std::string& language = "ja", QString* adjusting = nullptr) {
    yabane::session::Options options;
    options.calibrate = true;
    options.language = language;
    auto prepared = yabane::session::prepareCalibration(options);
    CalibrationWindow& window = *std::get<std::unique_ptr<CalibrationWindow>>(prepared);
    if (adjusting) *adjusting = window.text();
    yabane::session::showFullScreen(window, screen(0));
    if (!QTest::qWaitForWindowExposed(&window)) return QStringLiteral("not shown");
    for (const auto& [key, modifiers] : keys) press(&window, key, modifiers);
    if (window.cardWidth() != expectedWidth) return QStringLiteral("width %1").arg(window.cardWidth());
    // The rectangle on the screen, at 1:1: its black border from column to column.
    const QImage shown = window.grab().toImage();
    const int row = shown.height() / 2;
    int first = -1, last = -1;
    for (int x = 0; x < shown.width(); ++x) {
      if (shown.pixel(x, row) != qRgb(0, 0, 0)) continue;
      if (first < 0) first = x;
      last = x;
    }
    if (last - first + 1 != expectedWidth) return QStringLiteral("shown %1 wide").arg(last - first + 1);
    press(&window, Qt::Key_Return);
    const QString text = window.text();
    press(&window, Qt::Key_Space);
    if (window.isVisible()) return QStringLiteral("still open");
    return text;
  }

 private slots:
  void initTestCase() { useOwnSettings(settings_); }

  void storesPerScreenAndWarnsAboveFivePercent() {
    // The offscreen screen reports 100 dots per inch: 3.937 px/mm.
    const double reported = *yabane::session::reportedPxPerMm(screen(0));
    QVERIFY(std::abs(reported - 100 / 25.4) < 1e-9);
    QVERIFY(!yabane::session::storedPxPerMm(screen(0)));

    // The rectangle starts at the reported size: 337 pixels for 85.60 mm.
    const QString close = calibrate({}, 337);
    QCOMPARE(*yabane::session::storedPxPerMm(screen(0)), 337 / 85.60);
    QVERIFY2(close.contains(QStringLiteral("1 mm = 3.9369 ピクセル")), qPrintable(close));
    QVERIFY(close.contains(QStringLiteral("0.0 % 違います")));
    QVERIFY(!close.contains(QStringLiteral("警告")));

    // Then at the stored size; 3.0 % apart is no warning, 11.6 % is one.
    const QString near = calibrate({{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Up, Qt::NoModifier},
                                    {Qt::Key_Left, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier},
                                    {Qt::Key_Backspace, Qt::NoModifier}},
                                   347);
    QVERIFY2(near.contains(QStringLiteral("3.0 % 違います")), qPrintable(near));
    QVERIFY(!near.contains(QStringLiteral("警告")));
    QCOMPARE(*yabane::session::storedPxPerMm(screen(0)), 347 / 85.60);
    const QString far = calibrate({{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier},
                                   {Qt::Key_Up, Qt::ShiftModifier}, {Qt::Key_Down, Qt::NoModifier}},
                                  376);
    QVERIFY2(far.contains(QStringLiteral("11.6 % 違います")), qPrintable(far));
    QVERIFY(far.contains(QStringLiteral("警告")));
    QCOMPARE(*yabane::session::storedPxPerMm(screen(0)), 376 / 85.60);
    // Another screen has a value of its own.
    QVERIFY(!yabane::session::storedPxPerMm(screen(1)));

    // Escape leaves the stored value as it was.
    CalibrationWindow window(screen(0));
    press(&window, Qt::Key_Right);
    press(&window, Qt::Key_Escape);
    QCOMPARE(*yabane::session::storedPxPerMm(screen(0)), 376 / 85.60);
  }

  // --language en: the same screens in English, the warning too; Japanese
  // is the default.
  void textsInTheChosenLanguage() {
    yabane::session::storePxPerMm(screen(0), 337 / 85.60);  // the rectangle starts 337 pixels wide
    QString adjusting;
    const QString far = calibrate({{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier},
                                   {Qt::Key_Right, Qt::ShiftModifier}},
                                  367, "en", &adjusting);
    QVERIFY2(adjusting.startsWith(QStringLiteral("Hold a card of the ID-1 size")), qPrintable(adjusting));
    QVERIFY2(adjusting.contains(QStringLiteral("Esc: leave without storing")), qPrintable(adjusting));
    QVERIFY2(far.startsWith(QStringLiteral("Stored: 1 mm = 4.2874 pixels (")), qPrintable(far));
    QVERIFY(far.contains(QStringLiteral("\nBy the size the screen reports, 1 mm = 3.9370 pixels: 8.9 % apart.")));
    QVERIFY(far.contains(QStringLiteral("\nWarning: more than 5 % apart.")));
    QVERIFY(far.endsWith(QStringLiteral("\n\nPress Space, Enter or Esc to close.")));
    QVERIFY(!far.contains(QRegularExpression(QStringLiteral("[\\x{3000}-\\x{9fff}]"))));
    const QString japanese = calibrate({}, 367, "ja", &adjusting);
    QVERIFY2(adjusting.startsWith(QStringLiteral("ID-1 サイズのカード（キャッシュカードなど、85.60 × 53.98 mm）を画面に当て、")),
             qPrintable(adjusting));
    QVERIFY2(japanese.startsWith(QStringLiteral("保存しました：1 mm = 4.2874 ピクセル（")), qPrintable(japanese));
    QVERIFY(japanese.contains(QStringLiteral("\n警告：5 % を超える違いです。")));
  }

  // A session takes px_per_mm from its design, else from the calibration of
  // its screen, and says which in its record and rows.
  void sessionTakesTheStoredValue() {
    yabane::session::storePxPerMm(screen(0), 4);
    for (const bool inDesign : {false, true}) {
      Study study;
      study.setDesign(inDesign ? R"("seed": 7, "min_view_ms": 0, "px_per_mm": 5, "viewing_distance_mm": 570)"
                               : R"("seed": 7, "min_view_ms": 0)");
      const TestClock clock;
      auto prepared = yabane::session::prepareSession(study.options(), clock.clock());
      auto& window = *std::get<std::unique_ptr<yabane::session::ObserverWindow>>(prepared);
      yabane::session::showFullScreen(window, screen(0));
      QVERIFY(QTest::qWaitForWindowExposed(&window));
      press(&window, Qt::Key_Space);
      press(&window, Qt::Key_Space);
      const auto record = study::readRecord(readText(study.sessionFile("_session.json")), "record");
      QCOMPARE(record.pxPerMm, std::optional<double>(inDesign ? 5 : 4));
      QVERIFY(record.pxPerMmSource == (inDesign ? study::PxPerMmSource::Design : study::PxPerMmSource::Calibration));
      const auto row = study::readDataFile(readText(study.dataFile()), "data").at(0);
      QCOMPARE(row.pxPerMm, record.pxPerMm);
      QCOMPARE(*row.finalLengthMm, row.finalLength / *record.pxPerMm);
      QCOMPARE(row.errorDeg.has_value(), inDesign);
    }
  }
};

QTEST_MAIN(CalibrationTest)
#include "calibration_test.moc"
