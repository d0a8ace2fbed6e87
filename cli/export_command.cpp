// yabane-study export DESIGN --out DIR: the design's stimulus set, one BMP
// file per condition and manifest.csv, written into DIR.
#include <memory>

#include "design.h"
#include "stimulus_set.h"
#include "study_command.h"

namespace yabane::cli {

void addExportCommand(CLI::App& app, int& status) {
  struct Options {
    std::string design;
    std::string out;
  };
  auto options = std::make_shared<Options>();
  CLI::App* command = app.add_subcommand(
      "export", terminalText(YABANE_TEXT("cli", "Write the test image of every condition as <condition>.bmp, and manifest.csv, "
                                        "into a folder.")));
  command->add_option("DESIGN", options->design, terminalText(designHelp))->required();
  command->add_option("--out", options->out, terminalText(YABANE_TEXT("cli", "the folder, made if missing")))->required();
  command->callback([options, &status] {
    status = runCommand([&] {
      // Every input is read and checked before the first file is written.
      const study::Design design = loadDesignInPixels(options->design);
      const std::vector<std::string> inputs = {design.file, design.conditionsFile};
      for (const std::string& output : study::exportFiles(design, options->out)) {
        if (const auto clash = fileClash(inputs, {output})) return fail(exitBadInput, *clash);
      }
      const auto rows = study::exportStimulusSet(design, options->out);
      if (!writeOut(terminalText(study::Message(YABANE_TEXT("cli", "%1 images and %2 written to %3"),
                                                {std::to_string(rows.size()), std::string(study::manifestName),
                                                 options->out})) +
                    "\n"))
        return fail(exitFailed, cannotWriteOut);
      return 0;
    });
  });
}

}  // namespace yabane::cli
