// The exit statuses of every yabane program, so that a script tells the
// kinds of failure apart the same way whichever program it runs.
#pragma once

namespace yabane {

inline constexpr int exitDone = 0;      // the work was done (or a session ended or was stopped)
inline constexpr int exitFailed = 1;    // a file could not be written, or a verification failed
inline constexpr int exitBadInput = 2;  // bad arguments or bad input, found before anything was written

}  // namespace yabane
