// The files yabane wrote as released, kept in tests/formats/v<N>/: every
// version's files are read by today's readers, and the files of the version
// written today are written again byte for byte. A file of a later or an
// unknown version is refused, naming the file, its format and the versions
// this build reads.
#include "file_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include "choice_file.h"
#include "choice_plan.h"
#include "data_file.h"
#include "fit_file.h"
#include "methods_file.h"
#include "verification.h"
#include "plan.h"
#include "session_record.h"
#include "steps_file.h"
#include "stimulus_set.h"
#include "summary.h"
#include "temp_dir.h"

namespace yabane::study {
namespace {

const std::string session = "S01_20261217T101500Z";

std::string corpusText(int version, const std::string& name) {
  const std::string path = std::string(YABANE_FORMATS) + "/v" + std::to_string(version) + "/" + name;
  const auto bytes = testing_io::readFile(path);
  EXPECT_FALSE(bytes.empty()) << path << " is missing";
  return {bytes.begin(), bytes.end()};
}

std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The ms from one "2026-12-17T10:15:03.250Z" to another of the same day.
std::int64_t msBetween(const std::string& from, const std::string& to) {
  const auto ms = [](const std::string& t) {
    return ((std::stoll(t.substr(11, 2)) * 60 + std::stoll(t.substr(14, 2))) * 60 + std::stoll(t.substr(17, 2))) * 1000 +
           std::stoll(t.substr(20, 3));
  };
  return ms(to) - ms(from);
}

// A trial's steps (of its last attempt) open with "start" at 0 ms at the
// plan's start size and end at its data row's final size.
void expectStepsLeadToRow(const std::vector<StepRow>& own, const DataRow& row) {
  ASSERT_FALSE(own.empty());
  EXPECT_EQ(own.front().key, "start");
  EXPECT_EQ(own.front().tMs, 0);
  EXPECT_EQ(own.front().length, row.startLength);
  EXPECT_EQ(own.front().height, row.startHeight);
  EXPECT_EQ(own.back().length, row.finalLength);
  EXPECT_EQ(own.back().height, row.finalHeight);
}

// A CSV format's files in the corpus, how today's reader reads one and
// today's writer writes again what it read, and the versions of its header.
struct CsvFormat {
  const FileFormat& format;
  std::vector<std::string> files;
  std::function<std::string(const std::string& text, const std::string& name)> readAndWrite;
  std::vector<int> versions;  // of its table, oldest first
};

template <typename Row>
std::vector<int> versionsOf(const std::vector<TableVersion<Row>>& table) {
  std::vector<int> versions;
  for (const auto& v : table) versions.push_back(v.version);
  return versions;
}

std::vector<CsvFormat> csvFormats() {
  return {
      {dataFileFormat, {session + ".csv"},
       [](const std::string& text, const std::string& name) {
         std::string again = dataHeader();
         for (const DataRow& row : readDataFile(text, name)) again += formatDataRow(row);
         return again;
       },
       versionsOf(dataFileVersions())},
      {planFormat, {session + "_plan.csv"},
       [](const std::string& text, const std::string& name) { return formatPlan(readPlan(text, name)); },
       versionsOf(planVersions())},
      {stepsFormat, {session + "_steps.csv"},
       [](const std::string& text, const std::string& name) {
         std::string again = stepsHeader;
         for (const StepRow& step : readSteps(text, name)) again += formatStep(step);
         return again;
       },
       versionsOf(stepsVersions())},
      {manifestFormat, {"manifest.csv", "manifest_mm.csv", "manifest_mm_deg.csv"},
       [](const std::string& text, const std::string& name) { return formatManifest(readManifest(text, name)); },
       versionsOf(manifestVersions())},
      {choiceDataFormat, {"F01_19700101T000000Z.csv", "Q01_19700101T000000Z.csv"},
       [](const std::string& text, const std::string& name) {
         std::string again = choiceHeader();
         for (const ChoiceRow& row : readChoiceTable(text, name).rows) again += formatChoiceRow(row);
         return again;
       },
       versionsOf(choiceFileVersions())},
      {choicePlanFormat, {"F01_19700101T000000Z_plan.csv"},
       [](const std::string& text, const std::string& name) { return formatChoicePlan(readChoicePlan(text, name)); },
       versionsOf(choicePlanVersions())},
      {summaryFormat, {"summary.csv"},
       [](const std::string& text, const std::string& name) { return summaryCsv(readSummaryCsv(text, name)); },
       versionsOf(summaryVersions())},
      {fitFormat, {"fit.csv"},
       [](const std::string& text, const std::string& name) { return fitCsv(readFitCsv(text, name)); },
       versionsOf(fitVersions())},
      {methodsFormat, {"summary_methods.csv"},
       [](const std::string& text, const std::string& name) { return methodsCsv(readMethodsCsv(text, name)); },
       versionsOf(methodsVersions())},
  };
}

// Each format's table runs from version 1 to the one the registry writes,
// every version's corpus reads, and what today's writer writes is the
// latest corpus, byte for byte.
TEST(FileFormats, EveryVersionReadsAndTodaysIsWrittenAgainByteForByte) {
  for (const CsvFormat& f : csvFormats()) {
    SCOPED_TRACE(f.format.name);
    ASSERT_FALSE(f.versions.empty());
    EXPECT_EQ(f.versions.front(), 1);
    EXPECT_EQ(f.versions.back(), f.format.version);
    EXPECT_TRUE(std::ranges::is_sorted(f.versions));
    for (const std::string& file : f.files) {
      for (int version = 1; version <= f.format.version; ++version) {
        const std::string text = corpusText(version, file);
        const std::string again = f.readAndWrite(text, file);
        if (version == f.format.version) {
          EXPECT_EQ(again, text) << file;
        }
      }
    }
  }
}

// The forced-choice files of version 1: a staircase session's rows follow
// its plan, and each row's images, drawn again today, have its hashes.
TEST(FileFormats, ForcedChoiceFilesOfVersionOneHoldTheirValues) {
  const auto rows = readChoiceTable(corpusText(1, "F01_19700101T000000Z.csv"), "data").rows;
  const auto plan = readChoicePlan(corpusText(1, "F01_19700101T000000Z_plan.csv"), "plan");
  const auto quest = readChoiceTable(corpusText(1, "Q01_19700101T000000Z.csv"), "data").rows;
  ASSERT_EQ(rows.size(), 8u);
  ASSERT_EQ(plan.size(), 8u);
  EXPECT_EQ(rows[3].offsetPx, 0);
  EXPECT_EQ(rows[3].comparisonLength, 150);
  EXPECT_EQ(rows[3].response, Side::Right);
  EXPECT_EQ(rows[3].comparisonSide, Side::Left);
  EXPECT_FALSE(rows[3].comparisonLonger);
  EXPECT_TRUE(rows[3].reversal);
  EXPECT_EQ(rows[0].pxPerMm, 3.7795275590551185);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ChoiceTrial planned = plan[i];
    planned.offsetPx = rows[i].offsetPx;  // the staircase's level, left to the answers in the plan
    EXPECT_EQ(static_cast<const ChoiceTrial&>(rows[i]), planned) << "row " << i;
    EXPECT_EQ(plan[i].offsetPx, std::nullopt);
  }
  ASSERT_EQ(quest.size(), 6u);
  EXPECT_EQ(quest[2].questPseMean, 3.4049586765717246);
  EXPECT_EQ(quest[2].questSigmaMode, 2);
  for (const auto* table : {&rows, &quest}) {
    for (const ChoiceRow& row : *table) {
      EXPECT_TRUE(choiceDisagreements(row).empty()) << "trial " << row.trial;
      const RenderedHashes hashes = renderedHashes(row);
      EXPECT_EQ(hashes.test, row.testSha256) << "trial " << row.trial;
      EXPECT_EQ(hashes.comparison, row.comparisonSha256) << "trial " << row.trial;
    }
  }
}

// The values of version 1's files: the session's four files agree with one
// another, the manifests with the session's images.
TEST(FileFormats, VersionOneFilesHoldTheirValues) {
  const auto rows = readDataFile(corpusText(1, session + ".csv"), "data");
  const auto plan = readPlan(corpusText(1, session + "_plan.csv"), "plan");
  const auto steps = readSteps(corpusText(1, session + "_steps.csv"), "steps");
  ASSERT_EQ(rows.size(), 4u);
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(rows[0].observer, "S01");
  EXPECT_EQ(rows[0].session, session);
  EXPECT_EQ(rows[0].seed, 20261217u);
  EXPECT_EQ(rows[0].condition, "outward-30");
  EXPECT_EQ(rows[0].series, Series::Descending);
  EXPECT_EQ(rows[0].finalLength, 182);
  EXPECT_EQ(rows[3].errorPct, -10.666666666666666);
  EXPECT_EQ(rows[3].timeUtc, "2026-12-17T10:16:16.070Z");
  for (std::size_t i = 0; i < rows.size(); ++i) {
    DataRow derived = rows[i];
    completeDerived(derived);
    EXPECT_EQ(derived, rows[i]) << "the derived columns of row " << i;
    EXPECT_EQ(rows[i].pxPerMm, 3.7795275590551185);
    EXPECT_EQ(rows[i].viewingDistanceMm, 570);
    EXPECT_EQ(static_cast<const Trial&>(rows[i]), plan[i]) << "row " << i << " is its trial as planned";
  }
  // Each trial's steps start at the plan's start size and end at the final
  // size of its data row.
  ASSERT_EQ(steps.size(), 28u);
  for (const DataRow& row : rows) {
    std::vector<StepRow> own;
    for (const StepRow& step : steps)
      if (step.trial == row.trial) own.push_back(step);
    ASSERT_NO_FATAL_FAILURE(expectStepsLeadToRow(own, row));
  }

  // Written before records named their format.
  const std::string recordText = corpusText(1, session + "_session.json");
  EXPECT_EQ(recordText.find("\"format"), std::string::npos);
  const SessionRecord record = readRecord(recordText, "record");
  EXPECT_EQ(record.session, session);
  EXPECT_EQ(record.seed, rows[0].seed);
  EXPECT_EQ(record.trials, 4);
  EXPECT_EQ(record.pxPerMm, rows[0].pxPerMm);
  EXPECT_EQ(record.pxPerMmSource, PxPerMmSource::Design);
  std::vector<std::string> events;
  for (const SessionEvent& e : record.events) events.push_back(e.event);
  EXPECT_EQ(events, (std::vector<std::string>{"started", "stopped", "resumed", "completed"}));

  // The manifests of the same conditions: none, one and both optional columns.
  const auto plain = readManifest(corpusText(1, "manifest.csv"), "m");
  const auto mm = readManifest(corpusText(1, "manifest_mm.csv"), "m");
  const auto deg = readManifest(corpusText(1, "manifest_mm_deg.csv"), "m");
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[1].file, "outward-30.bmp");
  EXPECT_EQ(plain[1].sha256, rows[0].testSha256);  // the image the observer saw
  EXPECT_EQ(plain[1].parameters, rows[0].parameters);
  EXPECT_EQ(plain[0].shaftLengthMm, std::nullopt);
  ASSERT_EQ(mm.size(), 2u);
  EXPECT_EQ(mm[0].shaftLengthMm, 150 / 3.7795275590551185);
  EXPECT_EQ(mm[0].shaftLengthDeg, std::nullopt);
  ASSERT_EQ(deg.size(), 2u);
  EXPECT_NEAR(*deg[0].shaftLengthDeg, 2 * std::atan(*mm[0].shaftLengthMm / 1140) * 180 / M_PI, 1e-12);

