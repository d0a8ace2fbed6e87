#include "study_command.h"

#include <charconv>
#include <iostream>
#include <system_error>

#include "errors.h"
#include "input_error.h"

namespace yabane::cli {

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
  return "--seed: '" + text + "' is not a whole number from 0 to 18446744073709551615";
}

int runCommand(const std::function<int()>& work) {
  try {
    return work();
  } catch (const study::InputError& e) {
    return fail(exitBadInput, e.what());
  } catch (const Exception& e) {
    return fail(exitFailed, reportText(e.message()));
  } catch (const std::system_error& e) {
    return fail(exitFailed, e.what());
  }
}

}  // namespace yabane::cli
