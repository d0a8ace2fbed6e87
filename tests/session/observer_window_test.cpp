// The observer window driven by keys as an observer drives it: the rows and
// steps a session writes, when a confirmation counts, pausing, stopping and
// closing, and what is on the screen.
#include <sys/resource.h>

#include <QBackingStore>
#include <QLabel>
#include <QWheelEvent>
#include <csignal>
#include <optional>

#include "bmp.h"
#include "csv.h"
#include "data_file.h"
#include "design.h"
#include "image_control.h"
#include "plan.h"
#include "rendering.h"
#include "screen.h"
#include "session_fixture.h"
#include "session_record.h"
#include "sha256.h"
#include "steps_file.h"
#include "summary_view.h"
#include "texts.h"

using namespace session_test;
using yabane::session::ObserverWindow;
using Screen = ObserverWindow::Screen;
namespace study = yabane::study;

namespace {

std::string hashOf(const yabane::Image& image) { return study::sha256Hex(yabane::encodeBmp(*image.raster())); }

void turnWheel(QWidget* window, int angle) {
  const QPointF centre(window->width() / 2.0, window->height() / 2.0);
  QWheelEvent event(centre, window->mapToGlobal(centre), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(window, &event);
}

// One thing the observer does in a trial, after 100 ms.
struct Action {
  Qt::Key key = Qt::Key_unknown;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
  int wheel = 0;  // eighths of a degree, in place of a key
};

}  // namespace

class ObserverWindowTest : public QObject {
  Q_OBJECT

  QTemporaryDir settings_;
  std::unique_ptr<Study> study_;
  std::unique_ptr<Messages> messages_;
  TestClock clock_;
  std::unique_ptr<ObserverWindow> window_;

  // A session of the study, shown full screen on screen 0.
  bool start() {
    auto prepared = yabane::session::prepareSession(study_->options(), clock_.clock());
    if (!std::holds_alternative<std::unique_ptr<ObserverWindow>>(prepared)) return false;
    window_ = std::move(std::get<std::unique_ptr<ObserverWindow>>(prepared));
    yabane::session::showFullScreen(*window_, *QGuiApplication::screens()[0]);
    return QTest::qWaitForWindowExposed(window_.get());
  }

