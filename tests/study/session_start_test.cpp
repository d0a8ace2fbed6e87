// Starting, running and resuming a session without a window: the files after
// each moment, and the faults that stop a resumption before it writes.
#include "session_start.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

#include "bmp.h"
#include "child_process.h"
#include "csv.h"
#include "input_error_check.h"
#include "rendering.h"
#include "sha256.h"
#include "stimulus_set.h"
#include "table.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

using testing_io::inChild;
using testing_io::TempDir;

const UtcTime startTime{std::chrono::milliseconds(1797502500000)};  // 2026-12-17T10:15:00Z

std::string textOf(const std::string& path) {
  const auto bytes = testing_io::readFile(path);
  return {bytes.begin(), bytes.end()};
}

void writeText(const std::string& path, const std::string& text) {
  testing_io::writeFile(path, {text.begin(), text.end()});
}

// A moment `ms` after the start, on both clocks.
Moment at(std::int64_t ms) { return {ms, startTime + std::chrono::milliseconds(ms)}; }

// The hash of the comparison image as the window shows it at that size.
std::string comparisonHash(const Parameters& parameters, std::int32_t length, std::int32_t height) {
  Image image = drawComparisonImage(parameters, length, height);
  return sha256Hex(encodeBmp(image.canvas()));
}

// Two conditions of two trials each, in file order, a break after every
// three trials.
class SessionStart : public ::testing::Test {
 protected:
  SessionStart() {
    writeText(dir / "c.csv", "condition,reps,shaft-length\nshort,2,100\nlong,2,200\n");
    writeText(dir / "d.json",
              R"({"conditions": "c.csv", "seed": 7, "order": "sequential", "min_view_ms": 300, "break_every": 3,
                  "adjust_height": true, "fine_step_px": 2, "coarse_step_px": 20})");
    context.version = "0.1.0";
    context.qtVersion = "6.4.2";
    context.screen.name = "screen-0";
    context.now = startTime;
  }

  Design design() const { return loadDesign(dir / "d.json"); }
  SessionRun start() const { return startSession(design(), 7, dir.path().string(), "obs", context); }
  std::string dataPath() const { return dir / "obs_20261217T101500Z.csv"; }

  // Shows the current trial at `from` ms, takes two steps and confirms, with
  // the hashes of the images on screen.
  static DataRow runTrial(SessionRun& run, std::int64_t from) {
    run.show(at(from));
    run.adjust(Direction::Longer, false, "Right", at(from + 100));
    run.adjust(Direction::Lower, true, "Shift+Down", at(from + 200));
    const Parameters& shown = run.trial().parameters;
    return run.confirm(at(from + 400), sha256Hex(testImageFile(shown)),
                       comparisonHash(shown, run.adjustment().length(), run.adjustment().height()), 1);
  }

  std::string sessionFile(const std::string& ending) const { return dir / ("obs_20261217T101500Z" + ending); }

  TempDir dir;
  SessionContext context;
};

TEST_F(SessionStart, WritesThePlanTheRecordAndBothHeaders) {
  const SessionRun run = start();
  EXPECT_EQ(textOf(dataPath()), dataHeader());
  EXPECT_EQ(textOf(dir / "obs_20261217T101500Z_steps.csv"), stepsHeader);
  EXPECT_EQ(textOf(dir / "obs_20261217T101500Z_plan.csv"), formatPlan(makePlan(design(), 7)));
  const SessionRecord record = readRecord(textOf(dir / "obs_20261217T101500Z_session.json"), "s");
  EXPECT_EQ(record, run.record());
  EXPECT_EQ(record.session, "obs_20261217T101500Z");
  EXPECT_EQ(record.design.sha256, sha256Hex(textOf(dir / "d.json")));
  EXPECT_EQ(record.conditions.text, textOf(dir / "c.csv"));
  EXPECT_EQ(record.design.path, dir / "d.json");
  EXPECT_TRUE(record.seedFromDesign);
  EXPECT_EQ(record.trials, 4);
  ASSERT_EQ(record.events.size(), 1u);
  EXPECT_EQ(record.events[0].event, "started");
  EXPECT_EQ(record.events[0].screen->name, "screen-0");
}

