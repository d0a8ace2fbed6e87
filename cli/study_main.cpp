// yabane-study: the headless half of a study: its trial plan, its stimulus
// set, the verification of what was shown and the summary of the results.
// One subcommand per file.
#include <string>

#include "extended.h"
#include "safe_file.h"
#include "study_command.h"
#include "yabane_version.h"

int main(int argc, char** argv) {
  yabane::ignoreWriteSignals();
  yabane::ensureExtendedMode();
  using namespace yabane::cli;
  commandLine().assign(argv, argv + argc);
  // Messages and help in the locale's language, as command-line programs do.
  yabane::useTerminalLanguage(yabane::localeLanguage());
  CLI::App app{yabane::terminalText(YABANE_TEXT("cli", "Plans a study, exports its stimulus set, verifies its files and "
                                                "summarises its results.")),
               "yabane-study"};
  app.set_version_flag("--version", "yabane-study " + std::string(yabane::version));
  app.require_subcommand(1);
  app.footer(yabane::terminalText(YABANE_TEXT("cli", "Exit status: 0 done, 1 a file could not be written or a verification "
                                             "failed,\n2 bad arguments or bad input (then nothing is written).")));
  int status = 0;
  addPlanCommand(app, status);
  addExportCommand(app, status);
  addVerifyCommand(app, status);
  addSummaryCommand(app, status);
  addSimulateCommand(app, status);
  addFitCommand(app, status);
  addWebCommand(app, status);
  addImportCommand(app, status);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? 0 : yabane::exitBadInput;
  }
  return status;
}