  std::vector<study::DataRow> rows() const {
    return study::readDataFile(readText(study_->dataFile()), "data");
  }
  std::vector<study::Trial> plan() const {
    return study::readPlan(readText(study_->sessionFile("_plan.csv")), "plan");
  }
  study::SessionRecord record() const {
    return study::readRecord(readText(study_->sessionFile("_session.json")), "record");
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

  // Four trials, each row checked exactly; the file is whole CSV after each;
  // the end shows the results, as the design asks.
  void fourTrialSession() {
    study_->setDesign(R"("seed": 7, "min_view_ms": 500, "break_every": 2, "adjust_height": true, "show_results": true)");
    QVERIFY(start());
    QCOMPARE(window_->showing(), Screen::Instructions);
    QCOMPARE(window_->text(), QStringLiteral("説明です。\n\nスペースキーで始めます。"));
    const std::vector<study::Trial> trials = plan();
    QCOMPARE(trials, study::makePlan(study::loadDesign(study_->file("d.json")), 7));
    QCOMPARE(rows().size(), 0u);

    const std::vector<std::vector<Action>> actions = {
        {{Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right}, {Qt::Key_Right, Qt::ShiftModifier}},
        {{Qt::Key_Left}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Up},
         {Qt::Key_Backspace}},
        {{.wheel = 120}, {.wheel = 60}, {.wheel = 60}, {.wheel = -120}, {Qt::Key_Up, Qt::ShiftModifier}},
        {{Qt::Key_Down}},
    };
    struct Outcome {
      std::int32_t dLength, dHeight;
      std::int64_t steps;
      std::vector<std::pair<std::string, int>> keys;  // and their times in the trial
    };
    const Outcome outcomes[] = {
        {13, 0, 4, {{"Right", 100}, {"Right", 200}, {"Right", 300}, {"Shift+Right", 400}}},
        {-21, 0, 5, {{"Left", 100}, {"Shift+Left", 200}, {"Shift+Left", 300}, {"Up", 400}, {"undo", 500}}},
        {1, 10, 4, {{"WheelUp", 100}, {"WheelUp", 300}, {"WheelDown", 400}, {"Shift+Up", 500}}},
        {0, -1, 1, {{"Down", 100}}},
    };
    std::string steps = "attempt,trial,t_ms,key,length,height,time_utc\n";
    // A row of the steps file: attempt 1, the time in the trial and the clock's.
    const auto stepLine = [](std::int64_t trial, std::int64_t tMs, const std::string& key, std::int32_t length,
                             std::int32_t height, std::int64_t ms) {
      return "1," + std::to_string(trial) + "," + std::to_string(tMs) + "," + key + "," + std::to_string(length) +
             "," + std::to_string(height) + "," + study::isoUtc(startTime + std::chrono::milliseconds(ms)) + "\n";
    };

    press(window_.get(), Qt::Key_Space);
    for (std::size_t i = 0; i < trials.size(); ++i) {
      const study::Trial& t = trials[i];
      QCOMPARE(window_->showing(), Screen::Trial);
      const std::int64_t shownAt = *clock_.ms;
      steps += stepLine(t.trial, 0, "start", t.startLength, t.startHeight, shownAt);
      for (const Action& a : actions[i]) {
        clock_.advance(100);
        if (a.wheel != 0) {
          turnWheel(window_.get(), a.wheel);
        } else {
          press(window_.get(), a.key, a.modifiers);
        }
      }
      clock_.advance(600);
      press(window_.get(), i % 2 == 0 ? Qt::Key_Return : Qt::Key_Space);

      const auto all = rows();
      QCOMPARE(all.size(), i + 1);
      const study::DataRow& row = all.back();
      const Outcome& o = outcomes[i];
      QCOMPARE(row.observer, std::string("obs"));
      QCOMPARE(row.session, std::string("obs_20261217T101500Z"));
      QCOMPARE(row.seed, 7u);
      QCOMPARE(row.trial, t.trial);
      QCOMPARE(row.condition, t.condition);
      QCOMPARE(row.rep, t.rep);
      QVERIFY(row.series == t.series);
      QVERIFY(row.parameters == t.parameters);
      QCOMPARE(row.startLength, t.startLength);
      QCOMPARE(row.startHeight, t.startHeight);
      QCOMPARE(row.finalLength, t.startLength + o.dLength);
      QCOMPARE(row.finalHeight, t.startHeight + o.dHeight);
      const std::int32_t shaft = t.parameters[study::Parameter::ShaftLength];
      QCOMPARE(row.errorPx, std::int64_t(row.finalLength - shaft));
      QCOMPARE(*row.errorPct, 100.0 * (row.finalLength - shaft) / shaft);
      QVERIFY(!row.pxPerMm && !row.finalLengthMm && !row.viewingDistanceMm && !row.errorDeg);
      QCOMPARE(row.nSteps, o.steps);
      QCOMPARE(row.rtMs, *clock_.ms - shownAt);
      QCOMPARE(row.rtMs, std::int64_t(100 * actions[i].size() + 600));
      QCOMPARE(row.testSha256, hashOf(study::drawTestImage(t.parameters)));
      QCOMPARE(row.comparisonSha256, hashOf(study::drawComparisonImage(t.parameters, row.finalLength, row.finalHeight)));
      QCOMPARE(row.devicePixelRatio, window_->devicePixelRatioF());
      QCOMPARE(row.timeUtc, study::isoUtc(startTime + std::chrono::milliseconds(*clock_.ms)));

      // The steps of the trial, each with the size it left.
      std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {{t.startLength, t.startHeight}};
      for (const auto& [key, at] : o.keys) {
        auto [length, height] = sizes.back();
        const std::int32_t size = key.starts_with("Shift") ? 10 : 1;
        if (key == "undo") {
          sizes.pop_back();
          std::tie(length, height) = sizes.back();
        } else if (key.ends_with("Right") || key == "WheelUp") {
          length += size;
        } else if (key.ends_with("Left") || key == "WheelDown") {
          length -= size;
        } else {
          height += key.ends_with("Up") ? size : -size;
        }
        if (key != "undo") sizes.emplace_back(length, height);
        steps += stepLine(t.trial, at, key, length, height, shownAt + at);
      }

      if (i == 1) {
        QCOMPARE(window_->showing(), Screen::Break);
        QCOMPARE(window_->text(), QStringLiteral("休憩です。2 / 4 試行が終わりました。\n\nスペースキーで続けます。"));
        const study::Trial& next = trials[i + 1];
        steps += stepLine(next.trial, 0, "break", next.startLength, next.startHeight, *clock_.ms);
        clock_.advance(60000);  // a break is no trial's time
        press(window_.get(), Qt::Key_Space);
      }
    }
    QCOMPARE(readText(study_->sessionFile("_steps.csv")), steps);
    QCOMPARE(window_->showing(), Screen::End);
    QVERIFY(window_->text().startsWith(QStringLiteral("終了です。ご協力ありがとうございました。")));
    // The observer's results: each condition's PSE, the mean of its two
    // final lengths.
    QVERIFY(window_->results().isVisible());
    const auto& summary = *window_->results().summary();
    QCOMPARE(summary.conditions.size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
      QVERIFY(summary.find("obs", c) != nullptr);
      const auto& result = *summary.find("obs", c);
      const std::string& label = summary.conditions[result.condition].label;
      double sum = 0;
      for (const auto& row : rows()) sum += row.condition == label ? row.finalLength : 0;
      QCOMPARE(result.nSettings, 2u);
      QCOMPARE(result.psePx, sum / 2);
    }
    // The table shown: the header and the observer's own row of each
    // condition, none across observers.
    const auto table = window_->results().table();
    QCOMPARE(table.size(), 3u);
    QCOMPARE(table[0][0], std::string("observer"));
    QCOMPARE(table[1][0], std::string("obs"));
    QCOMPARE(table[2][0], std::string("obs"));
    QCOMPARE(record().events.back().event, std::string("completed"));
    QCOMPARE(record().events.back().trialsDone, 4);
    press(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->exitCode(), 0);
    QCOMPARE(record().events.size(), 2u);
    QCOMPARE(verify(study_->dataFile()), QStringLiteral("4 rows verified\n"));
  }

