/*
 * Helpers shared by the yabane-study subcommands: loading a design in pixels, reporting on stderr
 * with an exit status, writing to standard output or to files, reading --seed, and checking output
 * paths against inputs. A subcommand's callback passes its work to runCommand, which turns the
 * exceptions it knows into a message through fail() and an exit status. Before writing, the work
 * calls fileClash on its paths. main fills commandLine() once, before parsing, and the subcommands
 * read it later for their provenance records.
 */
#include "study_command.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <system_error>
#include <utility>

#include "errors.h"
#include "input_error.h"
#include "safe_file.h"
#include "same_file.h"
#include "shown_text.h"

namespace yabane::cli {

study::Design loadDesignInPixels(const std::string& path) {
  study::Design design = study::loadDesign(path);
  // pxPerMm is copied first so that nothing depends on the order in which the call's arguments are
  // evaluated, since design is moved into the call.
  const std::optional<double> pxPerMm = design.pxPerMm;
  return study::sizesInPixels(std::move(design), pxPerMm);
}

std::vector<std::string>& commandLine() {
  // A function-local static is made on first use, so main can fill it before parsing and any
  // subcommand can read it later.
  static std::vector<std::string> words;
  return words;
}

int fail(int status, const std::string& message) {
  std::cerr << "yabane-study: " << message << '\n';
  return status;
}

int fail(int status, const study::Message& message) { return fail(status, terminalText(message)); }

void saveOutput(const std::string& path, const char* bytes, std::size_t size) {
  saveFile(path, {reinterpret_cast<const std::uint8_t*>(bytes), size});
}

bool writeOut(const std::string& text) {
  std::cout << text;
  // The flush makes a buffered write failure show now; the stream's state after flushing gives the
  // result.
  return static_cast<bool>(std::cout.flush());
}

std::optional<std::uint64_t> parseSeed(const std::string& text) {
  std::uint64_t seed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed);
  // from_chars accepts only digits here, so "-1" and "+1" fail. A number above 2^64 - 1, such as
  // 18446744073709551616, gives result_out_of_range, and trailing text such as "12x" leaves end
  // short of the text's end. Empty text is refused too.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return seed;
}

study::Message badSeed(const std::string& text) {
  return study::Message(YABANE_TEXT("cli", "--seed: %1 is not a whole number from 0 to 18446744073709551615"),
                        {study::quotedText(text)});
}

namespace {

// A path as a message quotes it: whole, however long a path may be, with
// what would act on a terminal escaped.
std::string quotedPath(const std::string& path) { return "'" + study::shownText(path, study::shownPathCharacters) + "'"; }

}  // namespace

std::optional<study::Message> fileClash(const std::vector<std::string>& inputs,
                                        const std::vector<std::string>& outputs) {
  // Each output is compared with every input and with the earlier outputs only, so each pair is
  // checked once; the first clash found is returned.
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    for (const std::string& input : inputs) {
      if (namesOneFile(outputs[o], input))
        return study::Message(YABANE_TEXT("cli", "the output %1 is the input %2: it would be overwritten"),
                              {quotedPath(outputs[o]), quotedPath(input)});
    }
    for (std::size_t other = 0; other < o; ++other) {
      if (namesOneFile(outputs[o], outputs[other]))
        return study::Message(YABANE_TEXT("cli", "the outputs %1 and %2 are one file"),
                              {quotedPath(outputs[other]), quotedPath(outputs[o])});
    }
  }
  // The check on inputs runs for every command, even one with no outputs, because stdout may be
  // redirected onto an input file.
  for (const std::string& input : inputs) {
    if (isStandardOutput(input))
      return study::Message(YABANE_TEXT("cli", "standard output goes to the input %1"), {quotedPath(input)});
  }
  return std::nullopt;
}

// An exception of any other type is not caught and leaves runCommand. For the two failure kinds,
// paths in the text are escaped by shownText before they are printed.
int runCommand(const std::function<int()>& work) {
  try {
    return work();
  } catch (const study::InputError& e) {
    return fail(exitBadInput, terminalText(e));
  } catch (const Exception& e) {
    return fail(exitFailed, study::shownText(fileFailureText(e), study::shownPathCharacters));
  } catch (const std::system_error& e) {
    return fail(exitFailed, study::shownText(terminalText(e), study::shownPathCharacters));
  }
}

}  // namespace yabane::cli