  // The summary of examples/data: three observers and ALL in six conditions.
  const auto lines = readSummaryCsv(corpusText(1, "summary.csv"), "summary");
  ASSERT_EQ(lines.size(), 24u);
  EXPECT_EQ(lines[0].observer, "S01");
  EXPECT_EQ(lines[0].condition, "inward-15");
  EXPECT_EQ(lines[0].nSettings, 4u);
  EXPECT_EQ(lines[0].nObservers, 1u);
  EXPECT_EQ(lines[0].kind, 0);
  EXPECT_TRUE(lines[0].sdPx);
  EXPECT_FALSE(lines[0].sdBetweenPx);
  EXPECT_EQ(lines[0].psePx, 128.5);
  EXPECT_EQ(lines[0].cePx, lines[0].psePx - lines[0].shaftLength);
  EXPECT_EQ(lines[0].ceDeg, std::nullopt);
  EXPECT_EQ(lines[3].observer, "ALL");
  EXPECT_EQ(lines[3].nObservers, 3u);
  EXPECT_TRUE(lines[3].sdBetweenPx);
  EXPECT_FALSE(lines[3].sdPx);
  std::size_t fast = 0;
  for (const SummaryLine& line : lines) fast += line.observer == "ALL" ? 0 : line.flags.fast;
  EXPECT_EQ(fast, 1u);
}