  // The session's own texts in the design's language, Japanese by default,
  // on every screen an observer goes through by the keys; the end thanks
  // them and says all is saved, and shows no results unless the design
  // asks for them.
  void textsInTheDesignsLanguage_data() {
    QTest::addColumn<QString>("language");  // the design's key, if any
    QTest::addColumn<QStringList>("texts");  // instructions, pause, break, end
    const QStringList japanese = {
        QStringLiteral("左の図形の横線と同じ長さに見えるまで、右の長方形の長さを調整してください。\n\n"
                       "→ / ←：長くする / 短くする（Shift を押しながらで大きく）\n"
                       "マウスのホイール：少しずつ長く / 短くする\n"
                       "↑ / ↓：高くする / 低くする（Shift を押しながらで大きく）\n"
                       "Backspace：ひとつ前に戻す\n"
                       "スペース / Enter：決定して次へ\n"
                       "Esc：一時停止\n"
                       "F1：この説明\n\n"
                       "スペースキーで始めます。"),
        QStringLiteral("一時停止中です。\n\nスペースキーで続けます。\n"
                       "もう一度 Esc を押すと終了します（決定した試行はすべて保存されています）。"),
        QStringLiteral("休憩です。2 / 4 試行が終わりました。\n\nスペースキーで続けます。"),
        QStringLiteral("終了です。ご協力ありがとうございました。\n\n4 試行すべてを保存しました。\n"
                       "スペースキー、Enter または Esc で閉じます。"),
    };
    QTest::newRow("default") << QString() << japanese;
    QTest::newRow("ja") << QStringLiteral("ja") << japanese;
    QTest::newRow("en") << QStringLiteral("en")
                        << QStringList{
                               QStringLiteral("Adjust the length of the rectangle on the right until it looks as long "
                                              "as the horizontal line of the figure on the left.\n\n"
                                              "→ / ←: longer / shorter (hold Shift for larger steps)\n"
                                              "Mouse wheel: longer / shorter, a little at a time\n"
                                              "↑ / ↓: taller / lower (hold Shift for larger steps)\n"
                                              "Backspace: undo the last step\n"
                                              "Space / Enter: confirm and go on to the next\n"
                                              "Esc: pause\n"
                                              "F1: these instructions\n\n"
                                              "Press Space to begin."),
                               QStringLiteral("Paused.\n\nPress Space to go on.\n"
                                              "Press Esc again to stop (every confirmed trial is saved)."),
                               QStringLiteral("A break: 2 of 4 trials are done.\n\nPress Space to go on."),
                               QStringLiteral("The end. Thank you for taking part.\n\nEvery trial is saved (4 in all).\n"
                                              "Press Space, Enter or Esc to close."),
                           };
  }
  void textsInTheDesignsLanguage() {
    QFETCH(QString, language);
    QFETCH(QStringList, texts);
    // No instructions in the design: the default ones, which name the keys.
    writeText(study_->path(QStringLiteral("d.json")),
              R"({"conditions": "c.csv", "seed": 7, "min_view_ms": 0, "break_every": 2, "adjust_height": true)" +
                  (language.isEmpty() ? std::string() : ", \"language\": \"" + language.toStdString() + '"') + "}");
    QVERIFY(start());
    QCOMPARE(window_->text(), texts[0]);
    press(window_.get(), Qt::Key_Space);
    press(window_.get(), Qt::Key_Escape);
    QCOMPARE(window_->showing(), Screen::Paused);
    QCOMPARE(window_->text(), texts[1]);
    press(window_.get(), Qt::Key_Space);
    press(window_.get(), Qt::Key_F1);
    QCOMPARE(window_->text(), texts[0]);
    press(window_.get(), Qt::Key_Space);
    press(window_.get(), Qt::Key_Space);
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(window_->showing(), Screen::Break);
    QCOMPARE(window_->text(), texts[2]);
    for (int i = 0; i < 3; ++i) press(window_.get(), Qt::Key_Space);
    QCOMPARE(window_->showing(), Screen::End);
    QCOMPARE(window_->text(), texts[3]);
    // The thanks alone on the screen: no table, no plot, not even computed.
    QVERIFY(!window_->results().isVisible());
    QVERIFY(!window_->results().summary());
    for (const QWidget* child : window_->findChildren<QWidget*>())
      QCOMPARE(child->isVisible(), child->inherits("QLabel"));
    QCOMPARE(rows().size(), 4u);
  }

