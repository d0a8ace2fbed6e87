#include "termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QWidget>
#include <QtGlobal>
#include <cerrno>
#include <csignal>

namespace yabane {
namespace {

// The pipe from the handler to the event loop: [0] is read, [1] written.
int wakeUp[2] = {-1, -1};

extern "C" void onTerminationSignal(int) {
  const int saved = errno;
  const char byte = 1;
  // A full pipe already holds a wake-up; nothing more is needed.
  [[maybe_unused]] const ssize_t written = ::write(wakeUp[1], &byte, 1);
  errno = saved;
}

}  // namespace

void closeOnTermination(QWidget& window) {
  if (::pipe2(wakeUp, O_CLOEXEC | O_NONBLOCK) != 0) {
    qWarning("yabane: no pipe for SIGTERM and SIGINT; they end the program at once");
    return;
  }
  auto* notifier = new QSocketNotifier(wakeUp[0], QSocketNotifier::Read, &window);
  QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
    char bytes[16];
    while (::read(wakeUp[0], bytes, sizeof bytes) > 0) {
    }
    window.close();
  });

  struct sigaction action {};
  action.sa_handler = onTerminationSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGTERM, &action, nullptr);
  ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace yabane
