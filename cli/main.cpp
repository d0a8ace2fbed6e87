// yabane-render: draws one stimulus set without a window, for scripts that
// produce many. The drawing is the window's start-up drawing, so a file it
// writes is the file the window would save with the same settings.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "bmp.h"
#include "errors.h"
#include "exit_status.h"
#include "extended.h"
#include "form_model.h"
#include "options.h"
#include "safe_file.h"
#include "same_file.h"
#include "yabane_version.h"

namespace {

int fail(int status, const std::string& text) {
  std::cerr << "yabane-render: " << text << '\n';
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  yabane::ignoreWriteSignals();
  yabane::ensureExtendedMode();
  using namespace yabane;

  cli::Request request;
  try {
    request = cli::parseArguments(std::vector<std::string>(argv + std::min(argc, 1), argv + argc));
  } catch (const cli::UsageError& e) {
    return fail(exitBadInput, std::string(e.what()) + "\nTry 'yabane-render --help'.");
  }
  if (request.output && request.comparison && namesOneFile(*request.output, *request.comparison)) {
    return fail(exitBadInput, "--output and --comparison name the same file '" + *request.comparison +
                                  "'\nTry 'yabane-render --help'.");
  }
  if (request.help) {
    cli::printHelp(std::cout);
    return std::cout.flush() ? 0 : exitFailed;
  }
  if (request.version) {
    std::cout << "yabane-render " << version << '\n';
    return std::cout.flush() ? 0 : exitFailed;
  }

  FormModel form;
  for (auto& [box, text] : request.texts) form.setText(box, std::move(text));
  for (std::size_t g = 0; g < request.items.size(); ++g) {
    if (request.items[g]) form.setItemIndex(static_cast<RadioGroup>(g), *request.items[g]);
  }

  // The whole drawing runs before any file is touched: a text it rejects
  // leaves no file behind, not even a half-drawn image.
  try {
    form.Button1Click();
  } catch (const EConvertError& e) {
    return fail(exitBadInput, reportText(e.message()));
  }

  const std::pair<const std::optional<std::string>&, const Canvas&> outputs[] = {
      {request.output, form.Image1.canvas()}, {request.comparison, form.Image2.canvas()}};
  for (const auto& [path, image] : outputs) {
    if (!path) continue;
    try {
      saveBmp(image, *path);
    } catch (const EWriteError& e) {
      // The creation message names the file already; this one does not.
      return fail(exitFailed, *path + ": " + reportText(e.message()));
    } catch (const Exception& e) {
      return fail(exitFailed, reportText(e.message()));
    }
  }

  std::cout << "comparison length " << form.spinText(SpinEdit::SpinEdit1) << '\n'
            << "comparison height " << form.spinText(SpinEdit::SpinEdit2) << '\n';
  if (!std::cout.flush()) return fail(exitFailed, "cannot write to standard output");
  return 0;
}