// A name of which any file exists is another session's: the new session
// takes the next number and leaves that file as it was.
TEST_F(SessionStart, ATakenNameGoesToTheNextNumber) {
  const std::string endings[] = {".csv", "_steps.csv", "_plan.csv", "_session.json"};
  for (const std::string& taken : endings) {
    SCOPED_TRACE(taken);
    const TempDir folder;
    writeText(folder / ("obs_20261217T101500Z" + taken), "mine\n");
    const SessionRun run = startSession(design(), 7, folder.path().string(), "obs", context);
    EXPECT_EQ(run.record().session, "obs_20261217T101500Z-2");
    std::set<std::string> expected = {"obs_20261217T101500Z" + taken};
    for (const std::string& ending : endings) expected.insert("obs_20261217T101500Z-2" + ending);
    EXPECT_EQ(folder.entries(), expected);
    EXPECT_EQ(textOf(folder / ("obs_20261217T101500Z" + taken)), "mine\n");
    EXPECT_EQ(textOf(folder / "obs_20261217T101500Z-2.csv"), dataHeader());
  }
}

// Sessions of one observer that start in the same second each have their
// own files, rows and record, and each can be resumed.
TEST_F(SessionStart, SessionsStartedInTheSameSecondKeepApart) {
  std::vector<SessionRun> runs;
  for (int i = 0; i < 3; ++i) runs.push_back(start());
  const std::string names[] = {"obs_20261217T101500Z", "obs_20261217T101500Z-2", "obs_20261217T101500Z-3"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(runs[i].record().session, names[i]);
    EXPECT_EQ(readRecord(textOf(dir / (names[i] + "_session.json")), "s"), runs[i].record());
    for (int t = 0; t <= i; ++t) runTrial(runs[i], t * 1000);
  }
  runs.clear();
  for (int i = 0; i < 3; ++i) {
    const auto rows = readDataFile(textOf(dir / (names[i] + ".csv")), "d");
    ASSERT_EQ(rows.size(), std::size_t(i) + 1);
    for (const DataRow& row : rows) EXPECT_EQ(row.session, names[i]);
    EXPECT_EQ(resumeSession(dir / (names[i] + ".csv"), design(), context).done(), i + 1);
  }
}

// A start that cannot write its files removes what it made, the data file
// that claimed the name too.
TEST_F(SessionStart, AFailedStartLeavesNothing) {
  const auto end = testing_io::inChild([&] {
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, RLIM_INFINITY};  // the header fits, the record does not
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    try {
      start();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 0;
    }
    return 4;
  });
  EXPECT_TRUE(end.exited(0)) << end.describe();
  EXPECT_EQ(dir.entries(), (std::set<std::string>{"c.csv", "d.json"}));
}

// Each row of the steps file: the attempt, the trial, its time on screen,
// what happened, the size after it and the wall clock.
std::vector<std::string> stepFields(std::int64_t trial, std::int64_t tMs, const std::string& key,
                                    std::int32_t length, std::int32_t height, std::int64_t ms, int attempt = 1) {
  return {std::to_string(attempt), std::to_string(trial), std::to_string(tMs), key, std::to_string(length),
          std::to_string(height), isoUtc(at(ms).utc)};
}