  // The design's own instructions are shown as written in either language;
  // only the line that says how to begin is the session's.
  void designInstructionsAsWritten_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("begin");
    QTest::newRow("ja") << QStringLiteral("ja") << QStringLiteral("スペースキーで始めます。");
    QTest::newRow("en") << QStringLiteral("en") << QStringLiteral("Press Space to begin.");
  }
  void designInstructionsAsWritten() {
    QFETCH(QString, language);
    QFETCH(QString, begin);
    study_->setDesign("\"seed\": 7, \"language\": \"" + language.toStdString() + '"');
    QVERIFY(start());
    QCOMPARE(window_->text(), QStringLiteral("説明です。\n\n") + begin);
  }

  // Enter before min_view_ms, or Space held since the last trial, confirm
  // nothing.
  void confirmsOnlyAfterTheMinimumViewingTime() {
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    clock_.advance(499);
    press(window_.get(), Qt::Key_Return);
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(rows().size(), 0u);
    clock_.advance(1);
    pressRepeated(window_.get(), Qt::Key_Space);
    QCOMPARE(rows().size(), 0u);
    press(window_.get(), Qt::Key_Enter);
    QCOMPARE(rows().size(), 1u);
    QCOMPARE(rows()[0].rtMs, 500);
    // The next trial has its own time from when it appeared.
    clock_.advance(499);
    press(window_.get(), Qt::Key_Return);
    QCOMPARE(rows().size(), 1u);
    // Paused, the time stops; shown again, it must be seen for 500 ms anew.
    press(window_.get(), Qt::Key_Escape);
    clock_.advance(10000);
    press(window_.get(), Qt::Key_Space);
    clock_.advance(499);
    press(window_.get(), Qt::Key_Return);
    QCOMPARE(rows().size(), 1u);
    clock_.advance(1);
    press(window_.get(), Qt::Key_Return);
    QCOMPARE(rows().size(), 2u);
    QCOMPARE(rows()[1].rtMs, 999);
  }

