// Runs a built program as a script would: in a directory of the test's, with
// standard output and error caught.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

namespace yabane::testing_io {

struct Outcome {
  int status = -1;  // the exit status; -1 when ended by a signal
  int signal = 0;   // the signal that ended it, or 0
  std::string out;
  std::string err;
};

// Runs argv[0] with the arguments in `dir`. It starts as from a shell:
// SIGPIPE and SIGXFSZ at their defaults. `setup` runs in its process just
// before the program starts (a file-size limit, another standard output); a
// run past 20 s is ended by SIGALRM.
inline Outcome runProgram(std::vector<std::string> argv, const std::filesystem::path& dir,
                          const std::function<void()>& setup = {}) {
  const TempDir captures;
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);
  const std::string outPath = captures / "stdout", errPath = captures / "stderr";
  const ChildEnd end = inChild(
      [&] {
        ::dup2(::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
        ::dup2(::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
        if (::chdir(dir.c_str()) != 0) return 126;
        if (setup) setup();
        ::execv(args[0], args.data());
        return 127;
      },
      20);
  Outcome run;
  if (end.signal == 0) run.status = end.status;
  run.signal = end.signal;
  const auto out = readFile(outPath), err = readFile(errPath);
  run.out.assign(out.begin(), out.end());
  run.err.assign(err.begin(), err.end());
  return run;
}

}  // namespace yabane::testing_io
