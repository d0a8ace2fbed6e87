/*
 * Tests that a session record survives formatRecord and readRecord unchanged, and that readRecord
 * refuses malformed or out-of-range text with an InputError naming the file and the key.
 * sampleRecord fills every field with demanding values, and changed edits one piece of its
 * formatted text, so each fault case differs from a valid record in a single place.
 */
#include "session_record.h"

#include <gtest/gtest.h>

#include "input_error_check.h"

namespace yabane::study {
namespace {

// The values test the edges: the largest uint64 seed, a non-ASCII observer, embedded texts with
// quotes, commas, CRLF and newlines, a negative screen x, and an event with no screen.
SessionRecord sampleRecord() {
  SessionRecord r;
  r.version = "0.1.0";
  r.qtVersion = "6.4.2";
  r.observer = "観察者";
  r.session = "観察者_20261217T101500Z";
  r.startUtc = "2026-12-17T10:15:00.000Z";
  r.seed = 18446744073709551615ull;
  r.seedFromDesign = true;
  r.design = {"/lab/design.json", std::string(64, 'a'), "{\n  \"conditions\": \"c.csv\"\n}\n"};
  r.conditions = {"/lab/c.csv", std::string(64, 'b'), "condition,kind\r\n\"a,\"\"b\",inward\r\n"};
  r.trials = 24;
  r.pxPerMm = 3.7795275590551185;
  r.pxPerMmSource = PxPerMmSource::Calibration;
  ScreenInfo screen{1, "HDMI-1", "ACME", "View 24", "S123", -1920, 0, 1920, 1080, 1.25, 527.04, 296.46};
  r.events = {{"started", r.startUtc, 0, screen, ""},
              {"interrupted", "2026-12-17T10:30:00.000Z", 2, std::nullopt, "last row confirmed at x"},
              {"resumed", "2026-12-17T10:30:00.000Z", 2, screen, ""}};
  return r;
}

TEST(SessionRecord, ReadsBackWhatItWrites) {
  SessionRecord withNone = sampleRecord();
  // A second record, with no calibration, a viewing distance and a seed not from the design,
  // covers the optional and alternative fields.
  withNone.pxPerMm.reset();
  withNone.pxPerMmSource = PxPerMmSource::None;
  withNone.viewingDistanceMm = 570;
  withNone.seedFromDesign = false;
  for (const SessionRecord& r : {sampleRecord(), withNone}) {
    const std::string text = formatRecord(r);
    EXPECT_EQ(readRecord(text, "s.json"), r) << text;
    EXPECT_TRUE(text.ends_with("}\n"));
  }
  const std::string text = formatRecord(withNone);
  // An absent px_per_mm is written as null, and the seed as its full integer, which a double could
  // not hold exactly.
  EXPECT_NE(text.find("\"px_per_mm\": null"), std::string::npos);
  EXPECT_NE(text.find("\"px_per_mm_source\": \"none\""), std::string::npos);
  EXPECT_NE(text.find("\"seed\": 18446744073709551615"), std::string::npos);
}

// The sample record's text with its first `from` replaced by `to`.
std::string changed(const std::string& from, const std::string& to) {
  std::string text = formatRecord(sampleRecord());
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

TEST(SessionRecord, FaultsNameTheFileAndTheKey) {
  // Keys are named by their path, with dots between objects and an index for array items. Whole
  // numbers are checked against the range of their field, int64 for trials and int32 for a
  // screen's x, while -1e999, beyond a double, already fails in the parser.
  const std::pair<std::string, std::string> cases[] = {
      {changed("\"seed\": 18446744073709551615", "\"seed\": -1"), "s.json: key 'seed': must be a whole number"},
      {changed("\"trials\": 24", "\"trials\": \"24\""), "s.json: key 'trials': must be a whole number"},
      {changed("\"sha256\": \"bbbb", "\"sha\": \"bbbb"), "s.json: key 'conditions.sha256': is missing"},
      {changed("\"width\": 1920", "\"width\": 1.5"), "s.json: key 'events[0].screen.geometry.width': must be a whole number"},
      {changed("\"calibration\"", "\"guess\""), "s.json: key 'px_per_mm_source': must be \"design\", \"calibration\" or \"none\""},
      {"[]", "s.json: key '(top)': must be an object"},
      {changed("\"trials\": 24", "\"trials\": 18446744073709551615"),
       "s.json: key 'trials': must be a whole number from -9223372036854775808 to 9223372036854775807"},
      {changed("\"x\": -1920", "\"x\": 2147483648"),
       "s.json: key 'events[0].screen.geometry.x': must be a whole number from -2147483648 to 2147483647"},
      {changed("\"seed_source\": \"design\"", "\"seed_source\": \"designed\""),
       "s.json: key 'seed_source': must be \"design\" or \"drawn\""},
      {changed("\"trials\": 24", "\"trials\": -1e999"), "s.json: not JSON: "},
  };
  for (const auto& [text, message] : cases) expectInputError([&] { readRecord(text, "s.json"); }, message);
  // An unterminated object also fails in the parser.
  expectInputError([] { readRecord("{", "s.json"); }, "s.json: not JSON: ");
}

// A calibration or a distance from which a size in mm would not be a finite
// number, and a NUL, which would cut a text short, are refused.
TEST(SessionRecord, HostileValuesNameTheKey) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {changed("\"px_per_mm\": 3.7795275590551185", "\"px_per_mm\": 1e-320"),
       "s.json: key 'px_per_mm': 1e-320 is not a number from 0.01 to 1000"},
      {changed("\"viewing_distance_mm\": null", "\"viewing_distance_mm\": 1e300"),
       "s.json: key 'viewing_distance_mm': 1e+300 is not a number from 1 to 1000000"},
      {changed("\"device_pixel_ratio\": 1.25", "\"device_pixel_ratio\": 1e999"), "s.json: not JSON: "},
      {changed("\"observer\": \"観察者\"", "\"observer\": \"a\\u0000b\""),
       "s.json: key 'observer': a text cannot hold the character \\u0000"},
      {changed("\"note\": \"last row", "\"note\": \"\\u0000last row"),
       "s.json: key 'events[1].note': a text cannot hold the character \\u0000"},
      {changed("\"version\": \"0.1.0\"", "\"version\": \"0.1\0.0\""s),
       "s.json: not JSON: a NUL byte at line 5, column 18"},
  };
  for (const auto& [text, message] : cases) expectInputError([&] { readRecord(text, "s.json"); }, message);
}

}  // namespace
}  // namespace yabane::study