  // Escape pauses, Space resumes the same trial as it was; F1 shows the
  // instructions and Space goes back; Escape twice stops with nothing lost.
  void pauseResumeAndStop() {
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    clock_.advance(600);
    press(window_.get(), Qt::Key_Space);
    press(window_.get(), Qt::Key_Right);
    press(window_.get(), Qt::Key_Escape);
    QCOMPARE(window_->showing(), Screen::Paused);
    QVERIFY(window_->text().startsWith(QStringLiteral("一時停止中です。")));
    QVERIFY(!window_->comparisonImage().isVisible());
    press(window_.get(), Qt::Key_Right);  // no step while paused
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(window_->showing(), Screen::Trial);
    QCOMPARE(window_->run().trial().trial, 2);
    QCOMPARE(window_->run().adjustment().length(), plan()[1].startLength + 1);
    press(window_.get(), Qt::Key_F1);
    QCOMPARE(window_->showing(), Screen::Instructions);
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(window_->showing(), Screen::Trial);
    QCOMPARE(window_->run().adjustment().length(), plan()[1].startLength + 1);

    press(window_.get(), Qt::Key_Escape);
    pressRepeated(window_.get(), Qt::Key_Escape);  // a held Escape does not stop
    QVERIFY(window_->isVisible());
    press(window_.get(), Qt::Key_Escape);
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->exitCode(), 0);
    QCOMPARE(rows().size(), 1u);
    const auto events = record().events;
    QCOMPARE(events.back().event, std::string("stopped"));
    QCOMPARE(events.back().trialsDone, 1);
    // Trial 2's rows: its step, then each screen in its place, the stop last.
    const auto steps = study::readSteps(readText(study_->sessionFile("_steps.csv")), "steps");
    QVERIFY(steps.size() >= 8);
    const std::vector<std::string> keys = {"start", "Right", "pause", "resume", "instructions", "resume", "pause", "stop"};
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const study::StepRow& step = steps[steps.size() - keys.size() + i];
      QCOMPARE(step.key, keys[i]);
      QCOMPARE(step.trial, 2);
      QCOMPARE(step.length, plan()[1].startLength + (i == 0 ? 0 : 1));
    }
  }

  // The time a trial is off the screen (paused, on the instructions, on a
  // break, one within another) is in neither its rt_ms nor its steps' t_ms;
  // each of those screens is a row at the clock's time.
  void timeOffScreenIsNoTrialsTime() {
    QVERIFY(start());
    // Each row of trial 1 as it is to be: t_ms, key, and the clock then.
    std::vector<std::tuple<std::int64_t, std::string, std::int64_t>> expected;
    const auto at = [&](std::int64_t tMs, const char* key) { expected.emplace_back(tMs, key, *clock_.ms); };
    press(window_.get(), Qt::Key_Space);
    at(0, "start");
    clock_.advance(200);
    press(window_.get(), Qt::Key_Right);
    at(200, "Right");
    clock_.advance(100);
    press(window_.get(), Qt::Key_Escape);
    at(300, "pause");
    clock_.advance(600000);  // ten minutes paused
    press(window_.get(), Qt::Key_Space);
    at(300, "resume");
    clock_.advance(100);
    press(window_.get(), Qt::Key_Right);
    at(400, "Right");
    clock_.advance(100);
    press(window_.get(), Qt::Key_F1);
    at(500, "instructions");
    clock_.advance(30000);
    press(window_.get(), Qt::Key_Escape);  // paused on the instructions
    at(500, "pause");
    clock_.advance(5000);
    press(window_.get(), Qt::Key_Space);
    at(500, "resume");
    QCOMPARE(window_->showing(), Screen::Instructions);
    clock_.advance(1000);
    press(window_.get(), Qt::Key_Space);
    at(500, "resume");
    QCOMPARE(window_->showing(), Screen::Trial);
    clock_.advance(300);
    press(window_.get(), Qt::Key_Left);
    at(800, "Left");
    clock_.advance(200);
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(rows().size(), 1u);
    QCOMPARE(rows()[0].rtMs, 1000);
    QCOMPARE(rows()[0].timeUtc, study::isoUtc(startTime + std::chrono::milliseconds(*clock_.ms)));
    const auto steps = study::readSteps(readText(study_->sessionFile("_steps.csv")), "steps");
    QCOMPARE(steps.size(), expected.size() + 1);  // and trial 2's start
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto& [tMs, key, ms] = expected[i];
      QCOMPARE(steps[i].attempt, 1);
      QCOMPARE(steps[i].trial, 1);
      QCOMPARE(steps[i].key, key);
      QCOMPARE(steps[i].tMs, tMs);
      QCOMPARE(steps[i].timeUtc, study::isoUtc(startTime + std::chrono::milliseconds(ms)));
    }

    // Trial 2, confirmed after 700 ms on screen, then the break: the
    // instructions and a pause on it are rows of trial 3, not yet shown.
    clock_.advance(700);
    press(window_.get(), Qt::Key_Return);
    QCOMPARE(window_->showing(), Screen::Break);
    QCOMPARE(rows()[1].rtMs, 700);
    for (const Qt::Key key : {Qt::Key_F1, Qt::Key_Space, Qt::Key_Escape, Qt::Key_Space}) {
      clock_.advance(20000);
      press(window_.get(), key);
      QCOMPARE(window_->showing(), key == Qt::Key_F1       ? Screen::Instructions
                                   : key == Qt::Key_Escape ? Screen::Paused
                                                           : Screen::Break);
    }
    clock_.advance(20000);
    press(window_.get(), Qt::Key_Space);
    clock_.advance(500);
    press(window_.get(), Qt::Key_Space);
    QCOMPARE(rows()[2].rtMs, 500);
    const auto after = study::readSteps(readText(study_->sessionFile("_steps.csv")), "steps");
    std::vector<std::string> seen;
    for (std::size_t i = steps.size(); i < after.size(); ++i)
      seen.push_back(std::to_string(after[i].trial) + " " + std::to_string(after[i].tMs) + " " + after[i].key);
    QCOMPARE(seen, (std::vector<std::string>{"3 0 break", "3 0 instructions", "3 0 resume", "3 0 pause",
                                             "3 0 resume", "3 0 start", "4 0 start"}));
  }

  // Closing the window stops the session as Escape twice does.
  void closingTheWindowStops() {
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    clock_.advance(500);
    press(window_.get(), Qt::Key_Space);
    QVERIFY(window_->close());
    QCOMPARE(window_->exitCode(), 0);
    QCOMPARE(rows().size(), 1u);
    QCOMPARE(record().events.back().event, std::string("stopped"));
  }

  // A write that fails mid-session (here a file-size limit, as a full disk)
  // stops it with a message and exit status 1: the rows confirmed before
  // stay whole, and the record says why, even when the window is closed
  // while the message is on screen.
  void aFailedWriteStopsTheSession() {
    // Long labels and six trials make the data file outgrow the record.
    study_->setDesign(R"("seed": 7, "min_view_ms": 500, "break_every": 2, "adjust_height": true,
                         "series_split": "allow_unequal")");
    writeText(study_->path(QStringLiteral("c.csv")), "condition,reps,shaft-length\n" + std::string(150, 'a') +
                                                         ",3,150\n" + std::string(150, 'b') + ",3,120\n");
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    for (int trial = 1; trial <= 5; ++trial) {
      clock_.advance(500);
      press(window_.get(), Qt::Key_Space);
      if (window_->showing() == Screen::Break) press(window_.get(), Qt::Key_Space);
    }
    const std::string before = readText(study_->dataFile());
    // Room for the record to be rewritten, none for the next row.
    const rlim_t limit = before.size() + 10;
    QVERIFY(readText(study_->sessionFile("_session.json")).size() + 400 < limit);
    QStringList shown;
    const auto previous = yabane::session::setMessageBox([&](const QString& text) {
      shown.append(text);
      window_->close();
    });
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    const rlimit small{limit, old.rlim_max};
    QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
    press(window_.get(), Qt::Key_Right);
    clock_.advance(500);
    press(window_.get(), Qt::Key_Space);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    yabane::session::setMessageBox(previous);

    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("セッションのファイルに書き込めません：") + study_->dataFile() +
                                 QStringLiteral(": cannot write: File too large\n")),
             qPrintable(shown[0]));
    QVERIFY(!window_->isVisible());
    QCOMPARE(window_->exitCode(), 1);
    QCOMPARE(readText(study_->dataFile()), before);
    QCOMPARE(rows().size(), 5u);
    const auto last = record().events.back();
    QCOMPARE(last.event, std::string("failed"));
    QCOMPARE(last.trialsDone, 5);
    QVERIFY2(last.note.find("File too large") != std::string::npos, last.note.c_str());
  }

  // Each step is drawn and painted before the key's event returns: nothing
  // is left for a later paint, so steps cannot queue behind the screen.
  void eachStepIsPaintedBeforeTheNextEvent() {
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    QCoreApplication::processEvents();
    struct PaintCounter : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
      }
    } counter;
    window_->comparisonImage().installEventFilter(&counter);
    for (int i = 1; i <= 30; ++i) {
      QKeyEvent held(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), i > 1);
      QApplication::sendEvent(window_.get(), &held);
      QCOMPARE(counter.paints, i);
    }
    QCOMPARE(window_->run().adjustment().length(), plan()[0].startLength + 30);
  }

  // Nothing on the screen serves as a ruler: all round the images is their
  // own white, so no edge of an image shows; the test is on its trial's
  // side, each image is moved by its trial's shift from its place, and the
  // images never come closer than the usual gap. The row records where
  // each image was, in device pixels.
  void noRulerSidesAndShiftsAsPlanned() {
    study_->setDesign(R"("seed": 7, "min_view_ms": 0, "test_side": "balanced", "jitter_px": 30)");
    QVERIFY(start());
    QCOMPARE(window_->devicePixelRatioF(), 1.0);
    // Without the design's instructions, the keys' text names the sides only
    // where the design fixes them.
    using yabane::session::instructionsText;
    QVERIFY(instructionsText(std::nullopt, false).startsWith(QStringLiteral("左の図形の横線")));
    QVERIFY(instructionsText(std::nullopt, false, study::TestSide::Right).startsWith(QStringLiteral("右の図形の横線")));
    QVERIFY(instructionsText(std::nullopt, false, study::TestSide::Balanced).contains(QStringLiteral("図形は左にも右にも出ます")));
    press(window_.get(), Qt::Key_Space);
    const std::vector<study::Trial> trials = plan();
    // The two places, 400 apart plus the gap and twice the jitter, centred.
    const int leftPlace = (window_->width() - (2 * 400 + yabane::session::imageGap + 60)) / 2;
    const int rightPlace = leftPlace + 400 + yabane::session::imageGap + 60;
    const int top = (window_->height() - 400) / 2;
    std::vector<QRect> tests, comparisons;
    for (const study::Trial& t : trials) {
      const QRect test = window_->testImage().geometry(), comparison = window_->comparisonImage().geometry();
      const bool left = t.testSide == study::Side::Left;
      QCOMPARE(test.topLeft(), QPoint((left ? leftPlace : rightPlace) + t.testShift.x, top + t.testShift.y));
      QCOMPARE(comparison.topLeft(),
               QPoint((left ? rightPlace : leftPlace) + t.comparisonShift.x, top + t.comparisonShift.y));
      const QRect first = left ? test : comparison, second = left ? comparison : test;
      QVERIFY(second.left() - first.right() - 1 >= yabane::session::imageGap);
      const auto* store = dynamic_cast<const QImage*>(window_->backingStore()->paintDevice());
      QVERIFY(store != nullptr);
      const QImage screen = store->convertToFormat(QImage::Format_RGB32);
      const QRect testInside = test.adjusted(1, 1, -1, -1), comparisonInside = comparison.adjusted(1, 1, -1, -1);
      for (int y = 0; y < screen.height(); ++y)
        for (int x = 0; x < screen.width(); ++x) {
          if (testInside.contains(x, y) || comparisonInside.contains(x, y)) continue;
          if (screen.pixel(x, y) != qRgb(255, 255, 255))
            QFAIL(qPrintable(QStringLiteral("trial %1: pixel %2,%3 is not the background").arg(t.trial).arg(x).arg(y)));
        }
      tests.push_back(test);
      comparisons.push_back(comparison);
      press(window_.get(), Qt::Key_Space);
    }
    const std::vector<study::DataRow> written = rows();
    QCOMPARE(written.size(), trials.size());
    for (std::size_t i = 0; i < written.size(); ++i) {
      QCOMPARE(QPoint(written[i].testX, written[i].testY), tests[i].topLeft());
      QCOMPARE(QPoint(written[i].comparisonX, written[i].comparisonY), comparisons[i].topLeft());
    }
  }

  // The two images on the screen: at 1:1 in device pixels, side by side,
  // centred, the pointer hidden.
  void imagesAtOneToOneAndCentred() {
    QVERIFY(start());
    press(window_.get(), Qt::Key_Space);
    // What the window puts on the screen: its backing store, in device
    // pixels, as the steps' partial repaints left it.
    const auto expectOnScreen = [this](TImage& image, const yabane::Image& drawn) {
      const auto* store = dynamic_cast<const QImage*>(window_->backingStore()->paintDevice());
      QVERIFY(store != nullptr);
      const QImage screen = store->convertToFormat(QImage::Format_RGB32);
      const QPoint at = image.mapTo(window_.get(), QPoint(0, 0)) * window_->devicePixelRatioF();
      QVERIFY(screen.width() >= at.x() + 400 && screen.height() >= at.y() + 400);
      const yabane::Canvas& raster = *drawn.raster();
      for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 400; ++x) {
          const std::uint32_t p = raster.pixel(x, y);
          if (screen.pixel(at.x() + x, at.y() + y) != qRgb(int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)))
            QFAIL(qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    };
    for (int i = 0; i < 7; ++i) press(window_.get(), Qt::Key_Left);
    press(window_.get(), Qt::Key_Right, Qt::ShiftModifier);
    press(window_.get(), Qt::Key_Backspace);
    const study::Trial first = plan()[0], second = plan()[1];
    expectOnScreen(window_->testImage(), study::drawTestImage(first.parameters));
    expectOnScreen(window_->comparisonImage(),
                   study::drawComparisonImage(first.parameters, first.startLength - 7, first.startHeight));
    // The next trial, whole, after a step.
    clock_.advance(500);
    press(window_.get(), Qt::Key_Space);
    press(window_.get(), Qt::Key_Up);
    expectOnScreen(window_->testImage(), study::drawTestImage(second.parameters));
    expectOnScreen(window_->comparisonImage(),
                   study::drawComparisonImage(second.parameters, second.startLength, second.startHeight + 1));

    const QRect left = window_->testImage().geometry(), right = window_->comparisonImage().geometry();
    QCOMPARE(window_->geometry(), QGuiApplication::screens()[0]->geometry());
    QCOMPARE(left.size(), QSize(yabane::session::imageSide(window_->devicePixelRatioF()),
                                yabane::session::imageSide(window_->devicePixelRatioF())));
    QCOMPARE(right.left() - left.right() - 1, yabane::session::imageGap);
    QCOMPARE(right.top(), left.top());
    QVERIFY(std::abs(left.left() - (window_->width() - right.right() - 1)) <= 1);
    QVERIFY(std::abs(left.top() - (window_->height() - left.bottom() - 1)) <= 1);
    QCOMPARE(window_->cursor().shape(), Qt::BlankCursor);
    // In a trial the images alone are shown, and nothing takes the focus.
    for (const QWidget* child : window_->findChildren<QWidget*>()) {
      QCOMPARE(child->isVisible(), child == &window_->testImage() || child == &window_->comparisonImage());
      QCOMPARE(child->focusPolicy(), Qt::NoFocus);
    }
  }
};

QTEST_MAIN(ObserverWindowTest)
#include "observer_window_test.moc"
