// The module's exports (embind): the images of a condition, the columns and
// names of the data files, and the classes of web_study.h. index.mjs is the
// face of these; nothing here is called from elsewhere.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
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

// A condition of the page, converted once per trial (parametersOf), whose
// images an adjustment step draws again and again. A drawing goes straight
// from the canvas's pixels into the rgba that a canvas's putImageData takes;
// the BMP file (whose hash the row records) is encoded only when asked for,
// from the last drawing of that image where it is the one asked for, else
// drawn again (a drawing is a function of its values alone). What a call
// hands back is a view of memory that the next call reuses: the caller
// copies it out at once (index.mjs makes that the one copy into JS).
class WebCondition {
 public:
  explicit WebCondition(const std::string& conditionJson) {
    try {
      parameters_ = parametersOf(conditionJson);
    } catch (const std::exception& e) {
      error_ = e.what();
    }
  }

  // Empty, or why the condition cannot be drawn.
  std::string error() const { return error_; }

  // The rgba view of the image (400 x 400, alpha 255), or the core's message.
  val testRgba() { return rgbaOf(test_, [&] { return study::drawTestImage(parameters_); }); }
  val comparisonRgba(std::int32_t length, std::int32_t height) {
    comparisonSize_ = {length, height};
    return rgbaOf(comparison_, [&] { return study::drawComparisonImage(parameters_, length, height); });
  }

  // The BMP file's bytes of the image, as yabane-render writes them, or the core's message.
  val testBmp() {
    return bmpOf(test_, [&] { return study::drawTestImage(parameters_); });
  }
  val comparisonBmp(std::int32_t length, std::int32_t height) {
    if (comparisonSize_ != std::pair{length, height}) comparison_ = Image();
    comparisonSize_ = {length, height};
    return bmpOf(comparison_, [&] { return study::drawComparisonImage(parameters_, length, height); });
  }

 private:
  template <typename Draw>
  val rgbaOf(Image& image, Draw draw) {
    try {
      if (!error_.empty()) throw std::runtime_error(error_);
      image = draw();
      const Canvas& raster = rasterOf(image);
      // The raster's 0xFFRRGGBB (bytes blue, green, red, 0xFF) as red,
      // green, blue, 255: two pixels at a time, blue and red swapped.
      const std::span<const std::uint32_t> pixels = raster.rgb32();
      rgba_.resize(pixels.size() / 2);
      for (std::size_t i = 0; i < rgba_.size(); ++i) {
        std::uint64_t two;
        std::memcpy(&two, pixels.data() + 2 * i, sizeof two);
        rgba_[i] = (two & 0x0000ff000000ff00u) | (two >> 16 & 0x000000ff000000ffu) |
                   (two & 0x000000ff000000ffu) << 16 | 0xff000000ff000000u;
      }
      return val(emscripten::typed_memory_view(rgba_.size() * 8, reinterpret_cast<const std::uint8_t*>(rgba_.data())));
    } catch (const std::exception& e) {
      image = Image();
      return val(std::string(e.what()));
    }
  }

  template <typename Draw>
  val bmpOf(Image& image, Draw draw) {
    try {
      if (!error_.empty()) throw std::runtime_error(error_);
      if (!image.raster()) image = draw();
      bmp_ = encodeBmp(rasterOf(image));
      return val(emscripten::typed_memory_view(bmp_.size(), bmp_.data()));
    } catch (const std::exception& e) {
      image = Image();
      return val(std::string(e.what()));
    }
  }

  static const Canvas& rasterOf(const Image& image) {
    if (!image.raster()) throw std::runtime_error("the drawing painted no image");
    return *image.raster();
  }

  study::Parameters parameters_{};
  std::string error_;
  Image test_, comparison_;
  std::pair<std::int32_t, std::int32_t> comparisonSize_{};
  std::vector<std::uint64_t> rgba_;  // two pixels each
  std::vector<std::uint8_t> bmp_;
};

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
  emscripten::function("columns", &columns);
  emscripten::function("sessionName", &sessionName);
  emscripten::function("isoUtc", &isoUtc);
  emscripten::function("participantProblem", &participantProblem);
  emscripten::function("version", &version);
  emscripten::class_<WebCondition>("WebCondition")
      .constructor<std::string>()
      .function("error", &WebCondition::error)
      .function("testRgba", &WebCondition::testRgba)
      .function("comparisonRgba", &WebCondition::comparisonRgba)
      .function("testBmp", &WebCondition::testBmp)
      .function("comparisonBmp", &WebCondition::comparisonBmp);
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
