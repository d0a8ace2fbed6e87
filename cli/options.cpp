#include "options.h"

#include <algorithm>

#include "form_model.h"
#include "radio_items.h"

namespace yabane::cli {
namespace {

struct TextOption {
  std::string_view name;
  EditBox box;
  std::string_view help;
};

constexpr TextOption textOptions[] = {
    {"shaft-length", EditBox::Edit1, "shaft length in pixels"},
    {"shaft-width", EditBox::Edit2, "shaft width in pixels"},
    {"frame-grey", EditBox::Edit5, "grey of the shaft's frame, 0 black to 255 white"},
    {"interior-grey", EditBox::Edit6, "grey inside the comparison rectangle"},
    {"frame-thickness", EditBox::Edit7, "frame thickness in pixels; 0 or less: no frame"},
    {"fin-thickness", EditBox::Edit8, "fin thickness in pixels"},
    {"fin-grey", EditBox::Edit9, "grey of the fins"},
    {"fin-length", EditBox::Edit10, "fin length in pixels"},
    {"fin-angle", EditBox::Edit11, "fin angle in degrees"},
    {"stack-gap", EditBox::Edit12, "gap of the stacked figures in pixels"},
};

struct ItemOption {
  std::string_view name;
  RadioGroup group;
  std::string_view help;
  // The items by index, as the window lists them.
  std::span<const std::string_view> items;
};

constexpr ItemOption itemOptions[] = {
    {"kind", RadioGroup::RadioGroup1, "figure kind", kindItems},
    {"colour", RadioGroup::RadioGroup2, "shaft colour", colourItems},
    {"comparison-start", RadioGroup::RadioGroup3, "comparison's start values", comparisonStartItems},
};

// An item by its name or by its index written in decimal.
std::int32_t itemIndex(const ItemOption& option, const std::string& value) {
  if (const auto index = radioItem(option.items, value)) return *index;
  throw UsageError("--" + std::string(option.name) + ": '" + value + "' is none of " +
                   radioItemChoices(option.items));
}

}  // namespace

Request parseArguments(std::span<const std::string> args) {
  Request request;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::string name;
    std::optional<std::string> inlineValue;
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
      if (i + 1 >= args.size()) throw UsageError("option '" + arg + "' needs an argument");
      return args[++i];
    };

    if (name == "output") {
      request.output = value();
    } else if (name == "comparison") {
      request.comparison = value();
    } else if (const auto* text = std::ranges::find(textOptions, name, &TextOption::name);
               text != std::end(textOptions)) {
      request.texts.emplace_back(text->box, value());
    } else if (const auto* item = std::ranges::find(itemOptions, name, &ItemOption::name);
               item != std::end(itemOptions)) {
      request.items[static_cast<std::size_t>(item->group)] = itemIndex(*item, value());
    } else {
      throw UsageError("unknown option '--" + name + "'");
    }
  }
  return request;
}

void printHelp(std::ostream& out) {
  const FormModel start;
  const auto line = [&out](std::string left, std::string_view help, const std::string& start) {
    left.resize(std::max<std::size_t>(left.size() + 2, 28), ' ');
    out << "  " << left << help << " [" << start << "]\n";
  };
  out << "Usage: yabane-render [OPTION...] [-o FILE] [--comparison FILE]\n"
         "Draws the test figure and the comparison rectangle as the window does at\n"
         "start-up, writes them as 24-bit BMP files and prints the comparison's start\n"
         "values. Each option takes its value as --option=VALUE or --option VALUE.\n"
         "\n"
         "Parameters, taken as texts typed into the window [start value]:\n";
  for (const auto& option : textOptions) {
    line("--" + std::string(option.name) + "=TEXT", option.help, start.text(option.box));
  }
  for (const auto& option : itemOptions) {
    std::string help(option.help);
    help += ":";
    for (std::size_t i = 0; i < option.items.size(); ++i) {
      help += (i == 0 ? " " : ", ") + std::string(option.items[i]) + " (" + std::to_string(i) + ")";
    }
    const auto index = static_cast<std::size_t>(start.itemIndex(option.group));
    line("--" + std::string(option.name) + "=ITEM", help, std::string(option.items[index]));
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
