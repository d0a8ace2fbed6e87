// Runs a piece of a test in a child process, so that a file-size limit, a
// namespace or a signal binds only the child, and a hang or a death by
// signal is a result the parent can see.
#pragma once

#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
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

// Mounts a small file system of its own at `at` (a tmpfs with the mount
// options given, "size=256k" say, and so soon full), in a user and mount
// namespace of the calling process: no privilege is needed where the system
// allows such namespaces. For a child: the whole process moves into them.
// False when the system does not allow it.
inline bool mountSmallFileSystem(const std::string& at, const std::string& options) {
  const uid_t uid = ::geteuid();
  const gid_t gid = ::getegid();
  if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  std::ofstream("/proc/self/setgroups") << "deny";
  std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
  std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
  return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount("yabane-full", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
}

// The exit status of a child that found no way to mount one.
constexpr int noNamespace = 77;

}  // namespace yabane::testing_io