TEST_F(SessionStart, EachConfirmationIsARowOnDisk) {
  SessionRun run = start();
  EXPECT_EQ(run.attempt(), 1);
  run.show(at(1000));
  EXPECT_FALSE(run.canConfirm(1299));
  EXPECT_TRUE(run.canConfirm(1300));
  EXPECT_TRUE(run.adjust(Direction::Longer, false, "Right", at(1100)));
  EXPECT_TRUE(run.adjust(Direction::Longer, true, "Shift+Right", at(1200)));
  EXPECT_TRUE(run.adjust(Direction::Taller, false, "Up", at(1250)));
  EXPECT_TRUE(run.undo(at(1260)));
  // A pause of 5 s: not the trial's time, and it must be seen again for 300 ms.
  run.mark(Mark::Pause, at(1300));
  run.hide(at(1300));
  run.mark(Mark::Resume, at(6300));
  run.show(at(6300));
  EXPECT_FALSE(run.canConfirm(6599));
  const DataRow row = run.confirm(at(6600), std::string(64, 'a'), std::string(64, 'b'), 2);

  // Trial 1 is "short" (100 px) ascending or descending, 20 to 40 px away.
  const Trial first = makePlan(design(), 7)[0];
  EXPECT_EQ(row.trial, 1);
  EXPECT_EQ(row.condition, "short");
  EXPECT_EQ(row.finalLength, first.startLength + 22);
  EXPECT_EQ(row.finalHeight, first.startHeight);
  EXPECT_EQ(row.errorPx, first.startLength + 22 - 100);
  EXPECT_EQ(row.nSteps, 4);
  EXPECT_EQ(row.rtMs, 600);
  EXPECT_EQ(row.timeUtc, "2026-12-17T10:15:06.600Z");
  EXPECT_EQ(textOf(dataPath()), dataHeader() + formatDataRow(row));
  const auto steps = readCsv(textOf(dir / "obs_20261217T101500Z_steps.csv"));
  const std::int32_t l = first.startLength, h = first.startHeight;
  const std::vector<std::vector<std::string>> expected = {
      {"attempt", "trial", "t_ms", "key", "length", "height", "time_utc"},
      {"1", "1", "0", "start", std::to_string(l), std::to_string(h), "2026-12-17T10:15:01.000Z"},
      stepFields(1, 100, "Right", l + 2, h, 1100),
      stepFields(1, 200, "Shift+Right", l + 22, h, 1200),
      stepFields(1, 250, "Up", l + 22, h + 2, 1250),
      stepFields(1, 260, "undo", l + 22, h, 1260),
      stepFields(1, 300, "pause", l + 22, h, 1300),
      stepFields(1, 300, "resume", l + 22, h, 6300),
  };
  ASSERT_EQ(steps.size(), expected.size());
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].fields, expected[i]) << i;

  // The next trial starts afresh; a break comes after the third, its rows
  // those of the trial to come, not yet on screen.
  EXPECT_EQ(run.trial().trial, 2);
  EXPECT_EQ(run.adjustment().length(), makePlan(design(), 7)[1].startLength);
  runTrial(run, 10000);
  EXPECT_FALSE(run.breakDue());
  runTrial(run, 20000);
  EXPECT_TRUE(run.breakDue());
  const std::size_t before = readCsv(textOf(sessionFile("_steps.csv"))).size();
  run.mark(Mark::Break, at(20400));
  run.mark(Mark::Resume, at(20500));  // none open: nothing
  run.mark(Mark::Instructions, at(21000));
  run.mark(Mark::Resume, at(25000));
  const DataRow fourth = runTrial(run, 30000);
  EXPECT_EQ(fourth.rtMs, 400);
  const Trial last = makePlan(design(), 7)[3];
  const auto all = readCsv(textOf(sessionFile("_steps.csv")));
  ASSERT_EQ(all.size(), before + 6);
  EXPECT_EQ(all[before].fields, stepFields(4, 0, "break", last.startLength, last.startHeight, 20400));
  EXPECT_EQ(all[before + 1].fields, stepFields(4, 0, "instructions", last.startLength, last.startHeight, 21000));
  EXPECT_EQ(all[before + 2].fields, stepFields(4, 0, "resume", last.startLength, last.startHeight, 25000));
  EXPECT_EQ(all[before + 3].fields, stepFields(4, 0, "start", last.startLength, last.startHeight, 30000));
  EXPECT_TRUE(run.finished());
  EXPECT_FALSE(run.breakDue());
  EXPECT_EQ(readDataFile(textOf(dataPath()), "d").size(), 4u);
}

TEST_F(SessionStart, TheHeightStaysWhenTheDesignDoesNotAdjustIt) {
  writeText(dir / "d.json", R"({"conditions": "c.csv", "seed": 7})");
  SessionRun run = start();
  run.show(at(0));
  EXPECT_FALSE(run.adjust(Direction::Taller, false, "Up", at(10)));
  EXPECT_EQ(run.adjustment().changes(), 0);
  EXPECT_EQ(textOf(dir / "obs_20261217T101500Z_steps.csv"),
            std::string(stepsHeader) + "1,1,0,start," + std::to_string(run.trial().startLength) +
                ",50,2026-12-17T10:15:00.000Z\n");
}

