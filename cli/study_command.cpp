#include "study_command.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "errors.h"
#include "input_error.h"
#include "same_file.h"
#include "shown_text.h"

namespace yabane::cli {

study::Design loadDesignInPixels(const std::string& path) {
  study::Design design = study::loadDesign(path);
  const std::optional<double> pxPerMm = design.pxPerMm;
  return study::sizesInPixels(std::move(design), pxPerMm);
}

int fail(int status, const std::string& message) {
  std::cerr << "yabane-study: " << message << '\n';
  return status;
}

bool writeOut(const std::string& text) {
  std::cout << text;
  return static_cast<bool>(std::cout.flush());
}

std::optional<std::uint64_t> parseSeed(const std::string& text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

std::string badSeed(const std::string& text) {
  return "--seed: " + study::quotedText(text) + " is not a whole number from 0 to 18446744073709551615";
}

namespace {

// A path as a message quotes it: whole, however long a path may be, with
// what would act on a terminal escaped.
std::string quotedPath(const std::string& path) { return "'" + study::shownText(path, study::shownPathCharacters) + "'"; }

}  // namespace

std::optional<std::string> fileClash(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs) {
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    for (const std::string& input : inputs) {
      if (namesOneFile(outputs[o], input))
        return "the output " + quotedPath(outputs[o]) + " is the input " + quotedPath(input) + ": it would be overwritten";
    }
    for (std::size_t other = 0; other < o; ++other) {
      if (namesOneFile(outputs[o], outputs[other]))
        return "the outputs " + quotedPath(outputs[other]) + " and " + quotedPath(outputs[o]) + " are one file";
    }
  }
  for (const std::string& input : inputs) {
    if (isStandardOutput(input)) return "standard output goes to the input " + quotedPath(input);
  }
  return std::nullopt;
}

int runCommand(const std::function<int()>& work) {
  try {
    return work();
  } catch (const study::InputError& e) {
    return fail(exitBadInput, e.what());
  } catch (const Exception& e) {
    return fail(exitFailed, study::shownText(fileFailureText(e), study::shownPathCharacters));
  } catch (const std::system_error& e) {
    return fail(exitFailed, study::shownText(e.what(), study::shownPathCharacters));
  }
}

}  // namespace yabane::cli
