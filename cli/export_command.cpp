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
      "export", "Write the test image of every condition as <condition>.bmp, and manifest.csv, into a folder.");
  command->add_option("DESIGN", options->design, "design file (.json) or conditions file (.csv)")->required();
  command->add_option("--out", options->out, "the folder, made if missing")->required();
  command->callback([options, &status] {
    status = runCommand([&] {
      // Every input is read and checked before the first file is written.
      const study::Design design = loadDesignInPixels(options->design);
      const std::vector<std::string> inputs = {design.file, design.conditionsFile};
      for (const std::string& output : study::exportFiles(design, options->out)) {
        if (const auto clash = fileClash(inputs, {output})) return fail(exitBadInput, *clash);
      }
      const auto rows = study::exportStimulusSet(design, options->out);
      if (!writeOut(std::to_string(rows.size()) + " images and " + std::string(study::manifestName) +
                    " written to " + options->out + "\n"))
        return fail(exitFailed, "cannot write to standard output");
      return 0;
    });
  });
}

}  // namespace yabane::cli