TEST_F(SessionStart, ResumesWithTheFirstTrialWithoutARow) {
  {
    SessionRun run = start();
    runTrial(run, 0);
    runTrial(run, 1000);
    run.show(at(2000));
    run.adjust(Direction::Shorter, false, "Left", at(2100));  // trial 3 in progress when killed
  }
  // A failing disk could leave part of a row, and of a step.
  writeText(dataPath(), textOf(dataPath()) + "obs,obs_2026");
  writeText(sessionFile("_steps.csv"), textOf(sessionFile("_steps.csv")) + "3,2");
  context.now = startTime + std::chrono::minutes(30);
  context.screen.name = "screen-1";
  SessionRun run = resumeSession(dataPath(), design(), context);
  EXPECT_EQ(run.done(), 2);
  EXPECT_EQ(run.trial().trial, 3);
  EXPECT_EQ(run.adjustment().length(), run.trial().startLength);
  const auto& events = run.record().events;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].event, "interrupted");
  EXPECT_EQ(events[1].note, "last row confirmed at 2026-12-17T10:15:01.400Z");
  EXPECT_EQ(events[2].event, "resumed");
  EXPECT_EQ(events[2].timeUtc, "2026-12-17T10:45:00.000Z");
  EXPECT_EQ(events[2].trialsDone, 2);
  EXPECT_EQ(events[2].screen->name, "screen-1");
  EXPECT_EQ(events[2].note, "cut off an incomplete last line of 12 bytes from the data file, its bytes kept in " +
                                dataPath() + ".partial; cut off an incomplete last line of 3 bytes from the steps "
                                "file, its bytes kept in " + sessionFile("_steps.csv.partial"));
  EXPECT_EQ(textOf(dataPath() + ".partial"), "obs,obs_2026");
  EXPECT_EQ(textOf(sessionFile("_steps.csv.partial")), "3,2");
  EXPECT_EQ(readRecord(textOf(dir / "obs_20261217T101500Z_session.json"), "s"), run.record());

  EXPECT_EQ(run.attempt(), 2);
  runTrial(run, 1'800'000);
  runTrial(run, 1'801'000);
  run.note("completed", context.now);
  const auto rows = readDataFile(textOf(dataPath()), "d");
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].trial, std::int64_t(i) + 1);
  // Trial 3's steps before the kill stay, end in a "killed" row at the time
  // of the last of them, and it starts again in attempt 2.
  const auto steps = readSteps(textOf(sessionFile("_steps.csv")), "steps");
  ASSERT_EQ(steps.size(), 4u * 3 + 2 + 1);
  const Trial third = makePlan(design(), 7)[2];
  EXPECT_EQ(steps[6], (StepRow{1, 3, 0, "start", third.startLength, third.startHeight, "2026-12-17T10:15:02.000Z"}));
  EXPECT_EQ(steps[7], (StepRow{1, 3, 100, "Left", third.startLength - 2, third.startHeight, "2026-12-17T10:15:02.100Z"}));
  EXPECT_EQ(steps[8], (StepRow{1, 3, 100, "killed", third.startLength - 2, third.startHeight, "2026-12-17T10:15:02.100Z"}));
  EXPECT_EQ(steps[9], (StepRow{2, 3, 0, "start", third.startLength, third.startHeight, "2026-12-17T10:45:00.000Z"}));
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i].attempt, i < 9 ? 1 : 2) << i;
}

// Each run of a session is an attempt of its own in the steps file: a stop
// ends one with a "stop" row, a kill with a "killed" row written when the
// next begins, of the trial that was to come when it was killed between two
// trials; an attempt that wrote nothing leaves no row.
TEST_F(SessionStart, AttemptsStopsAndKillsInTheStepsFile) {
  {
    SessionRun run = start();
    runTrial(run, 0);
    run.mark(Mark::Pause, at(1000));
    run.mark(Mark::Stop, at(3000));
    run.note("stopped", at(3000).utc);
  }
  context.now = at(60'000).utc;
  {
    SessionRun run = resumeSession(dataPath(), design(), context);  // no "killed" row after a stop
    EXPECT_EQ(run.attempt(), 2);
    runTrial(run, 61'000);
  }  // killed between trials 2 and 3
  context.now = at(120'000).utc;
  { EXPECT_EQ(resumeSession(dataPath(), design(), context).attempt(), 3); }  // killed on the instructions
  context.now = at(180'000).utc;
  SessionRun run = resumeSession(dataPath(), design(), context);
  EXPECT_EQ(run.attempt(), 4);
  runTrial(run, 181'000);

  const auto plan = makePlan(design(), 7);
  const auto steps = readSteps(textOf(sessionFile("_steps.csv")), "steps");
  std::vector<std::string> seen;
  for (const StepRow& s : steps)
    seen.push_back(std::to_string(s.attempt) + " " + std::to_string(s.trial) + " " + s.key + " " + s.timeUtc.substr(14));
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "1 1 start 15:00.000Z", "1 1 Right 15:00.100Z", "1 1 Shift+Down 15:00.200Z",
                      "1 2 pause 15:01.000Z", "1 2 stop 15:03.000Z",
                      "2 2 start 16:01.000Z", "2 2 Right 16:01.100Z", "2 2 Shift+Down 16:01.200Z",
                      "2 3 killed 16:01.200Z",
                      "4 3 start 18:01.000Z", "4 3 Right 18:01.100Z", "4 3 Shift+Down 18:01.200Z",
                  }));
  // The kill between trials: trial 3 had not appeared, at its start size.
  EXPECT_EQ(steps[8], (StepRow{2, 3, 0, "killed", plan[2].startLength, plan[2].startHeight, steps[7].timeUtc}));
  std::vector<std::string> events;
  for (const SessionEvent& e : run.record().events) events.push_back(e.event);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "stopped", "resumed", "interrupted", "resumed",
                                              "interrupted", "resumed"}));
}

