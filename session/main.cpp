#include <variant>

#include "application.h"
#include "extended.h"
#include "program.h"
#include "safe_file.h"

int main(int argc, char** argv) {
  yabane::ignoreWriteSignals();
  const auto parsed = yabane::session::parseArguments(argc, argv);
  if (const int* status = std::get_if<int>(&parsed)) return *status;
  // The toolkit takes no option from the command line: only the program's name.
  yabane::TApplication app(argc, argv);
  // After the platform plugin is loaded, which may bring libraries that
  // touch the floating-point control word.
  yabane::ensureExtendedMode();
  return yabane::session::run(std::get<yabane::session::Options>(parsed), yabane::session::Clock::system());
}
