// The module's exports (embind): the images of a condition, the columns and
// names of the data files, and the classes of web_study.h. index.mjs is the
// face of these; nothing here is called from elsewhere.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "bmp.h"
#include "choice_file.h"
#include "choice_plan.h"
#include "conditions.h"
#include "csv.h"
#include "data_file.h"
#include "file_name.h"
#include "plan.h"
#include "rendering.h"
#include "session_files.h"
#include "web_study.h"
#include "web_text.h"
#include "yabane_version.h"

namespace yabane::web {

nlohmann::json parametersJson(const study::Parameters& parameters) {
  nlohmann::json cells = nlohmann::json::object();
  for (const study::ParameterInfo& p : study::parameterInfo) {
    const std::int32_t v = parameters[p.parameter];
    const bool named = !p.items.empty() && v >= 0 && std::size_t(v) < p.items.size();
    cells[std::string(p.option)] = named ? std::string(p.items[std::size_t(v)]) : std::to_string(v);
  }
  return cells;
}

namespace {

using emscripten::val;

// A condition of the page, {option: text}, converted as a conditions file's
// row is: the same rule, the same messages (the file named "condition").
study::Parameters parametersOf(const std::string& conditionJson) {
  const nlohmann::json cells = nlohmann::json::parse(conditionJson);
  std::vector<std::string> header{"condition"}, row{"condition"};
  for (const auto& [option, text] : cells.items()) {
    if (option == "condition") {
      row.front() = text.get<std::string>();
      continue;
    }
    header.push_back(option);
    row.push_back(text.get<std::string>());
  }
  const std::vector<study::Condition> conditions = study::readConditions(study::csvLine(header) + study::csvLine(row), "condition");
  if (!conditions.front().degrees.empty())
    throw std::runtime_error("condition: a size in degrees needs the screen's calibration: draw the plan's trial, whose "
                             "sizes are in pixels");
  return conditions.front().parameters;
}

val bytesOf(const std::uint8_t* data, std::size_t size) {
  return val::global("Uint8Array").new_(emscripten::typed_memory_view(size, data));
}

// {bmp, rgba} of the image, the pixels as the BMP file has them; a string,
// the core's message, when it cannot be drawn.
template <typename Draw>
val imageAnswer(Draw draw) {
  try {
    const Image image = draw();
    if (!image.raster()) throw std::runtime_error("the drawing painted no image");
    const std::vector<std::uint8_t> bmp = encodeBmp(*image.raster());
    const std::vector<std::uint32_t> pixels = decodeBmp(bmp);
    std::vector<std::uint8_t> rgba(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
      rgba[4 * i] = std::uint8_t(pixels[i]);
      rgba[4 * i + 1] = std::uint8_t(pixels[i] >> 8);
      rgba[4 * i + 2] = std::uint8_t(pixels[i] >> 16);
      rgba[4 * i + 3] = 255;
    }
    val out = val::object();
    out.set("bmp", bytesOf(bmp.data(), bmp.size()));
    out.set("rgba", bytesOf(rgba.data(), rgba.size()));
    return out;
  } catch (const std::exception& e) {
    return val(std::string(e.what()));
  }
}

val testImage(const std::string& conditionJson) {
  return imageAnswer([&] { return study::drawTestImage(parametersOf(conditionJson)); });
}

val comparisonImage(const std::string& conditionJson, std::int32_t length, std::int32_t height) {
  return imageAnswer([&] { return study::drawComparisonImage(parametersOf(conditionJson), length, height); });
}

template <typename Row>
std::string namesOf(const std::vector<study::TableVersion<Row>>& versions) {
  return nlohmann::json(study::columnNames(versions.back().columns)).dump();
}

// "adjustment", "choice", "plan", "choice-plan": the columns written today.
std::string columns(const std::string& kind) {
  if (kind == "adjustment") return namesOf(study::dataFileVersions());
  if (kind == "choice") return namesOf(study::choiceFileVersions());
  if (kind == "plan") return namesOf(study::planVersions());
  if (kind == "choice-plan") return namesOf(study::choicePlanVersions());
  return "[]";
}

study::UtcTime timeOf(double ms) {
  return study::UtcTime(std::chrono::duration_cast<study::UtcTime::duration>(std::chrono::milliseconds(std::int64_t(ms))));
}

std::string sessionName(const std::string& participant, double ms) {
  return answer([&] {
    if (const std::string problem = study::fileNameProblem(participant); !problem.empty())
      throw std::runtime_error(study::quotedText(participant) + " cannot be a participant's id: " + problem);
    return nlohmann::json(participant + "_" + study::compactUtc(timeOf(ms)));
  });
}

std::string isoUtc(double ms) { return study::isoUtc(timeOf(ms)); }

std::string participantProblem(const std::string& id) { return study::fileNameProblem(id); }

std::string version() { return std::string(yabane::version); }

}  // namespace
}  // namespace yabane::web

EMSCRIPTEN_BINDINGS(yabane_core) {
  using namespace yabane::web;
  emscripten::function("testImage", &testImage);
  emscripten::function("comparisonImage", &comparisonImage);
  emscripten::function("columns", &columns);
  emscripten::function("sessionName", &sessionName);
  emscripten::function("isoUtc", &isoUtc);
  emscripten::function("participantProblem", &participantProblem);
  emscripten::function("version", &version);
  emscripten::class_<WebStudy>("WebStudy")
      .constructor<std::string, std::string, double>()
      .function("error", &WebStudy::error)
      .function("about", &WebStudy::about)
      .function("plan", &WebStudy::plan);
  emscripten::class_<WebChoiceSession>("WebChoiceSession")
      .constructor<const WebStudy&, std::string, std::string>()
      .function("error", &WebChoiceSession::error)
      .function("finished", &WebChoiceSession::finished)
      .function("planned", &WebChoiceSession::planned)
      .function("answered", &WebChoiceSession::answered)
      .function("trial", &WebChoiceSession::trial)
      .function("preview", &WebChoiceSession::preview)
      .function("answer", &WebChoiceSession::answer)
      .function("respond", &WebChoiceSession::respond);
  emscripten::class_<WebAdjustment>("WebAdjustment")
      .constructor<std::int32_t, std::int32_t, std::int32_t, std::int32_t, bool>()
      .function("length", &WebAdjustment::length)
      .function("height", &WebAdjustment::height)
      .function("changes", &WebAdjustment::changes)
      .function("step", &WebAdjustment::step)
      .function("undo", &WebAdjustment::undo)
      .function("row", &WebAdjustment::row);
}