// A session whose steps file is of version 1 goes on writing that version's
// rows to its end: its steps alone, with no attempt, mark or time.
TEST_F(SessionStart, AStepsFileOfVersionOneStaysInVersionOne) {
  {
    SessionRun run = start();
    runTrial(run, 0);
    run.show(at(1000));
  }
  const auto written = readSteps(textOf(sessionFile("_steps.csv")), "steps");
  std::string v1 = stepsHeaderOf(1);
  for (const StepRow& step : written) v1 += formatStep(step, 1);
  writeText(sessionFile("_steps.csv"), v1);
  SessionRun run = resumeSession(dataPath(), design(), context);
  run.mark(Mark::Pause, at(2000));
  run.mark(Mark::Resume, at(3000));
  runTrial(run, 4000);
  run.mark(Mark::Stop, at(5000));
  const std::string text = textOf(sessionFile("_steps.csv"));
  const Trial second = makePlan(design(), 7)[1];
  const std::string l = std::to_string(second.startLength), h = std::to_string(second.startHeight);
  EXPECT_EQ(text, v1 + "2,0,start," + l + "," + h + "\n2,100,Right," + std::to_string(second.startLength + 2) + "," +
                      h + "\n2,200,Shift+Down," + std::to_string(second.startLength + 2) + "," +
                      std::to_string(second.startHeight - 20) + "\n");
  EXPECT_EQ(readStepsTable(text, "steps").version, 1);
}

// A data file of version 1, from before kind and colour were written by
// name, goes on in version 1 when resumed: one header for every row.
TEST_F(SessionStart, ADataFileOfVersionOneStaysInVersionOne) {
  {
    SessionRun run = start();
    runTrial(run, 0);
  }
  const auto written = readDataFile(textOf(dataPath()), "data");
  ASSERT_EQ(written.size(), 1u);
  std::string v1 = csvLine(columnNames(dataFileVersions().front().columns));
  for (const DataRow& row : written) v1 += formatDataRow(row, 1);
  writeText(dataPath(), v1);
  {
    SessionRun run = resumeSession(dataPath(), design(), context);
    runTrial(run, 4000);
  }
  const std::string text = textOf(dataPath());
  EXPECT_TRUE(text.starts_with(v1)) << text;
  const DataTable table = readDataTable(text, "data");
  EXPECT_EQ(table.version, 1);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(static_cast<const Trial&>(table.rows[1]), makePlan(design(), 7)[1]);
}

// A steps file that does not read is named before anything is written.
TEST_F(SessionStart, ResumingRefusesAStepsFileThatDoesNotRead) {
  {
    SessionRun run = start();
    runTrial(run, 0);
  }
  const std::string record = textOf(sessionFile("_session.json"));
  writeText(sessionFile("_steps.csv"), stepsHeader + "1,1,0,start,100,50,yesterday\n");
  expectInputError([&] { resumeSession(dataPath(), design(), context); },
                   sessionFile("_steps.csv") + ":2: column 'time_utc': 'yesterday' is not a UTC time");
  EXPECT_EQ(textOf(sessionFile("_session.json")), record);
}

TEST_F(SessionStart, AStoppedSessionResumesWithoutAnInterruption) {
  {
    SessionRun run = start();
    runTrial(run, 0);
    run.note("stopped", startTime);
  }
  const SessionRun run = resumeSession(dataPath(), design(), context);
  ASSERT_EQ(run.record().events.size(), 3u);
  EXPECT_EQ(run.record().events[1].event, "stopped");
  EXPECT_EQ(run.record().events[2].event, "resumed");
  EXPECT_EQ(run.record().events[2].note, "");
}

