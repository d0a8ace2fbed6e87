// Runs the built yabane-study web and import as a script would: a design's
// study folder and JATOS archive, and the browser's data of sessions made by
// the core (simulate's files turned into jsPsych's trials, as the page
// records them) imported, verified, summarised and fitted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>

#include "csv.h"
#include "program.h"
#include "session_record.h"
#include "sha256.h"
#include "zip_archive.h"

namespace yabane::study {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;
using testing_io::Outcome;
using testing_io::TempDir;

std::string readText(const std::string& path) {
  const auto bytes = testing_io::readFile(path);
  return {bytes.begin(), bytes.end()};
}
void writeText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  testing_io::writeFile(path, {text.begin(), text.end()});
}

// Every file under a folder, by its path inside it.
std::set<std::string> filesUnder(const std::string& folder) {
  std::set<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& item : fs::recursive_directory_iterator(folder))
    if (item.is_regular_file()) names.insert(fs::relative(item.path(), folder).generic_string());
  return names;
}

// A cell of a data file as the page records it (web/core/index.mjs): text
// columns as text, an empty cell as null, the seed as its decimal text,
// every other cell as the number it reads as.
Json recorded(const std::string& column, const std::string& cell) {
  static const std::set<std::string> text{"observer", "session", "condition", "series", "block", "test_side", "kind",
                                          "colour", "test_sha256", "comparison_sha256", "time_utc", "procedure",
                                          "comparison_side", "response"};
  if (text.contains(column)) return cell;
  if (cell.empty()) return nullptr;
  if (column == "seed") return cell;
  return Json::parse(cell);
}

// The jsPsych trials a browser records for a session whose data file (made
// by simulate) is at the path: the session trial, a calibration when
// px_per_mm is given, then a trial per row, with jsPsych's own keys too.
Json browserTrials(const std::string& dataFile, const std::string& designFile, const std::string& trialType,
                   std::optional<double> pxPerMm = std::nullopt) {
  const std::vector<CsvRecord> records = readCsv(readText(dataFile));
  const auto& header = records.front().fields;
  const std::string observer = records.at(1).fields.at(0), session = records.at(1).fields.at(1);
  const std::string seed = records.at(1).fields.at(2);
  const Json design = Json::parse(readText(designFile));
  const std::string conditions = design.at("conditions");
  Json trials = Json::array();
  trials.push_back({{"trial_type", "html-keyboard-response"}, {"rt", 900}, {"trial_index", 0}});
  trials.push_back({{"trial_type", "yabane-session"},
                    {"yabane_format", "yabane-web-session 1"},
                    {"participant", observer},
                    {"seed", seed},
                    {"session", session},
                    {"started_utc", "1970-01-01T00:00:00.000Z"},
                    {"design", readText(designFile)},
                    {"conditions", {{conditions, readText((fs::path(designFile).parent_path() / conditions).string())}}},
                    {"user_agent", "Mozilla/5.0 (X11; Linux x86_64) Chrome/120"},
                    {"device_pixel_ratio", 2},
                    {"screen_width", 1920},
                    {"screen_height", 1080},
                    {"window_width", 1600},
                    {"window_height", 900},
                    {"trial_index", 1}});
  if (pxPerMm) trials.push_back({{"trial_type", "yabane-calibration"}, {"px_per_mm", *pxPerMm}, {"card_width_px", 323}});
  for (std::size_t r = 1; r < records.size(); ++r) {
    Json trial = {{"trial_type", trialType}, {"rt", 1234}, {"trial_index", trials.size()}};
    for (std::size_t c = 0; c < header.size(); ++c) trial[header[c]] = recorded(header[c], records[r].fields[c]);
    trial["one_to_one"] = true;
    trial["key_to_frame_ms"] = 8.3;
    trials.push_back(trial);
  }
  return trials;
}

// jsPsych's CSV of the trials: one header row of every key, in the order
// first met; a nested value as its JSON text.
std::string jsPsychCsv(const Json& trials) {
  std::vector<std::string> keys;
  for (const Json& t : trials)
    for (const auto& [key, value] : t.items())
      if (std::ranges::find(keys, key) == keys.end()) keys.push_back(key);
  std::string csv = csvLine(keys);
  for (const Json& t : trials) {
    std::vector<std::string> cells;
    for (const std::string& key : keys) {
      const auto found = t.find(key);
      cells.push_back(found == t.end() || found->is_null() ? "" : found->is_string() ? found->get<std::string>() : found->dump());
    }
    csv += csvLine(cells);
  }
  return csv;
}

