// The command line of yabane-render: one option per drawing parameter of the
// window, named as the parameter table has it (drawing_parameters.h), the
// output files, --help and --version.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "controls.h"

namespace yabane::cli {

// A command line that names no valid request; the message says what is wrong.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Request {
  // Edit box texts in the order given, passed on verbatim: the window's own
  // conversion judges them when the drawing reads them.
  std::vector<std::pair<EditBox, std::string>> texts;
  // Radio group selections, by RadioGroup order; nothing means the start value.
  std::array<std::optional<std::int32_t>, 3> items;
  std::optional<std::string> output;
  std::optional<std::string> comparison;
  bool help = false;
  bool version = false;
};

// Reads the arguments after the program name. Throws UsageError.
Request parseArguments(std::span<const std::string> args);

// The --help text: every option with the window's start value for it.
void printHelp(std::ostream& out);

}  // namespace yabane::cli
