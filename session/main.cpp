#include <variant>

#include "application.h"
#include "extended.h"
#include "program.h"
#include "safe_file.h"
#include "translation.h"

int main(int argc, char** argv) {
  yabane::ignoreWriteSignals();
  // What it writes on the terminal in the locale's language, as command-line
  // programs do; the observer's window in the design's.
  yabane::useTerminalLanguage(yabane::localeLanguage());
  const auto parsed = yabane::session::parseArguments(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  // The toolkit takes no option from the command line: only the program's name.
  yabane::TApplication app(argc, argv);
  // After the platform plugin is loaded, which may bring libraries that
  // touch the floating-point control word.
  yabane::ensureExtendedMode();
  return yabane::session::run(std::get<yabane::session::Options>(parsed), yabane::session::Clock::system());
}