class WebCli : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"conditions.csv", "design.json", "constant.json"})
      fs::copy_file(fs::path(YABANE_EXAMPLES) / name, dir / name);
    // The web build's assets as the contract lays them out.
    writeText(dir / "assets/study/index.html",
              "<!doctype html>\n<html><head><meta charset=\"utf-8\"><link rel=\"stylesheet\" href=\"style.css\">"
              "<link rel=\"stylesheet\" href=\"jspsych/jspsych.css\"><script src=\"jspsych/jspsych.js\"></script>"
              "<script type=\"module\" src=\"study.mjs\"></script></head><body></body></html>\n");
    writeText(dir / "assets/study/study.mjs", "import './yabane-plugins.mjs';\n");
    writeText(dir / "assets/study/style.css", "body { background: #808080; }\n");
    writeText(dir / "assets/yabane-core.mjs", "export default 1;\n");
    writeText(dir / "assets/yabane-plugins.mjs", "export {};\n");
    writeText(dir / "assets/yabane-plugins.js", "var x;\n");
    writeText(dir / "assets/jspsych/jspsych.js", "var jsPsych;\n");
    writeText(dir / "assets/jspsych/jspsych.css", "\n");
  }

  Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), YABANE_STUDY);
    return testing_io::runProgram(args, dir.path());
  }
  // simulate's session of the design: its data file's path.
  std::string simulated(const std::string& design, const std::string& folder, const std::string& observer) {
    const Outcome sim = run({"simulate", design, "--observer", observer, "--out", folder, "--seed", "5", "--pse-px", "8",
                             "--sigma-px", "4"});
    EXPECT_EQ(sim.status, 0) << sim.err;
    return dir / (folder + "/" + observer + "_19700101T000000Z.csv");
  }

  TempDir dir;
};

TEST_F(WebCli, StudyFolderHoldsTheAssetsThePageAndTheDesign) {
  const Outcome web = run({"web", "design.json", "--out", "site", "--assets", "assets"});
  ASSERT_EQ(web.status, 0) << web.err;
  EXPECT_EQ(filesUnder(dir / "site"),
            (std::set<std::string>{"conditions.csv", "design.json", "index.html", "jspsych/jspsych.css", "jspsych/jspsych.js",
                                   "study.mjs", "style.css", "yabane-core.mjs", "yabane-plugins.js", "yabane-plugins.mjs",
                                   "yabane-web.json"}));
  EXPECT_EQ(readText(dir / "site/design.json"), readText(dir / "design.json"));
  EXPECT_EQ(readText(dir / "site/conditions.csv"), readText(dir / "conditions.csv"));
  EXPECT_EQ(readText(dir / "site/index.html"), readText(dir / "assets/study/index.html"));

  // Written again into the same folder: a file the assets no longer have goes,
  // a file of the person's own stays.
  writeText(dir / "site/notes.txt", "mine\n");
  fs::remove(dir / "assets/yabane-plugins.js");
  ASSERT_EQ(run({"web", "design.json", "--out", "site", "--assets", "assets"}).status, 0);
  EXPECT_FALSE(fs::exists(dir / "site/yabane-plugins.js"));
  EXPECT_EQ(readText(dir / "site/notes.txt"), "mine\n");
}

TEST_F(WebCli, BadInputWritesNothing) {
  writeText(dir / "full/keep.txt", "someone's\n");
  writeText(dir / "bad.json", "{\"conditions\": \"conditions.csv\", \"reps\": -1}");
  writeText(dir / "sub/outside.json", "{\"conditions\": \"../conditions.csv\"}");
  writeText(dir / "noassets/readme", "x");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"web", "bad.json", "--out", "o", "--assets", "assets", "--jatos", "o.jzip"}, "bad.json: key 'reps'"},
      {{"web", "design.json", "--out", "full", "--assets", "assets"}, "is no web study folder of ours"},
      {{"web", "sub/outside.json", "--out", "o", "--assets", "assets"}, "'../conditions.csv': a web study needs"},
      {{"web", "design.json", "--out", "o", "--assets", "noassets"}, "noassets: holds no study/index.html"},
      {{"web", "design.json", "--out", "o", "--assets", "assets", "--jatos", "design.json"}, "is the input"},
  };
  for (const auto& c : cases) {
    const Outcome out = run(c.args);
    EXPECT_EQ(out.status, 2) << c.args[1];
    EXPECT_NE(out.err.find(c.message), std::string::npos) << out.err;
    EXPECT_FALSE(fs::exists(dir / "o")) << out.err;
    EXPECT_FALSE(fs::exists(dir / "o.jzip"));
    EXPECT_EQ(filesUnder(dir / "full"), std::set<std::string>{"keep.txt"});
  }
}