// The summary of version 2 of the same data files as version 1's: every
// value both versions hold reads the same, but the bootstrap's ends (another
// method) and the ALL rows' series means, which version 2 takes over the
// observers with both series (here every observer has both).
TEST(FileFormats, VersionTwoSummaryHoldsTheValuesOfVersionOne) {
  const auto v1 = readSummaryCsv(corpusText(1, "summary.csv"), "v1");
  const auto v2 = readSummaryCsv(corpusText(2, "summary.csv"), "v2");
  ASSERT_EQ(v1.size(), v2.size());
  for (std::size_t i = 0; i < v1.size(); ++i) {
    SCOPED_TRACE(v2[i].observer + " " + v2[i].condition);
    SummaryLine shared = v2[i];
    shared.bootLowPx = v1[i].bootLowPx;
    shared.bootHighPx = v1[i].bootHighPx;
    // Only version 2 has these.
    shared.nSettings = v1[i].nSettings;
    shared.sePx = v1[i].sePx;
    shared.df = v1[i].df;
    shared.ceCiLowPct = shared.ceCiHighPct = shared.ceCiLowMm = shared.ceCiHighMm = std::nullopt;
    shared.ceCiLowDeg = shared.ceCiHighDeg = shared.seriesDf = std::nullopt;
    shared.nAsc = shared.nDesc = shared.seriesObservers = std::nullopt;
    shared.flags.fewForBootstrap = false;
    EXPECT_EQ(shared, v1[i]);
    if (v2[i].observer != "ALL") {
      EXPECT_EQ(v2[i].nObservers, 1u);
      EXPECT_FALSE(v2[i].flags.fewForBootstrap);
    } else {
      EXPECT_EQ(v2[i].seriesObservers, v2[i].nObservers);
      EXPECT_NEAR(*v2[i].ascMeanPx - *v2[i].descMeanPx, *v2[i].seriesDiffPx, 1e-9);
    }
  }
}

