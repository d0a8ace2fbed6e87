// yabane-study verify FILE: re-renders what a manifest or a session's data
// file records and checks every row; a data file's derived columns are also
// worked out again from each row's other columns.
#include <memory>

#include "study_command.h"
#include "verification.h"

namespace yabane::cli {

// Registers the verify subcommand; its callback stores the exit code in status, so status must
// stay alive until parsing has run the callback.
void addVerifyCommand(CLI::App& app, int& status) {
  // Shared so the option binding and the callback, which runs after this function returns, refer
  // to the same string.
  auto file = std::make_shared<std::string>();
  CLI::App* command = app.add_subcommand(
      "verify",
      terminalText(YABANE_TEXT("cli", "Re-render the images that a manifest or a session's data file records and compare; in "
                               "a data file, also work out each row's error_px, error_pct, final_length_mm and "
                               "error_deg again from its other columns (to nine significant digits). Exit status 1 "
                               "when a row differs, each listed with its file and line.")));
  command
      ->add_option("FILE", *file, terminalText(YABANE_TEXT("cli", "manifest.csv of an export, or a session's data file")))
      ->required();
  command->callback([file, &status] {
    status = runCommand([&] {
      // Any clash found for the file ends the command with exitBadInput before the file is read.
      if (const auto clash = fileClash({*file}, {})) return fail(exitBadInput, *clash);
      const study::Verification result = study::verifyFile(*file);
      std::string text;
      for (const study::Message& line : result.differences) text += terminalText(line) + "\n";
      // Only a count of exactly 1 takes the singular: 1 gives "1 row", while 0 gives "0 rows".
      const study::Message rows(result.rows == 1 ? YABANE_TEXT("cli", "%1 row") : YABANE_TEXT("cli", "%1 rows"),
                                {std::to_string(result.rows)});
      // For example, 2 differences among 10 rows end with "2 of 10 rows differ"; with no
      // differences, "10 rows verified".
      text += terminalText(result.differences.empty()
                               ? study::Message(YABANE_TEXT("cli", "%1 verified"), {rows})
                               : study::Message(YABANE_TEXT("cli", "%1 of %2 differ"),
                                                {std::to_string(result.differences.size()), rows})) +
              "\n";
      // A failed write returns exitFailed even when every row matched.
      if (!writeOut(text)) return fail(exitFailed, cannotWriteOut);
      return result.differences.empty() ? 0 : exitFailed;
    });
  });
}

}  // namespace yabane::cli