TEST_F(SessionStart, ResumingRefusesWhatDoesNotMatchAndWritesNothing) {
  {
    SessionRun run = start();
    runTrial(run, 0);
    runTrial(run, 1000);
  }
  const std::string data = textOf(dataPath());
  const auto rows = readDataFile(data, "d");
  const std::string header = dataHeader();
  const std::string row1 = formatDataRow(rows[0]), row2 = formatDataRow(rows[1]);
  DataRow otherObserver = rows[1];
  otherObserver.observer = "x";
  DataRow otherStart = rows[1];
  otherStart.startLength += 1;

  struct Case {
    const char* name;
    std::string file, text;
    std::string message;  // how the error starts
  };
  const std::string plan = dir / "obs_20261217T101500Z_plan.csv";
  const Case cases[] = {
      {"changed conditions", dir / "c.csv", "condition,reps,shaft-length\nshort,2,101\nlong,2,200\n",
       dir / "c.csv: the conditions file has changed since the session started"},
      {"changed design", dir / "d.json", textOf(dir / "d.json") + " ",
       dir / "d.json: the design has changed since the session started"},
      {"changed plan", plan, textOf(plan).replace(textOf(plan).find("short"), 5, "shirt"),
       plan + ": not the plan of the recorded design and seed 7"},
      {"trial skipped", dataPath(), header + row2, dataPath() + ":2: column 'trial': trial 2 where trial 1 comes next"},
      {"trial twice", dataPath(), header + row1 + row1, dataPath() + ":3: column 'trial': trial 1 where trial 2"},
      {"other observer", dataPath(), header + row1 + formatDataRow(otherObserver), dataPath() + ":3: column 'observer'"},
      {"other start", dataPath(), header + row1 + formatDataRow(otherStart),
       dataPath() + ":3: the row of trial 2 is not that trial of the plan"},
      {"not a data file", dir / "obs_20261217T101500Z_session.json", "{}",
       dir / "obs_20261217T101500Z_session.json: key 'program': is missing"},
  };
  for (const Case& c : cases) {
    const std::string before = textOf(c.file);
    writeText(c.file, c.text);
    const std::string record = textOf(dir / "obs_20261217T101500Z_session.json");
    SCOPED_TRACE(c.name);
    expectInputError([&] { resumeSession(dataPath(), design(), context); }, c.message);
    EXPECT_EQ(textOf(dir / "obs_20261217T101500Z_session.json"), record) << c.name;
    EXPECT_EQ(textOf(c.file), c.text) << c.name;
    writeText(c.file, before);
  }
  EXPECT_NO_THROW(resumeSession(dataPath(), design(), context));
}

// A session runs in one process at a time: while its data file is held,
// a resumption is refused before it writes anything.
TEST_F(SessionStart, ARunningSessionIsNotResumed) {
  std::optional<SessionRun> running(start());
  runTrial(*running, 0);
  const std::string record = textOf(dir / "obs_20261217T101500Z_session.json");
  const std::string data = textOf(dataPath());
  expectInputError([&] { resumeSession(dataPath(), design(), context); },
                   dataPath() + ": the session is running: another yabane-session has it open");
  EXPECT_EQ(textOf(dir / "obs_20261217T101500Z_session.json"), record);
  EXPECT_EQ(textOf(dataPath()), data);
  std::optional<SessionRun> resumed;
  // Once it ends, by a kill too, the session can be resumed, and only once.
  running.reset();
  resumed.emplace(resumeSession(dataPath(), design(), context));
  EXPECT_EQ(resumed->trial().trial, 2);
  expectInputError([&] { resumeSession(dataPath(), design(), context); }, dataPath() + ": the session is running");
}

TEST_F(SessionStart, ACompleteSessionIsNotResumed) {
  {
    SessionRun run = start();
    for (int i = 0; i < 4; ++i) runTrial(run, i * 1000);
  }
  expectInputError([&] { resumeSession(dataPath(), design(), context); },
                   dataPath() + ": every trial of the plan has a row: the session is complete");
  expectInputError([&] { resumeSession(dir / "notes.txt", design(), context); },
                   dir / "notes.txt: not the name of a session's data file");
}