// The data file and the plan of version 2: the session of version 1 as
// today's yabane writes it, shown on a 1280 x 800 screen. Every value of
// version 1 reads the same; kind and colour are written by name, and the
// images' places are those of the left and right places on that screen.
TEST(FileFormats, VersionTwoDataAndPlanHoldTheValuesOfVersionOne) {
  const auto rows1 = readDataFile(corpusText(1, session + ".csv"), "data");
  const auto rows2 = readDataFile(corpusText(2, session + ".csv"), "data");
  const auto plan1 = readPlan(corpusText(1, session + "_plan.csv"), "plan");
  const auto plan2 = readPlan(corpusText(2, session + "_plan.csv"), "plan");
  EXPECT_EQ(plan2, plan1);
  ASSERT_EQ(rows2.size(), rows1.size());
  for (std::size_t i = 0; i < rows2.size(); ++i) {
    DataRow placed = rows1[i];
    placed.testX = 228;
    placed.comparisonX = 652;
    placed.testY = placed.comparisonY = 200;
    EXPECT_EQ(rows2[i], placed) << "row " << i;
  }
  const std::string text = corpusText(2, session + ".csv");
  EXPECT_NE(text.find(",descending,0,,left,0,0,0,0,outward,red,150,"), std::string::npos);
}

