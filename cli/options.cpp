/*
 * Turns the renderer's argument list into a Request and prints its help. Every argument must be an
 * option; a value comes after "=" or as the next argument. Help and version are flags, while
 * output and comparison are file paths. Any other name is looked up in the drawingParameters
 * table: an edit box keeps its text and a radio group keeps its item index. printHelp builds its
 * parameter lines from the same table, with the start values of a default FormModel in brackets,
 * so help and parsing take names from one source.
 */
#include "options.h"

#include <algorithm>
#include <functional>
#include <variant>
#include <vector>

#include "drawing_parameters.h"
#include "form_model.h"
#include "radio_items.h"

namespace yabane::cli {
namespace {

// The renderer's own options, which no parameter may take as its name.
static_assert(std::ranges::none_of(drawingParameters, [](const DrawingParameter& p) {
  // parseArguments handles help and version first, then output and comparison, and only then
  // searches the table, so a parameter named like one of these could never be reached; this check
  // fails the build instead.
  return p.option == "output" || p.option == "comparison" || p.option == "help" || p.option == "version";
}));

// An item by its name or by its index written in decimal.
std::int32_t itemIndex(const DrawingParameter& parameter, const std::string& value) {
  // On failure the message lists every choice from radioItemChoices, so the user sees the valid
  // names without opening --help.
  if (const auto index = radioItem(parameter.items, value)) return *index;
  throw UsageError("--" + std::string(parameter.option) + ": '" + value + "' is none of " +
                   radioItemChoices(parameter.items));
}

}  // namespace

// Arguments are read left to right. A repeated --output, --comparison or radio option keeps its
// last value, while each repeated edit-box option adds another entry to request.texts. main
// applies those entries in order, so the last one wins there too.
Request parseArguments(std::span<const std::string> args) {
  Request request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name;
    std::optional<std::string> inlineValue;
    // The name runs from after "--" to the first "=". For "--fin-angle=-30" the name is
    // "fin-angle" and the inline value is "-30". "--x=" gives a present but empty value, which is
    // not the same as no value.
    if (arg.starts_with("--")) {
      const auto eq = arg.find('=');
      name = arg.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      if (eq != std::string::npos) inlineValue = arg.substr(eq + 1);
    } else if (arg == "-o") {
      name = "output";
    } else if (arg == "-h") {
      name = "help";
    } else if (arg.starts_with("-")) {
      throw UsageError("unknown option '" + arg + "'");
    } else {
      throw UsageError("unexpected argument '" + arg + "'");
    }

    // A flag never takes the next argument, so "--help FILE" fails on FILE as an unexpected
    // argument, while "--help=FILE" is refused here.
    if (name == "help") {
      if (inlineValue) throw UsageError("--help takes no argument");
      request.help = true;
      continue;
    }
    if (name == "version") {
      if (inlineValue) throw UsageError("--version takes no argument");
      request.version = true;
      continue;
    }
    // The next argument is the value whatever it looks like, so that negative
    // numbers ("--fin-angle -30") pass as texts.
    const auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      // The lambda runs only for options that need a value. It advances i past the argument it
      // consumes, so the loop does not read that argument again as an option.
      if (i + 1 >= args.size()) throw UsageError("option '" + arg + "' needs an argument");
      return args[++i];
    };

    if (name == "output") {
      request.output = value();
    } else if (name == "comparison") {
      request.comparison = value();
    } else if (const auto* parameter = std::ranges::find(drawingParameters, name, &DrawingParameter::option);
               parameter != std::end(drawingParameters)) {
      // Edit boxes keep the raw text, because the drawing itself checks numbers and fails with
      // exit 2. Radio groups are resolved to an index now, so an unknown item is a usage error.
      if (const auto* box = std::get_if<EditBox>(&parameter->control)) {
        request.texts.emplace_back(*box, value());
      } else {
        const auto group = std::get<RadioGroup>(parameter->control);
        // request.items is indexed by the group's enumerator value, the same mapping main uses
        // when it casts back to RadioGroup.
        request.items[static_cast<std::size_t>(group)] = itemIndex(*parameter, value());
      }
    } else {
      throw UsageError("unknown option '--" + name + "'");
    }
  }
  return request;
}

void printHelp(std::ostream& out) {
  // A freshly built form holds the window's start-up values, and each line shows these in
  // brackets.
  const FormModel start;
  const auto line = [&out](std::string left, std::string_view help, const std::string& start) {
    // The left column is padded to 28 characters, with at least two spaces before the help. For
    // example, "--x=TEXT" (8 characters) is padded to 28, and a 30-character option becomes 32.
    left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
    out << "  " << left << help << " [" << start << "]\n";
  };
  out << "Usage: yabane-render [OPTION...] [-o FILE] [--comparison FILE]\n"
         "Draws the test figure and the comparison rectangle as the window does at\n"
         "start-up, writes them as 24-bit BMP files and prints the comparison's start\n"
         "values. Each option takes its value as --option=VALUE or --option VALUE.\n"
         "\n"
         "Parameters, taken as texts typed into the window [start value]:\n";
  // The edit boxes in the window's numbering, then the radio groups.
  std::vector<const DrawingParameter*> parameters;
  for (const DrawingParameter& p : drawingParameters) parameters.push_back(&p);
  // std::less on a variant compares the alternative's index first and then the value, so the
  // entries are grouped by kind of control and, within each kind, ordered by enumerator.
  std::ranges::sort(parameters, std::less{}, &DrawingParameter::control);
  for (const DrawingParameter* p : parameters) {
    const std::string option = "--" + std::string(p->option);
    if (const auto* box = std::get_if<EditBox>(&p->control)) {
      line(option + "=TEXT", p->help, start.text(*box));
      continue;
    }
    std::string help(p->help);
    help += ":";
    for (std::size_t i = 0; i < p->items.size(); ++i) {
      // Each item is shown with its index, as in " a (0), b (1)", because itemIndex accepts either
      // form.
      help += (i == 0 ? " " : ", ") + std::string(p->items[i]) + " (" + std::to_string(i) + ")";
    }
    // The start item is looked up by the default form's index, so the bracket shows its name
    // rather than a number.
    const auto index = static_cast<std::size_t>(start.itemIndex(std::get<RadioGroup>(p->control)));
    line(option + "=ITEM", help, std::string(p->items[index]));
  }
  out << "\n"
         "Output:\n"
         "  -o, --output=FILE           write the test image\n"
         "      --comparison=FILE       write the comparison image\n"
         "  -h, --help                  show this help and exit\n"
         "      --version               show the version and exit\n"
         "\n"
         "Exit status: 0 done, 1 a file could not be written, 2 a bad option or a\n"
         "parameter text that is not an integer (then no file is written).\n";
}

}  // namespace yabane::cli
