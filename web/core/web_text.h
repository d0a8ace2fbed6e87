// What crosses from the core to JavaScript: JSON text, a failure as
// {"error": message} with the core's English message.
#pragma once

#include <exception>
#include <nlohmann/json.hpp>
#include <string>

#include "parameters.h"

namespace yabane::web {

// The JSON text of the value `make` returns, or {"error": what it threw}.
template <typename Make>
std::string answer(Make make) {
  try {
    return make().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception& e) {
    return nlohmann::json{{"error", e.what()}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
}

// Empty when `run` returns, else the message of what it threw.
template <typename Run>
std::string failure(Run run) {
  try {
    run();
    return {};
  } catch (const std::exception& e) {
    return e.what();
  }
}

// The parameters as a condition gives them: {option: text}, a radio group's
// value by its item's name (its number where it names no item).
nlohmann::json parametersJson(const study::Parameters& parameters);

}  // namespace yabane::web
