// Runs a piece of a test in a child process, so that a file-size limit, a
// namespace or a signal binds only the child, and a hang or a death by
// signal is a result the parent can see.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace yabane::testing_io {

// What ended a child: its exit status, or the signal that killed it.
struct ChildEnd {
  int status = -1;
  int signal = 0;

  bool exited(int code) const { return signal == 0 && status == code; }
  std::string describe() const {
    return signal ? "killed by signal " + std::to_string(signal) : "exit status " + std::to_string(status);
  }
};

inline ChildEnd waitFor(pid_t pid) {
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
  }
  ChildEnd end;
  if (WIFEXITED(wstatus)) end.status = WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) end.signal = WTERMSIG(wstatus);
  return end;
}

// Runs `body` in a child that starts as a freshly started program would:
// SIGPIPE and SIGXFSZ at their default disposition, whatever the test runner
// set. The child ends with body's return value; a child still running after
// `seconds` is ended by SIGALRM. Messages for the log go to stderr.
inline ChildEnd inChild(const std::function<int()>& body, unsigned seconds = 10) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    ::signal(SIGXFSZ, SIG_DFL);
    ::alarm(seconds);
    const int status = body();
    std::fflush(nullptr);
    ::_exit(status);
  }
  if (pid < 0) return {};
  return waitFor(pid);
}

}  // namespace yabane::testing_io