// The steps file of version 2: the same session run again, each trial's
// rows of its last attempt leading from the plan's start size to its data
// row's final size, the time off screen (a pause, the instructions) in
// time_utc and not in t_ms, so that each row's rt_ms is what its confirmation
// time gives less that time.
TEST(FileFormats, VersionTwoStepsHoldTheirValues) {
  const auto rows = readDataFile(corpusText(1, session + ".csv"), "data");
  const auto record = readRecord(corpusText(1, session + "_session.json"), "record");
  const StepsTable steps = readStepsTable(corpusText(2, session + "_steps.csv"), "steps");
  EXPECT_EQ(steps.version, 2);
  ASSERT_EQ(steps.rows.size(), 37u);
  // Attempt 1 from the start to the stop, attempt 2 from the resumption.
  const auto stop = std::ranges::find(steps.rows, std::string("stop"), &StepRow::key);
  ASSERT_NE(stop, steps.rows.end());
  EXPECT_EQ(stop->timeUtc, record.events[1].timeUtc);
  EXPECT_EQ(record.events[1].event, "stopped");
  for (auto it = steps.rows.begin(); it != steps.rows.end(); ++it) {
    EXPECT_EQ(it->attempt, it <= stop ? 1 : 2);
    if (it != steps.rows.begin()) {
      EXPECT_LE(std::prev(it)->timeUtc, it->timeUtc);
    }
    EXPECT_GE(it->timeUtc, record.events[it <= stop ? 0 : 2].timeUtc);
  }
  for (const DataRow& row : rows) {
    SCOPED_TRACE(row.trial);
    const std::int64_t last =
        std::ranges::max(steps.rows | std::views::filter([&](const StepRow& s) { return s.trial == row.trial; }) |
                         std::views::transform(&StepRow::attempt));
    std::vector<StepRow> own;
    for (const StepRow& step : steps.rows)
      if (step.trial == row.trial && step.attempt == last) own.push_back(step);
    ASSERT_NO_FATAL_FAILURE(expectStepsLeadToRow(own, row));
    // Off screen: from each "pause" or "instructions" to its "resume".
    std::int64_t away = 0;
    for (std::size_t i = 0; i < own.size(); ++i)
      if (own[i].key == "resume") away += msBetween(own[i - 1].timeUtc, own[i].timeUtc);
    EXPECT_EQ(msBetween(own.front().timeUtc, row.timeUtc) - away, row.rtMs);
  }
}

// What a later yabane might write: a column more, a column renamed, a
// record of version 2. Each is refused with the format, the versions this
// build reads and where the header differs.
TEST(FileFormats, LaterAndUnknownVersionsAreRefusedNamingTheFormat) {
  const auto withExtraColumn = [](const std::string& text) {
    std::string extra = text;
    for (std::size_t at = extra.find('\n'); at != std::string::npos; at = extra.find('\n', at + 7))
      extra.insert(at, ",extra");
    return extra;
  };
  const std::string dataText = corpusText(2, session + ".csv");
  const std::string dataHeaderV1 = firstLine(corpusText(1, session + ".csv"));
  const std::string dataHeaderV2 = firstLine(dataText);
  const std::string later = "; a data file written by a later yabane needs that yabane to read it";
  std::string renamed = dataText;
  renamed.replace(renamed.find(",seed,"), 6, ",seed_value,");

  struct Case {
    std::string name;
    std::function<void()> read;
    std::string message;
  };
  const auto fromCorpus = [&](const std::string& file, auto reader) {
    return [=] { reader(withExtraColumn(corpusText(1, file)), file); };
  };
  const Case cases[] = {
      {"data file with a column more", fromCorpus(session + ".csv", readDataFile),
       session + ".csv:1: the header is not that of a data file version this build reads (yabane-data-file "
                 "versions 1 to 2): it has 36 fields where version 1 has 35" +
           later + ". The header of version 1: " + dataHeaderV1},
      {"data file with a column renamed", [&] { readDataFile(renamed, "x.csv"); },
       "x.csv:1: the header is not that of a data file version this build reads (yabane-data-file versions 1 to "
       "2): field 3 is not version 2's 'seed'" +
           later + ". The header of version 2: " + dataHeaderV2},
      {"data file of version 2 with a column more", [&] { readDataFile(withExtraColumn(dataText), "x.csv"); },
       "x.csv:1: the header is not that of a data file version this build reads (yabane-data-file versions 1 to "
       "2): it has 47 fields where version 2 has 46" +
           later + ". The header of version 2: " + dataHeaderV2},
      {"forced-choice data file", fromCorpus("F01_19700101T000000Z.csv", readChoiceTable),
       "F01_19700101T000000Z.csv:1: the header is not that of a forced-choice data file version this build reads "
       "(yabane-choice-data version 1): it has 38 fields where version 1 has 37; a forced-choice data file written "
       "by a later yabane needs that yabane to read it. The header of version 1: " +
           firstLine(corpusText(1, "F01_19700101T000000Z.csv"))},
      {"plan", fromCorpus(session + "_plan.csv", readPlan),
       session + "_plan.csv:1: the header is not that of a plan version this build reads (yabane-plan versions 1 to 2): "
                 "it has 19 fields where version 1 has 18; a plan written by a later yabane needs that yabane to "
                 "read it. The header of version 1: " +
           firstLine(corpusText(1, session + "_plan.csv"))},
      {"steps", [&] { readSteps(withExtraColumn(corpusText(2, session + "_steps.csv")), "s.csv"); },
       "s.csv:1: the header is not that of a steps file version this build reads (yabane-steps versions 1 to 2): "
       "it has 8 fields where version 2 has 7; a steps file written by a later yabane needs that yabane to read "
       "it. The header of version 2: attempt,trial,t_ms,key,length,height,time_utc"},
      {"steps of version 1 with a column more", fromCorpus(session + "_steps.csv", readSteps),
       session + "_steps.csv:1: the header is not that of a steps file version this build reads (yabane-steps "
                 "versions 1 to 2): it has 6 fields where version 1 has 5; a steps file written by a later yabane "
                 "needs that yabane to read it. The header of version 1: trial,t_ms,key,length,height"},
      // The closest of version 1's three headers is the one with both optional columns.
      {"manifest", fromCorpus("manifest_mm.csv", readManifest),
       "manifest_mm.csv:1: the header is not that of a manifest version this build reads (yabane-manifest version "
       "1): field 16 is not version 1's 'shaft_length_deg'; a manifest written by a later yabane needs that "
       "yabane to read it. The header of version 1: " +
           firstLine(corpusText(1, "manifest_mm_deg.csv"))},
      {"summary", fromCorpus("summary.csv", readSummaryCsv),
       "summary.csv:1: the header is not that of a summary version this build reads (yabane-summary versions 1 to "
       "2): it has 24 fields where version 1 has 23; a summary written by a later yabane needs that yabane to "
       "read it. The header of version 1: " +
           firstLine(corpusText(1, "summary.csv"))},
      {"summary of version 2 with a column more",
       [&] { readSummaryCsv(withExtraColumn(corpusText(2, "summary.csv")), "s.csv"); },
       "s.csv:1: the header is not that of a summary version this build reads (yabane-summary versions 1 to 2): "
       "it has 39 fields where version 2 has 38; a summary written by a later yabane needs that yabane to read "
       "it. The header of version 2: " +
           firstLine(corpusText(2, "summary.csv"))},
  };
  for (const Case& c : cases) {
    try {
      c.read();
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.what(), c.message) << c.name;
    }
  }
}

