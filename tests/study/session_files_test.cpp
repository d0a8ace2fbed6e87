/*
 * Tests how a session's files are named from a folder, an observer and a start time, and the two
 * UTC time formats those names and records use. compactUtc gives the whole-second form used in
 * file names and isoUtc the millisecond form, which isIsoUtc checks. sessionFiles builds the names
 * and paths of a session, and filesBeside recovers the rest of them from a data file's path.
 */
#include "session_files.h"

#include <gtest/gtest.h>

namespace yabane::study {
namespace {

using namespace std::chrono;

// Builds a UTC time from milliseconds since the Unix epoch; a negative count lies before it.
UtcTime at(long long msSinceEpoch) { return UtcTime(milliseconds(msSinceEpoch)); }

TEST(SessionFiles, TimesInUtc) {
  struct Case {
    long long ms;
    const char* compact;
    const char* iso;
  };
  // The -1 case shows that a time before the epoch falls back to the previous second rather than
  // toward zero.
  const Case cases[] = {
      {1797502500000, "20261217T101500Z", "2026-12-17T10:15:00.000Z"},
      {1797502503250, "20261217T101503Z", "2026-12-17T10:15:03.250Z"},
      {1797502503999, "20261217T101503Z", "2026-12-17T10:15:03.999Z"},  // cut, not rounded up
      {951782400001, "20000229T000000Z", "2000-02-29T00:00:00.001Z"},
      {-1, "19691231T235959Z", "1969-12-31T23:59:59.999Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compactUtc(at(c.ms)), c.compact) << c.ms;
    EXPECT_EQ(isoUtc(at(c.ms)), c.iso) << c.ms;
  }
}

TEST(SessionFiles, TheFormOfATime) {
  const std::pair<const char*, bool> cases[] = {
      {"2026-12-17T10:15:03.250Z", true},
      {"1969-12-31T23:59:59.999Z", true},
      {"2026-12-17T10:15:03.25", false},  // cut short
      {"2026-12-17T10:15:0", false},
      {"2026-12-17T10:15:03.250", false},
      {"2026-12-17T10:15:03.250Z ", false},
      {"2026-12-17 10:15:03.250Z", false},
      {"2026-12-17T10:15:03,250Z", false},
      {"2026-12-1xT10:15:03.250Z", false},
      {"", false},
  };
  // isIsoUtc accepts only isoUtc's exact layout: a T, a point followed by three fraction digits,
  // and a final Z with nothing after it.
  for (const auto& [text, form] : cases) EXPECT_EQ(isIsoUtc(text), form) << text;
  EXPECT_TRUE(isIsoUtc(isoUtc(at(1797502503250))));
}

TEST(SessionFiles, NamesOfASession) {
  const SessionFiles f = sessionFiles("out", "観察者1", at(1797502503250));
  EXPECT_EQ(f.name, "観察者1_20261217T101503Z");
  EXPECT_EQ(f.data, "out/観察者1_20261217T101503Z.csv");
  EXPECT_EQ(f.plan, "out/観察者1_20261217T101503Z_plan.csv");
  EXPECT_EQ(f.record, "out/観察者1_20261217T101503Z_session.json");
  EXPECT_EQ(f.steps, "out/観察者1_20261217T101503Z_steps.csv");
  // The second session of the observer in that second.
  const SessionFiles second = sessionFiles("out", "観察者1", at(1797502503250), 2);
  EXPECT_EQ(second.name, "観察者1_20261217T101503Z-2");
  EXPECT_EQ(second.data, "out/観察者1_20261217T101503Z-2.csv");
  EXPECT_EQ(second.record, "out/観察者1_20261217T101503Z-2_session.json");
  // An empty folder gives a bare file name, and a folder already ending in a slash gets no second
  // one.
  EXPECT_EQ(sessionFiles("", "a", at(0)).data, "a_19700101T000000Z.csv");
  EXPECT_EQ(sessionFiles("/tmp/", "a", at(0)).data, "/tmp/a_19700101T000000Z.csv");
}

TEST(SessionFiles, FilesBesideADataFile) {
  for (const std::string folder : {"", "out/", "/a/b.csv/"}) {
    // Numbered names and a folder named like a data file check that filesBeside finds the same
    // names sessionFiles made.
    const SessionFiles made = sessionFiles(folder, "obs", at(1797502503250), folder.empty() ? 1 : 12);
    const auto found = filesBeside(made.data);
    ASSERT_TRUE(found) << folder;
    EXPECT_EQ(found->name, made.name);
    EXPECT_EQ(found->plan, made.plan);
    EXPECT_EQ(found->record, made.record);
    EXPECT_EQ(found->steps, made.steps);
  }
  // Refused: an upper-case ending, another ending, an empty name before .csv, and no ending at
  // all.
  for (const std::string bad : {"obs.CSV", "obs_plan.json", ".csv", "dir/.csv", "obs"}) EXPECT_FALSE(filesBeside(bad)) << bad;
}

}  // namespace
}  // namespace yabane::study
