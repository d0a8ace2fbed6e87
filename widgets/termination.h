// SIGTERM and SIGINT close the window the way its close button does, so that
// a session's logout, `kill` or Ctrl+C in a terminal ends the program in
// order, with exit code 0, instead of killing it mid-event.
#pragma once

class QWidget;

namespace yabane {

// Call once, with the main window. The signal handler only writes a byte to
// a pipe; the window is closed from the event loop, between two events.
void closeOnTermination(QWidget& window);

}  // namespace yabane