TEST(FileFormats, RecordsOfALaterOrUnknownFormatAreRefused) {
  const std::string v1 = corpusText(1, session + "_session.json");
  const auto keyed = [&](const std::string& keys) { return "{\n  " + keys + "," + v1.substr(1); };
  const std::pair<std::string, std::string> cases[] = {
      {keyed(R"("format": "yabane-session-record", "format_version": 2)"),
       "s_session.json: key 'format_version': version 2 of yabane-session-record is newer than this build reads "
       "(version 1); a session record written by a later yabane needs that yabane to read it"},
      {keyed(R"("format": "yabane-session-record", "format_version": 0)"),
       "s_session.json: key 'format_version': version 0 of yabane-session-record was never written; this build "
       "reads version 1"},
      {keyed(R"("format": "yabane-plan", "format_version": 1)"),
       "s_session.json: key 'format': 'yabane-plan' is not \"yabane-session-record\""},
      {keyed(R"("format": "yabane-session-record")"), "s_session.json: key 'format_version': is missing"},
      {keyed(R"("format_version": 1)"), "s_session.json: key 'format': is missing"},
      {keyed(R"("format": "yabane-session-record", "format_version": 1.5)"),
       "s_session.json: key 'format_version': must be a whole number from -9223372036854775808 to "
       "9223372036854775807"},
  };
  for (const auto& [text, message] : cases) {
    try {
      readRecord(text, "s_session.json");
      ADD_FAILURE() << message << ": accepted";
    } catch (const InputError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  // Version 1 with its keys, as written from now on, reads as without them.
  EXPECT_EQ(readRecord(keyed(R"("format": "yabane-session-record", "format_version": 1)"), "s"),
            readRecord(v1, "s"));
}

// A record written before records named their format is written again with
// the two keys first and every other byte as it was.
TEST(FileFormats, ARecordOfVersionOneIsWrittenAgainWithItsFormatNamed) {
  const std::string v1 = corpusText(1, session + "_session.json");
  const std::string expected =
      "{\n  \"format\": \"yabane-session-record\",\n  \"format_version\": 1," + v1.substr(1);
  EXPECT_EQ(formatRecord(readRecord(v1, "s")), expected);
}

}  // namespace
}  // namespace yabane::study