// The .jas as JATOS documents its study export: {"version": "3", "data":
// {...}} with the study's, its components' and its batches' properties;
// every file the page loads is in the archive under dirName.
TEST_F(WebCli, JatosArchiveIsAStudyJatosImports) {
  const Outcome web = run({"web", "design.json", "--out", "site", "--assets", "assets", "--jatos", "study.jzip"});
  ASSERT_EQ(web.status, 0) << web.err;
  const std::string bytes = readText(dir / "study.jzip");
  const std::vector<ZipEntry> entries = readZipArchive(bytes, "study.jzip");
  std::vector<ZipEntry> jas;
  for (const ZipEntry& e : entries)
    if (e.name.ends_with(".jas")) jas.push_back(e);
  ASSERT_EQ(jas.size(), 1u);
  const Json study = Json::parse(jas[0].bytes);
  EXPECT_EQ(study.at("version"), "3");  // a text, as JATOS writes it
  const Json& data = study.at("data");
  const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  EXPECT_TRUE(std::regex_match(data.at("uuid").get<std::string>(), uuid));
  EXPECT_EQ(jas[0].name, data.at("uuid").get<std::string>() + ".jas");
  for (const char* key : {"title", "description", "dirName", "comments"}) EXPECT_TRUE(data.at(key).is_string()) << key;
  for (const char* key : {"jsonData", "endRedirectUrl", "studyEntryMsg"}) EXPECT_TRUE(data.contains(key)) << key;
  ASSERT_EQ(data.at("componentList").size(), 1u);
  const Json& component = data.at("componentList")[0];
  EXPECT_TRUE(std::regex_match(component.at("uuid").get<std::string>(), uuid));
  EXPECT_EQ(component.at("htmlFilePath"), "index.html");
  EXPECT_EQ(component.at("active"), true);
  EXPECT_TRUE(component.at("reloadable").is_boolean());
  ASSERT_EQ(data.at("batchList").size(), 1u);
  EXPECT_TRUE(data.at("batchList")[0].at("allowedWorkerTypes").is_array());
  EXPECT_EQ(data.at("batchList")[0].at("active"), true);

  // The folder's files, every one, under dirName; the page loads jatos.js,
  // which JATOS serves, and every other file it names is there.
  const std::string folder = data.at("dirName").get<std::string>() + "/";
  EXPECT_TRUE(std::regex_match(folder, std::regex("[A-Za-z0-9_-]+/")));
  std::set<std::string> archived;
  std::string page;
  for (const ZipEntry& e : entries) {
    if (e.name == jas[0].name) continue;
    ASSERT_TRUE(e.name.starts_with(folder)) << e.name;
    archived.insert(e.name.substr(folder.size()));
    if (e.name == folder + "index.html") page = e.bytes;
    else EXPECT_EQ(e.bytes, readText(dir / ("site/" + e.name.substr(folder.size())))) << e.name;
  }
  EXPECT_EQ(archived, filesUnder(dir / "site"));
  const std::regex loaded(R"re((?:src|href)="([^"]+)")re");
  std::set<std::string> named;
  for (auto m = std::sregex_iterator(page.begin(), page.end(), loaded); m != std::sregex_iterator(); ++m) named.insert((*m)[1]);
  EXPECT_TRUE(named.contains("jatos.js"));
  named.erase("jatos.js");
  EXPECT_EQ(named.size(), 4u);
  for (const std::string& name : named) EXPECT_TRUE(archived.contains(name)) << name;

  // The same design, the same archive; another design, another study.
  ASSERT_EQ(run({"web", "design.json", "--out", "site2", "--assets", "assets", "--jatos", "again.jzip"}).status, 0);
  EXPECT_EQ(readZipArchive(readText(dir / "again.jzip"), "again.jzip"), entries);
  ASSERT_EQ(run({"web", "constant.json", "--out", "site3", "--assets", "assets", "--jatos", "other.jzip"}).status, 0);
  EXPECT_EQ(readText(dir / "other.jzip").find(data.at("uuid").get<std::string>()), std::string::npos);
}

// A session as the browser records it, imported: the same data file as the
// lab's session of the same trials, byte for byte, a record of what the
// browser recorded, and verify and summary read it unchanged.
TEST_F(WebCli, AdjustmentSessionFromJsonIsTheLabsDataFile) {
  const std::string data = simulated("design.json", "sim", "W01");
  writeText(dir / "W01.json", browserTrials(data, dir / "design.json", "yabane-adjustment", 3.78).dump());
  const Outcome imported = run({"import", "W01.json", "--out", "in"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(imported.err, "in/W01_19700101T000000Z.csv: 24 trials (adjustment) of 24\n");
  EXPECT_EQ(readText(dir / "in/W01_19700101T000000Z.csv"), readText(data));

  const SessionRecord record = readRecord(readText(dir / "in/W01_19700101T000000Z_session.json"), "record");
  const SessionRecord lab = readRecord(readText(dir / "sim/W01_19700101T000000Z_session.json"), "lab");
  EXPECT_EQ(record.observer, "W01");
  EXPECT_EQ(record.seed, lab.seed);
  EXPECT_TRUE(record.seedFromDesign);
  EXPECT_EQ(record.design.sha256, sha256Hex(readText(dir / "design.json")));
  EXPECT_EQ(record.conditions.sha256, lab.conditions.sha256);
  EXPECT_EQ(record.trials, lab.trials);
  EXPECT_EQ(record.pxPerMm, 3.78);
  EXPECT_EQ(record.pxPerMmSource, PxPerMmSource::Calibration);
  ASSERT_EQ(record.events.size(), 2u);
  EXPECT_EQ(record.events[0].screen->width, 1920);
  EXPECT_EQ(record.events[0].screen->devicePixelRatio, 2);
  EXPECT_NE(record.events[0].note.find("Chrome/120"), std::string::npos);
  EXPECT_EQ(record.events[1].event, "completed");
  EXPECT_EQ(record.events[1].trialsDone, 24);

  const Outcome verify = run({"verify", "in/W01_19700101T000000Z.csv"});
  EXPECT_EQ(verify.status, 0) << verify.out << verify.err;
  EXPECT_EQ(verify.out, "24 rows verified\n");
  const Outcome summary = run({"summary", "in/W01_19700101T000000Z.csv"});
  EXPECT_EQ(summary.status, 0) << summary.err;
  EXPECT_EQ(summary.out, run({"summary", "sim/W01_19700101T000000Z.csv"}).out);

  // The same data again: the same files, no clash.
  EXPECT_EQ(run({"import", "W01.json", "--out", "in"}).status, 0);
}

// Forced choice from jsPsych's CSV and from a JATOS results archive of two
// participants: each session's data file the lab's, and fit reads them.
TEST_F(WebCli, ForcedChoiceFromCsvAndJatosResults) {
  // The example's constant stimuli at 2 repetitions: 108 trials a session,
  // each of whose images the import draws again (in time under the
  // sanitizers too).
  writeText(dir / "few.json", R"({"conditions": "conditions.csv", "procedure": "constant", "seed": 20261217,
    "levels_px": [-40, -30, -20, -10, 0, 10, 20, 30, 40], "reps": 2, "side": "balanced"})");
  const std::string a = simulated("few.json", "sim", "F01"), b = simulated("few.json", "sim", "F02");
  const Json trialsA = browserTrials(a, dir / "few.json", "yabane-forced-choice");
  const Json trialsB = browserTrials(b, dir / "few.json", "yabane-forced-choice");
  writeText(dir / "F01.csv", jsPsychCsv(trialsA));
  writeText(dir / "results.zip", zipArchive({{"metadata.json", "{}"},
                                             {"study_result_7/comp-result_9/data.txt", trialsB.dump()},
                                             {"study_result_8/comp-result_10/data.txt", ""}}));
  const Outcome imported = run({"import", "F01.csv", "results.zip", "--out", "in"});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(readText(dir / "in/F01_19700101T000000Z.csv"), readText(a));
  EXPECT_EQ(readText(dir / "in/F02_19700101T000000Z.csv"), readText(b));
  const SessionRecord record = readRecord(readText(dir / "in/F02_19700101T000000Z_session.json"), "record");
  EXPECT_EQ(record.pxPerMmSource, PxPerMmSource::None);
  EXPECT_NE(record.events[0].note.find("results.zip:study_result_7/comp-result_9/data.txt"), std::string::npos);
  EXPECT_EQ(run({"verify", "in/F02_19700101T000000Z.csv"}).out, "108 rows verified\n");
  const Outcome fit = run({"fit", "in/F01_19700101T000000Z.csv", "in/F02_19700101T000000Z.csv", "--bootstrap", "20"});
  EXPECT_EQ(fit.status, 0) << fit.err;
  EXPECT_EQ(fit.out, run({"fit", a, b, "--bootstrap", "20"}).out);
}

// The web data of every version ever written reads, as JSON and as CSV,
// into one data file whose rows verify.
TEST_F(WebCli, KeptWebDataReads) {
  const std::string v1 = std::string(YABANE_FORMATS) + "/v1/W01_web_session";
  const Outcome json = run({"import", v1 + ".json", "--out", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  const Outcome csv = run({"import", v1 + ".csv", "--out", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(readText(dir / "json/W01_19700101T000000Z.csv"), readText(dir / "csv/W01_19700101T000000Z.csv"));
  EXPECT_EQ(run({"verify", "json/W01_19700101T000000Z.csv"}).out, "4 rows verified\n");
  EXPECT_EQ(readRecord(readText(dir / "csv/W01_19700101T000000Z_session.json"), "record").pxPerMm, 3.7795275590551185);
}

// Each bad input: exit 2, the message naming the file and the row, nothing
// written.
TEST_F(WebCli, BadDataIsRefusedByFileAndRow) {
  const std::string data = simulated("design.json", "sim", "W01");
  const Json good = browserTrials(data, dir / "design.json", "yabane-adjustment");
  // A good session beside each bad file: nothing of it is written either.
  writeText(dir / "W02.json",
            browserTrials(simulated("design.json", "sim", "W02"), dir / "design.json", "yabane-adjustment").dump());
  const auto edited = [&](const std::function<void(Json&)>& edit) {
    Json t = good;
    edit(t);
    return t.dump();
  };
  const std::string tamperedHash(64, 'a');
  // In the CSV the design's text spans lines: the row is named by the line
  // it is on.
  const std::string csv = jsPsychCsv(good);
  const std::size_t hashAt = csv.find(good[5]["test_sha256"].get<std::string>());
  const struct {
    std::string name, bytes, message;
  } cases[] = {
      {"tampered.json", edited([&](Json& t) { t[4]["test_sha256"] = tamperedHash; }),
       "tampered.json: row 5: not what was drawn: trial 3: test_sha256 " + tamperedHash},
      {"moved.json", edited([](Json& t) { t[6]["final_length"] = t[6]["final_length"].get<int>() + 1; }),
       "moved.json: row 7: not what was drawn: trial 5: comparison_sha256"},
      {"missing.json", edited([](Json& t) { t[3].erase("rt_ms"); }), "missing.json: row 4: column 'rt_ms': is missing"},
      {"badcell.json", edited([](Json& t) { t[3]["rep"] = "two"; }), "badcell.json: row 4: column 'rep': 'two' is not"},
      {"other.json", edited([](Json& t) { t[3]["observer"] = "W02"; }), "other.json: row 4: column 'observer': 'W02' is not"},
      {"later.json", edited([](Json& t) { t[1]["yabane_format"] = "yabane-web-session 2"; }),
       "later.json: row 2: column 'yabane_format': 'yabane-web-session 2' is a version this build does not read"},
      {"foreign.json", edited([](Json& t) { t[1]["yabane_format"] = "something"; }), "not yabane's web data"},
      {"jspsych.json", "[{\"trial_type\": \"html-keyboard-response\", \"rt\": 5}]", "jspsych.json: not yabane's web data"},
      {"image.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), "image.png: neither JSON nor CSV"},
      {"broken.json", "[{\"trial_type\": ", "broken.json: not JSON"},
      {"empty.zip", zipArchive({{"readme.txt", "x"}}), "empty.zip: a zip archive, but no JATOS results archive"},
      {"tampered.csv", std::string(csv).replace(hashAt, 64, tamperedHash),
       "tampered.csv:" + std::to_string(std::count(csv.begin(), csv.begin() + std::ptrdiff_t(hashAt), '\n') + 1) +
           ": not what was drawn: trial 4: test_sha256 " + tamperedHash},
  };
  for (const auto& c : cases) {
    writeText(dir / c.name, c.bytes);
    const Outcome out = run({"import", "W02.json", c.name, "--out", "in"});
    EXPECT_EQ(out.status, 2) << c.name << ": " << out.err;
    EXPECT_NE(out.err.find(c.message), std::string::npos) << c.name << ": " << out.err;
    EXPECT_FALSE(fs::exists(dir / "in")) << c.name;
  }
}

}  // namespace
}  // namespace yabane::study
