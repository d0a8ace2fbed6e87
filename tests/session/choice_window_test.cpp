// The forced-choice observer window driven by keys as an observer drives it:
// each answer a row of the data file, the images on their planned sides,
// answers too early or held ignored, the pause, the blank after exposure_ms,
// and a stopped session resumed at the level an uninterrupted one shows.
#include <QBackingStore>
#include <QLabel>
#include <algorithm>
#include <map>

#include "bmp.h"
#include "choice_file.h"
#include "choice_plan.h"
#include "image_control.h"
#include "rendering.h"
#include "session_fixture.h"
#include "session_record.h"
#include "sha256.h"
#include "steps_file.h"
#include "texts.h"

using namespace session_test;
using yabane::session::ChoiceWindow;
using Screen = ChoiceWindow::Screen;
namespace study = yabane::study;

// checkTrialOnScreen, the test ending at its first failure.
#define EXPECT_TRIAL_ON_SCREEN(trial)            \
  do {                                           \
    checkTrialOnScreen(trial);                   \
    if (QTest::currentTestFailed()) return;      \
  } while (false)

namespace {

std::string hashOf(const yabane::Image& image) { return study::sha256Hex(yabane::encodeBmp(*image.raster())); }

constexpr QRgb background = qRgb(255, 255, 255);

// What the window puts on the screen: its backing store, in device pixels.
QImage onScreen(const QWidget& window) {
  const auto* store = dynamic_cast<const QImage*>(window.backingStore()->paintDevice());
  return store ? store->convertToFormat(QImage::Format_RGB32) : QImage();
}

// Where the first pixel on `screen` differs from `drawn` put at `at`, if any.
std::optional<QPoint> differsFrom(const QImage& screen, QPoint at, const yabane::Image& drawn) {
  const yabane::Canvas& raster = *drawn.raster();
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) {
      const std::uint32_t p = raster.pixel(x, y);
      if (!QRect(QPoint(), screen.size()).contains(at + QPoint(x, y)) ||
          screen.pixel(at.x() + x, at.y() + y) != qRgb(int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)))
        return QPoint(x, y);
    }
  return std::nullopt;
}

// The box round every pixel that is not the background in one half of the
// screen, left or right of its middle, between the rows of the images.
QRect inkIn(const QImage& screen, bool left, int top, int bottom) {
  QRect box;
  const int middle = screen.width() / 2;
  for (int y = top; y < bottom; ++y)
    for (int x = left ? 0 : middle; x < (left ? middle : screen.width()); ++x)
      if (screen.pixel(x, y) != background) box |= QRect(x, y, 1, 1);
  return box;
}

// Whether nothing but the background is on the screen between these rows.
bool blankBetween(const QImage& screen, int top, int bottom) {
  return inkIn(screen, true, top, bottom).isNull() && inkIn(screen, false, top, bottom).isNull();
}

Qt::Key keyOf(study::Side side) { return side == study::Side::Left ? Qt::Key_Left : Qt::Key_Right; }

}  // namespace

class ChoiceWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;
  std::unique_ptr<Study> study_;
  std::unique_ptr<Messages> messages_;
  TestClock clock_;
  std::unique_ptr<ChoiceWindow> window_;

  // The conditions "a" (shaft 150, inward) and "b" (shaft 120, outward),
  // two reps each, in a forced-choice design with these keys.
  void setDesign(const std::string& keys) { study_->setDesign(R"("seed": 7, )" + keys); }

  // The session the options name, shown full screen on screen 0.
  bool start(const yabane::session::Options& options) {
    auto prepared = yabane::session::prepareSession<ChoiceWindow>(options, clock_.clock());
    if (!std::holds_alternative<std::unique_ptr<ChoiceWindow>>(prepared)) return false;
    window_ = std::move(std::get<std::unique_ptr<ChoiceWindow>>(prepared));
    yabane::session::showFullScreen(*window_, *QGuiApplication::screens()[0]);
    return QTest::qWaitForWindowExposed(window_.get());
  }
  bool start() { return start(study_->options()); }

  std::vector<study::ChoiceRow> rows(const QString& dataFile) const {
    return study::readChoiceTable(readText(dataFile), "data").rows;
  }
  std::vector<study::ChoiceRow> rows() const { return rows(study_->dataFile()); }
  std::vector<study::ChoiceTrial> plan() const {
    return study::readChoicePlan(readText(study_->sessionFile("_plan.csv")), "plan");
  }
  study::SessionRecord record() const {
    return study::readRecord(readText(study_->sessionFile("_session.json")), "record");
  }

  // A place in the window in device pixels, as the screen shows it.
  QPoint devicePoint(QPoint p) const { return p * window_->devicePixelRatioF(); }
  // The rows of the images on the screen, in device pixels.
  int imagesTop() const { return devicePoint(window_->testImage().geometry().topLeft()).y(); }
  int imagesBottom() const { return imagesTop() + 400; }

  // The trial on screen is `t`: the test figure and the comparison at the
  // trial's level, each pixel for pixel where the window put it, the
  // comparison on the planned side, its rectangle all that is drawn on
  // that half of the screen, the question below.
  void checkTrialOnScreen(const study::ChoiceTrial& t) {
    QCOMPARE(window_->showing(), Screen::Trial);
    const QImage screen = onScreen(*window_);
    const std::int32_t length = t.parameters[study::Parameter::ShaftLength] + *t.offsetPx;
    const QRect test = window_->testImage().geometry(), comparison = window_->comparisonImage().geometry();
    const bool comparisonLeft = t.comparisonSide == study::Side::Left;
    QCOMPARE(comparison.center().x() < window_->width() / 2, comparisonLeft);
    QCOMPARE(test.center().x() < window_->width() / 2, !comparisonLeft);
    QCOMPARE(test.top(), comparison.top());
    const auto testDiffers = differsFrom(screen, devicePoint(test.topLeft()), study::drawTestImage(t.parameters));
    QVERIFY2(!testDiffers, qPrintable(QStringLiteral("trial %1: test pixel %2,%3").arg(t.trial).arg(testDiffers->x()).arg(testDiffers->y())));
    const auto comparisonDiffers = differsFrom(
        screen, devicePoint(comparison.topLeft()), study::drawComparisonImage(t.parameters, length, t.comparisonHeight));
    QVERIFY2(!comparisonDiffers, qPrintable(QStringLiteral("trial %1: comparison pixel %2,%3")
                                                .arg(t.trial).arg(comparisonDiffers->x()).arg(comparisonDiffers->y())));
    // The rectangle alone on its half, the trial's size, centred in its image.
    const QRect ink = inkIn(screen, comparisonLeft, imagesTop(), imagesBottom());
    QCOMPARE(ink.size(), QSize(length, t.comparisonHeight));
    // (Centred to within a pixel: twice the middles, which may fall between pixels.)
    const int imageLeft = devicePoint(comparison.topLeft()).x();
    QVERIFY(std::abs((2 * ink.left() + ink.width()) - (2 * imageLeft + 400)) <= 2);
    QVERIFY(window_->prompt().isVisible());
    QVERIFY(devicePoint(window_->prompt().geometry().topLeft()).y() >= imagesBottom());
  }

 private slots:
  void initTestCase() { useOwnSettings(settings_); }

  void init() {
    study_ = std::make_unique<Study>();
    messages_ = std::make_unique<Messages>();
    *clock_.ms = 0;
  }

  void cleanup() {
    window_.reset();
    study_.reset();
    const QStringList texts = messages_->texts;
    messages_.reset();
    QCOMPARE(texts, QStringList());
  }

  // Eight trials of constant stimuli answered by the arrow keys: each
  // answer one row, as the plan and the key say, on disk before the next
  // trial, which appears at once; keys too early or held answer nothing;
  // the break and the end come as in an adjustment session.
  void answersAreRowsAsPlanned() {
    setDesign(R"("procedure": "constant", "levels_px": [-10, 10], "min_view_ms": 500, "break_every": 4)");
    QVERIFY(start());
    QCOMPARE(window_->showing(), Screen::Instructions);
    QCOMPARE(window_->text(), QStringLiteral("説明です。\n\nスペースキーで始めます。"));
    const std::vector<study::ChoiceTrial> trials = plan();
    QCOMPARE(trials, study::makeChoicePlan(study::loadDesign(study_->file("d.json")), 7));
    QCOMPARE(trials.size(), 8u);
    QCOMPARE(rows().size(), 0u);
    press(window_.get(), Qt::Key_Space);

    const study::Side responses[] = {study::Side::Left, study::Side::Right, study::Side::Right, study::Side::Left,
                                     study::Side::Left, study::Side::Left,  study::Side::Right, study::Side::Right};
    std::vector<std::string> keys;  // the steps file's, trial by trial
    for (std::size_t i = 0; i < trials.size(); ++i) {
      const study::ChoiceTrial& t = trials[i];
      EXPECT_TRIAL_ON_SCREEN(t);
      QCOMPARE(window_->prompt().text(), QStringLiteral("どちらが長く見えますか？　← 左 / 右 →"));
      QCOMPARE(window_->text(), QString());
      const std::int64_t shownAt = *clock_.ms;
      keys.push_back("start");
      if (i == 0) {
        // Not yet min_view_ms on screen; then a key held since before.
        clock_.advance(499);
        press(window_.get(), Qt::Key_Left);
        press(window_.get(), Qt::Key_Right);
        clock_.advance(1);
        pressRepeated(window_.get(), Qt::Key_Left);
        QCOMPARE(rows().size(), 0u);
        QCOMPARE(window_->run().trial().trial, t.trial);
      }
      clock_.advance(i == 0 ? 100 : 500 + 100 * std::int64_t(i));
      press(window_.get(), keyOf(responses[i]));
      keys.push_back(responses[i] == study::Side::Left ? "Left" : "Right");

      const auto all = rows();
      QCOMPARE(all.size(), i + 1);
      const study::ChoiceRow& row = all.back();
      const std::int32_t shaft = t.parameters[study::Parameter::ShaftLength];
      QCOMPARE(row.observer, std::string("obs"));
      QCOMPARE(row.session, std::string("obs_20261217T101500Z"));
      QCOMPARE(row.seed, 7u);
      QCOMPARE(row.trial, t.trial);
      QCOMPARE(row.condition, t.condition);
      QVERIFY(row.procedure == study::Procedure::Constant);
      QCOMPARE(row.staircase, 0);
      QCOMPARE(row.offsetPx, t.offsetPx);
      QCOMPARE(row.comparisonLength, shaft + *t.offsetPx);
      QCOMPARE(row.comparisonHeight, t.comparisonHeight);
      QVERIFY(row.comparisonSide == t.comparisonSide);
      QVERIFY(row.response == responses[i]);
      QCOMPARE(row.comparisonLonger, responses[i] == t.comparisonSide);
      QVERIFY(row.parameters == t.parameters);
      QCOMPARE(row.rtMs, *clock_.ms - shownAt);
      QCOMPARE(row.testSha256, hashOf(study::drawTestImage(t.parameters)));
      QCOMPARE(row.comparisonSha256,
               hashOf(study::drawComparisonImage(t.parameters, row.comparisonLength, row.comparisonHeight)));
      QCOMPARE(row.devicePixelRatio, window_->devicePixelRatioF());
      QCOMPARE(row.timeUtc, study::isoUtc(startTime + std::chrono::milliseconds(*clock_.ms)));
      if (i == 3) {
        QCOMPARE(window_->showing(), Screen::Break);
        QCOMPARE(window_->text(), QStringLiteral("休憩です。4 / 8 試行が終わりました。\n\nスペースキーで続けます。"));
        QVERIFY(!window_->prompt().isVisible());
        keys.push_back("break");
        press(window_.get(), Qt::Key_Space);
      }
    }
    std::vector<std::string> written;
    for (const study::StepRow& step : study::readSteps(readText(study_->sessionFile("_steps.csv")), "steps"))
      written.push_back(step.key);
    QCOMPARE(written, keys);
    QCOMPARE(window_->showing(), Screen::End);
    QCOMPARE(window_->text(), QStringLiteral("終了です。ご協力ありがとうございました。\n\n8 試行すべてを保存しました。\n"
                                             "スペースキー、Enter または Esc で閉じます。"));
    for (const QWidget* child : window_->findChildren<QWidget*>())
      QCOMPARE(child->isVisible(), child->inherits("QLabel") && child != &window_->prompt());
    QCOMPARE(record().events.back().event, std::string("completed"));
    QCOMPARE(record().events.back().trialsDone, 8);
    press(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->exitCode(), 0);
    QCOMPARE(verify(study_->dataFile()), QStringLiteral("8 rows verified\n"));
  }

  // The session's texts in the design's language: the instructions name
  // the keys (and, with exposure_ms, say the images go), the question
  // below a trial.
  void textsInTheDesignsLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("exposure");
    QTest::addColumn<QString>("instructions");
    QTest::addColumn<QString>("prompt");
    const QString ja = QStringLiteral("図形と長方形が左右に並んで出ます。図形の横線と長方形のどちらが長く見えますか。"
                                      "迷うときも、どちらかを選んでください。");
    const QString jaKeys = QStringLiteral("\n\n←：左のほうが長く見える\n→：右のほうが長く見える\nEsc：一時停止\n"
                                          "F1：この説明\n\nスペースキーで始めます。");
    const QString en = QStringLiteral("A figure and a rectangle appear side by side. Which looks longer: the horizontal "
                                      "line of the figure or the rectangle? Choose one even when you are unsure.");
    const QString enKeys = QStringLiteral("\n\n←: the left one looks longer\n→: the right one looks longer\n"
                                          "Esc: pause\nF1: these instructions\n\nPress Space to begin.");
    const QString jaPrompt = QStringLiteral("どちらが長く見えますか？　← 左 / 右 →");
    const QString enPrompt = QStringLiteral("Which looks longer?   ← left / right →");
    QTest::newRow("ja") << QStringLiteral("ja") << false << ja + jaKeys << jaPrompt;
    QTest::newRow("ja, exposure") << QStringLiteral("ja") << true
                                  << ja + QStringLiteral("しばらくすると両方とも消えます。消えた後も答えられます。") + jaKeys
                                  << jaPrompt;
    QTest::newRow("en") << QStringLiteral("en") << false << en + enKeys << enPrompt;
    QTest::newRow("en, exposure") << QStringLiteral("en") << true
                                  << en + QStringLiteral(" The two go after a moment; answer then as well.") + enKeys
                                  << enPrompt;
  }
  void textsInTheDesignsLanguage() {
    QFETCH(QString, language);
    QFETCH(bool, exposure);
    QFETCH(QString, instructions);
    QFETCH(QString, prompt);
    writeText(study_->path(QStringLiteral("d.json")),
              "{\"conditions\": \"c.csv\", \"seed\": 7, \"procedure\": \"quest\", \"min_view_ms\": 0, "
              "\"language\": \"" + language.toStdString() + "\"" + (exposure ? ", \"exposure_ms\": 1000}" : "}"));
    QVERIFY(start());
    QCOMPARE(window_->text(), instructions);
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(window_->prompt().text(), prompt);
  }

  // Escape pauses: the trial leaves the screen, keys answer nothing, its
  // time stops; Space brings the same trial back, to be seen min_view_ms
  // anew. F1 shows the instructions in its place. Escape twice stops with
  // every answer on disk.
  void pauseInstructionsAndStop() {
    setDesign(R"("procedure": "constant", "levels_px": [-10, 10], "min_view_ms": 500)");
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    clock_.advance(300);
    press(window_.get(), Qt::Key_Escape);
    QCOMPARE(window_->showing(), Screen::Paused);
    QVERIFY(window_->text().startsWith(QStringLiteral("一時停止中です。")));
    QVERIFY(!window_->testImage().isVisible() && !window_->comparisonImage().isVisible());
    QVERIFY(!window_->prompt().isVisible());
    press(window_.get(), Qt::Key_Left);
    press(window_.get(), Qt::Key_Right);
    clock_.advance(60000);
    press(window_.get(), Qt::Key_Space);
    EXPECT_TRIAL_ON_SCREEN(plan()[0]);
    clock_.advance(499);
    press(window_.get(), Qt::Key_Left);
    QCOMPARE(rows().size(), 0u);
    clock_.advance(1);
    press(window_.get(), Qt::Key_Left);
    QCOMPARE(rows().size(), 1u);
    QCOMPARE(rows()[0].rtMs, 800);

    press(window_.get(), Qt::Key_F1);
    QCOMPARE(window_->showing(), Screen::Instructions);
    QVERIFY(!window_->prompt().isVisible());
    press(window_.get(), Qt::Key_Space);
    EXPECT_TRIAL_ON_SCREEN(plan()[1]);
    press(window_.get(), Qt::Key_Escape);
    pressRepeated(window_.get(), Qt::Key_Escape);  // a held Escape does not stop
    QVERIFY(window_->isVisible());
    press(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->exitCode(), 0);
    QCOMPARE(rows().size(), 1u);
    QCOMPARE(record().events.back().event, std::string("stopped"));
    QCOMPARE(record().events.back().trialsDone, 1);
    const auto steps = study::readSteps(readText(study_->sessionFile("_steps.csv")), "steps");
    std::vector<std::string> keys;
    for (const study::StepRow& step : steps) keys.push_back(std::to_string(step.trial) + " " + step.key);
    QCOMPARE(keys, (std::vector<std::string>{"1 start", "1 pause", "1 resume", "1 Left", "2 start", "2 instructions",
                                             "2 resume", "2 pause", "2 stop"}));
  }

  // With exposure_ms both images are on the screen for that long (a pause
  // stops the time), then the screen is blank but for the question; an
  // answer then still counts, with the hashes of the images shown.
  void imagesGoAfterTheExposure() {
    setDesign(R"("procedure": "constant", "levels_px": [-10, 10], "min_view_ms": 0, "exposure_ms": 200)");
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    const std::vector<study::ChoiceTrial> trials = plan();
    EXPECT_TRIAL_ON_SCREEN(trials[0]);
    clock_.advance(100);
    press(window_.get(), Qt::Key_Escape);
    clock_.advance(5000);
    QTest::qWait(300);  // the images' first time would be up
    press(window_.get(), Qt::Key_Space);
    EXPECT_TRIAL_ON_SCREEN(trials[0]);
    QTest::qWait(150);  // shown again: 100 ms on the trial's clock to go
    EXPECT_TRIAL_ON_SCREEN(trials[0]);
    clock_.advance(100);
    QVERIFY(QTest::qWaitFor([&] { return !window_->testImage().isVisible(); }, 2000));
    QVERIFY(!window_->comparisonImage().isVisible());
    QVERIFY(blankBetween(onScreen(*window_), imagesTop(), imagesBottom()));
    QVERIFY(window_->prompt().isVisible());
    // Back from a pause, the trial's time is up still: the blank again.
    press(window_.get(), Qt::Key_Escape);
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(window_->showing(), Screen::Trial);
    QVERIFY(!window_->testImage().isVisible() && !window_->comparisonImage().isVisible());
    QVERIFY(blankBetween(onScreen(*window_), imagesTop(), imagesBottom()));
    clock_.advance(700);
    press(window_.get(), Qt::Key_Right);
    QCOMPARE(rows().size(), 1u);
    const study::ChoiceRow row = rows()[0];
    QCOMPARE(row.rtMs, 900);
    QVERIFY(row.response == study::Side::Right);
    QCOMPARE(row.testSha256, hashOf(study::drawTestImage(trials[0].parameters)));
    QCOMPARE(row.comparisonSha256, hashOf(study::drawComparisonImage(trials[0].parameters, row.comparisonLength,
                                                                     row.comparisonHeight)));
    // The next trial shows its images again, for its own time.
    EXPECT_TRIAL_ON_SCREEN(trials[1]);
    clock_.advance(200);
    QVERIFY(QTest::qWaitFor([&] { return !window_->testImage().isVisible(); }, 2000));
    QVERIFY(blankBetween(onScreen(*window_), imagesTop(), imagesBottom()));
  }

  // A staircase session stopped after nine answers and resumed goes on at
  // the level an uninterrupted session of the same seed and answers shows:
  // both write the same rows. The observer answers by the level shown:
  // the comparison looks longer above +6 px. Each staircase walks by its
  // rule: down 4 px after "longer", up 4 px after "shorter".
  void stopAndResumeGoOnAtTheSameLevel() {
    const std::string keys =
        R"("procedure": "staircase", "min_view_ms": 0, "staircases": [{"start_px": 20, "trials": 6}, {"start_px": -20, "trials": 6}])";
    const auto answerAll = [this](std::int64_t most) {
      for (std::int64_t n = 0; n < most && window_->showing() == Screen::Trial; ++n) {
        const study::ChoiceTrial& t = window_->run().trial();
        const bool longer = *t.offsetPx > 6;
        const study::Side other = t.comparisonSide == study::Side::Left ? study::Side::Right : study::Side::Left;
        clock_.advance(300);
        press(window_.get(), keyOf(longer ? t.comparisonSide : other));
      }
    };
    // The columns an answer decides, for each row.
    const auto answers = [](const std::vector<study::ChoiceRow>& rows) {
      std::vector<std::string> seen;
      for (const study::ChoiceRow& r : rows)
        seen.push_back(std::to_string(r.trial) + " " + r.condition + " " + std::to_string(r.staircase) + " " +
                       std::to_string(*r.offsetPx) + " " + (r.comparisonSide == study::Side::Left ? "L" : "R") +
                       (r.response == study::Side::Left ? "L" : "R") + " " + std::to_string(r.comparisonLonger) +
                       std::to_string(r.reversal));
      return seen;
    };

    setDesign(keys);
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    answerAll(1000);
    QCOMPARE(window_->showing(), Screen::End);
    const std::vector<study::ChoiceRow> whole = rows();
    QCOMPARE(whole.size(), 24u);
    std::map<std::pair<std::string, int>, std::int32_t> next;
    for (const study::ChoiceRow& r : whole) {
      const auto staircase = std::pair(r.condition, r.staircase);
      QCOMPARE(*r.offsetPx, next.count(staircase) ? next[staircase] : (r.staircase == 1 ? 20 : -20));
      QCOMPARE(r.comparisonLonger, *r.offsetPx > 6);
      next[staircase] = *r.offsetPx + (r.comparisonLonger ? -4 : 4);
    }
    window_.reset();

    Study again;
    again.setDesign(R"("seed": 7, )" + keys);
    *clock_.ms = 0;
    QVERIFY(start(again.options()));
    press(window_.get(), Qt::Key_Space);
    answerAll(9);
    press(window_.get(), Qt::Key_Escape);
    press(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
    window_.reset();
    QCOMPARE(rows(again.dataFile()).size(), 9u);

    yabane::session::Options resume;
    resume.resume = again.dataFile().toStdString();
    clock_.advance(3600000);
    QVERIFY(start(resume));
    QCOMPARE(window_->showing(), Screen::Instructions);
    press(window_.get(), Qt::Key_Space);
    const study::ChoiceTrial& first = window_->run().trial();
    QCOMPARE(first.trial, whole[9].trial);
    QCOMPARE(first.offsetPx, whole[9].offsetPx);
    EXPECT_TRIAL_ON_SCREEN(first);
    answerAll(1000);
    QCOMPARE(window_->showing(), Screen::End);
    QCOMPARE(answers(rows(again.dataFile())), answers(whole));
    QCOMPARE(verify(again.dataFile()), QStringLiteral("24 rows verified\n"));
  }

  // Each window runs its own kind of design, and refuses the other before
  // anything is written; the program's own call takes either.
  void eachWindowItsOwnDesigns() {
    setDesign(R"("procedure": "staircase")");
    QCOMPARE(std::get<int>(yabane::session::prepareSession(study_->options(), clock_.clock())), 2);
    QCOMPARE(study_->made(), QStringList());
    auto any = yabane::session::prepareSession<yabane::session::SessionWindow>(study_->options(), clock_.clock());
    QVERIFY(dynamic_cast<ChoiceWindow*>(std::get<0>(any).get()) != nullptr);
    std::get<0>(any).reset();

    Study adjustment;
    QCOMPARE(std::get<int>(yabane::session::prepareSession<ChoiceWindow>(adjustment.options(), clock_.clock())), 2);
    QCOMPARE(adjustment.made(), QStringList());
  }
};

QTEST_MAIN(ChoiceWindowTest)
#include "choice_window_test.moc"
