#include "study_command.h"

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

int runCommand(const std::function<int()>& work) {
  try {
    return work();
  } catch (const study::InputError& e) {
    return fail(exitBadInput, e.what());
  } catch (const Exception& e) {
    return fail(exitFailed, reportText(e.what()));
  } catch (const std::system_error& e) {
    return fail(exitFailed, e.what());
  }
}

}  // namespace yabane::cli