// A row changed since it was written (by hand, say) is refused: its images
// are drawn again and its derived columns worked out again. The message
// names the line and the column, with the file's value and the one worked
// out, and no file changes: a last row without its line break is neither
// completed nor cut.
TEST_F(SessionStart, ResumingRefusesARowChangedSinceItWasWritten) {
  writeText(dir / "d.json", R"({"conditions": "c.csv", "seed": 7, "adjust_height": true, "viewing_distance_mm": 570})");
  context.pxPerMm = 3.78;
  context.pxPerMmSource = PxPerMmSource::Design;
  {
    SessionRun run = start();
    runTrial(run, 0);
    runTrial(run, 1000);
  }
  const std::string data = textOf(dataPath());
  const auto rows = readDataFile(data, "d");
  const DataRow& row = rows[1];
  ASSERT_TRUE(row.errorPct && row.finalLengthMm && row.errorDeg);
  const auto quoted = [](const std::string& value) { return "'" + value + "'"; };

  struct Case {
    const char* name;
    std::function<void(DataRow&)> edit;
    const char* column;  // where the fault is found
    std::string inFile, recomputed;
    bool dropLineBreak = false;
  };
  const Case cases[] = {
      {"final_length", [](DataRow& r) { r.finalLength += 3; }, "comparison_sha256", quoted(row.comparisonSha256),
       quoted(comparisonHash(row.parameters, row.finalLength + 3, row.finalHeight))},
      {"final_height", [](DataRow& r) { r.finalHeight -= 2; }, "comparison_sha256", quoted(row.comparisonSha256),
       quoted(comparisonHash(row.parameters, row.finalLength, row.finalHeight - 2))},
      {"test_sha256", [&](DataRow& r) { r.testSha256 = rows[0].testSha256; }, "test_sha256",
       quoted(rows[0].testSha256), quoted(row.testSha256)},
      {"comparison_sha256", [](DataRow& r) { r.comparisonSha256 = std::string(64, '0'); }, "comparison_sha256",
       quoted(std::string(64, '0')), quoted(row.comparisonSha256)},
      {"error_px", [](DataRow& r) { r.errorPx += 1; }, "error_px", quoted(std::to_string(row.errorPx + 1)),
       quoted(std::to_string(row.errorPx))},
      {"error_pct", [](DataRow& r) { *r.errorPct += 1; }, "error_pct", quoted(formatNumber(*row.errorPct + 1)),
       quoted(formatNumber(*row.errorPct))},
      {"final_length_mm", [](DataRow& r) { *r.finalLengthMm += 0.5; }, "final_length_mm",
       quoted(formatNumber(*row.finalLengthMm + 0.5)), quoted(formatNumber(*row.finalLengthMm))},
      {"error_deg emptied", [](DataRow& r) { r.errorDeg.reset(); }, "error_deg", "an empty field",
       quoted(formatNumber(*row.errorDeg))},
      {"error_pct of a last row without its line break", [](DataRow& r) { *r.errorPct -= 1; }, "error_pct",
       quoted(formatNumber(*row.errorPct - 1)), quoted(formatNumber(*row.errorPct)), true},
  };
  const std::string before[] = {textOf(sessionFile("_session.json")), textOf(sessionFile("_steps.csv"))};
  const auto entries = dir.entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DataRow changed = row;
    c.edit(changed);
    std::string text = dataHeader() + formatDataRow(rows[0]) + formatDataRow(changed);
    if (c.dropLineBreak) text.pop_back();
    writeText(dataPath(), text);
    try {
      resumeSession(dataPath(), design(), context);
      ADD_FAILURE() << "resumed";
    } catch (const InputError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind(dataPath() + ":3: column '" + c.column + "': the file has " + c.inFile + ", ", 0), 0u)
          << message;
      EXPECT_NE(message.find(" gives " + c.recomputed + ": "), std::string::npos) << message;
    }
    EXPECT_EQ(textOf(dataPath()), text);
    EXPECT_EQ(textOf(sessionFile("_session.json")), before[0]);
    EXPECT_EQ(textOf(sessionFile("_steps.csv")), before[1]);
    EXPECT_EQ(dir.entries(), entries);
  }
  writeText(dataPath(), data);
  EXPECT_EQ(resumeSession(dataPath(), design(), context).done(), 2);
}

