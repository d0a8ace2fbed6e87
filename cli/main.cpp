// yabane-render: draws one stimulus set without a window, for scripts that
// produce many. The drawing is the window's start-up drawing, so a file it
// writes is the file the window would save with the same settings.
#include <sys/stat.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "bmp.h"
#include "errors.h"
#include "extended.h"
#include "form_model.h"
#include "options.h"
#include "safe_file.h"
#include "yabane_version.h"

namespace {

constexpr int exitFileError = 1;
constexpr int exitBadInput = 2;

int fail(int status, const std::string& text) {
  std::cerr << "yabane-render: " << text << '\n';
  return status;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether two output paths name one file, so that the second image would
// replace the first: the same text; one existing file under two names (a
// link, a hard link, "./out.bmp"); or the same name in one folder written
// two ways. Two names that meet only through a link to a file not there yet
// are not caught.
bool namesOneFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat fileA {}, fileB {};
  if (::stat(a.c_str(), &fileA) == 0 && ::stat(b.c_str(), &fileB) == 0) return sameFile(fileA, fileB);
  const auto split = [](const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return std::pair<std::string, std::string>(".", path);
    return std::pair(path.substr(0, slash + 1), path.substr(slash + 1));
  };
  const auto [folderA, nameA] = split(a);
  const auto [folderB, nameB] = split(b);
  struct stat dirA {}, dirB {};
  return nameA == nameB && ::stat(folderA.c_str(), &dirA) == 0 && ::stat(folderB.c_str(), &dirB) == 0 &&
         sameFile(dirA, dirB);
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
    return std::cout.flush() ? 0 : exitFileError;
  }
  if (request.version) {
    std::cout << "yabane-render " << version << '\n';
    return std::cout.flush() ? 0 : exitFileError;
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
      return fail(exitFileError, *path + ": " + reportText(e.message()));
    } catch (const Exception& e) {
      return fail(exitFileError, reportText(e.message()));
    }
  }

  std::cout << "comparison length " << form.spinText(SpinEdit::SpinEdit1) << '\n'
            << "comparison height " << form.spinText(SpinEdit::SpinEdit2) << '\n';
  if (!std::cout.flush()) return fail(exitFileError, "cannot write to standard output");
  return 0;
}