// A kill while trial 2's row is written, `missing` bytes short of its end:
// the child's data file may grow no further, so the write falls short there
// and the write of the rest is killed by SIGXFSZ. A row that lacks only its
// line break is kept and completed; any other part of one is cut off, its
// bytes first kept in a new file beside the data file, named in the record.
TEST_F(SessionStart, ResumingKeepsAWholeLastRowAndKeepsAsideAPartOfOne) {
  const TempDir rehearsal;  // the same session, not killed
  {
    SessionRun run = startSession(design(), 7, rehearsal.path().string(), "obs", context);
    runTrial(run, 0);
    runTrial(run, 1000);
  }
  const std::string twoRows = textOf(rehearsal / "obs_20261217T101500Z.csv");
  const std::string oneRow = twoRows.substr(0, twoRows.rfind('\n', twoRows.size() - 2) + 1);

  struct Case {
    const char* name;
    std::size_t missing;
    bool kept;
    const char* copyThere = nullptr;  // a file of the copy's name before the resumption
  };
  const Case cases[] = {
      {"all but its line break", 1, true},
      {"cut within its time", 6, false},
      {"cut within a hash", 150, false},
      {"cut, a copy there already", 150, false, ".csv.partial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TempDir folder;
    const auto end = inChild([&] {
      SessionRun run = startSession(design(), 7, folder.path().string(), "obs", context);
      runTrial(run, 0);
      const rlimit limit{rlim_t(twoRows.size() - c.missing), RLIM_INFINITY};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
      runTrial(run, 1000);
      return 4;
    });
    ASSERT_EQ(end.signal, SIGXFSZ) << end.describe();
    const std::string data = folder / "obs_20261217T101500Z.csv";
    const std::string written = twoRows.substr(0, twoRows.size() - c.missing);
    ASSERT_EQ(textOf(data), written);
    if (c.copyThere) writeText(folder / (std::string("obs_20261217T101500Z") + c.copyThere), "older\n");

    const SessionRun run = resumeSession(data, design(), context);
    const std::string& note = run.record().events.back().note;
    if (c.kept) {
      EXPECT_EQ(textOf(data), twoRows);
      EXPECT_EQ(run.done(), 2);
      EXPECT_EQ(note, "ended the data file's last row, which lacked only its line break, with one");
      EXPECT_FALSE(std::filesystem::exists(data + ".partial"));
    } else {
      const std::string copy = data + (c.copyThere ? ".partial.2" : ".partial");
      EXPECT_EQ(textOf(data), oneRow);
      EXPECT_EQ(run.done(), 1);
      EXPECT_EQ(textOf(copy), written.substr(oneRow.size()));
      EXPECT_EQ(note, "cut off an incomplete last line of " + std::to_string(written.size() - oneRow.size()) +
                          " bytes from the data file, its bytes kept in " + copy);
      if (c.copyThere) {
        EXPECT_EQ(textOf(data + ".partial"), "older\n");
      }
    }
    EXPECT_EQ(readRecord(textOf(folder / "obs_20261217T101500Z_session.json"), "s"), run.record());
  }
}

// A session's file that is a symbolic link is refused before anything is
// written: the file the link names stays as it was.
TEST_F(SessionStart, ResumingRefusesASessionFileThatIsALink) {
  {
    SessionRun run = start();
    runTrial(run, 0);
  }
  // The steps file ends in a part of a line, which a resumption would cut.
  writeText(sessionFile("_steps.csv"), textOf(sessionFile("_steps.csv")) + "2,1");
  const TempDir elsewhere;
  for (const std::string ending : {"_session.json", "_plan.csv", "_steps.csv", ".csv"}) {
    SCOPED_TRACE(ending);
    const std::string file = sessionFile(ending);
    const std::string target = elsewhere / ("target" + ending);
    std::filesystem::rename(file, target);
    std::filesystem::create_symlink(target, file);
    const std::string before = textOf(target);
    const auto entries = dir.entries();
    expectInputError([&] { resumeSession(dataPath(), design(), context); },
                     file + ": a symbolic link: a session's files are never read or written through one");
    EXPECT_EQ(textOf(target), before);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(dir.entries(), entries);
    EXPECT_EQ(TempDir::entriesOf(elsewhere.path()), std::set<std::string>{"target" + ending});
    std::filesystem::remove(file);
    std::filesystem::rename(target, file);
  }
  EXPECT_EQ(resumeSession(dataPath(), design(), context).done(), 1);
}

// A kill during a save of the record leaves its temporary; the next resume
// clears it, and nothing that is not one of the session's temporaries.
TEST_F(SessionStart, ResumingClearsTemporariesThatAKilledSaveLeft) {
  { SessionRun run = start(); }
  const std::vector<std::string> stale = {".obs_20261217T101500Z_session.json.Ab12Cd",
                                          ".obs_20261217T101500Z_plan.csv.Ab12Cd"};
  const std::vector<std::string> kept = {".other_session.json.Ab12Cd", "notes.txt"};
  for (const auto& names : {stale, kept}) {
    for (const std::string& name : names) {
      writeText(dir / name, "left");
      const struct timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};  // in 2001
      ASSERT_EQ(::utimensat(AT_FDCWD, (dir / name).c_str(), times, 0), 0);
    }
  }
  resumeSession(dataPath(), design(), context);
  for (const std::string& name : stale) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  for (const std::string& name : kept) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
}

// A FIFO in the data file's place would hold a reader for ever: it is
// refused at once.
TEST_F(SessionStart, AFifoInTheDataFilesPlaceIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo(dataPath().c_str(), 0600), 0);
  const testing_io::ChildEnd end = testing_io::inChild([&] {
    try {
      resumeSession(dataPath(), design(), context);
    } catch (const InputError&) {
      return 0;
    }
    return 1;
  });
  EXPECT_TRUE(end.exited(0)) << end.describe();
}

// A link put in the record's place while the session runs is replaced by the
// record, never written through.
TEST_F(SessionStart, TheRecordIsNeverWrittenThroughALink) {
  SessionRun run = start();
  const TempDir elsewhere;
  const std::string other = elsewhere / "other.json";
  writeText(other, "another's\n");
  std::filesystem::remove(sessionFile("_session.json"));
  std::filesystem::create_symlink(other, sessionFile("_session.json"));
  run.note("stopped", startTime);
  EXPECT_EQ(textOf(other), "another's\n");
  EXPECT_FALSE(std::filesystem::is_symlink(sessionFile("_session.json")));
  EXPECT_EQ(readRecord(textOf(sessionFile("_session.json")), "s"), run.record());
}

}  // namespace
}  // namespace yabane::study
