// yabane-session: the program around the windows. Its command line, and all
// that comes before the first screen: the screen chosen and checked, the
// design loaded, the session's files written (or found, to resume).
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "calibration_window.h"
#include "choice_window.h"
#include "clock.h"
#include "design.h"
#include "exit_status.h"
#include "full_screen.h"
#include "observer_window.h"

namespace yabane::session {

struct Options {
  std::string design;    // empty: none given
  std::string observer;  // empty: none given
  std::string out;       // the folder for a new session's files; empty: the current one
  int screen = 0;
  std::string resume;  // a data file; empty: a new session
  bool calibrate = false;
  // The calibration's language ("ja", "en"); a session takes its design's.
  std::string language = std::string(study::languageName(study::Language::Japanese));
};

// The options of the command line, or the exit status after --help,
// --version (printed on stdout) or bad arguments (a message on stderr).
std::variant<Options, int> parseArguments(int argc, const char* const* argv);

// The observer window of a new or resumed session, ready to show; or, after
// the failure is reported (reportError), the exit status. Bad input (the
// screen, the observer id, the design, a session that cannot be resumed) is
// found before anything is written. The design's procedure chooses the
// window: an ObserverWindow for adjustment, a ChoiceWindow for forced
// choice (a resumed session: its recorded design's). `Window` is either, or
// SessionWindow for both; a design of the other kind is bad input.
template <class Window = ObserverWindow>
std::variant<std::unique_ptr<Window>, int> prepareSession(const Options& options, const Clock& clock);

// The calibration window, or the exit status after reporting a bad screen.
std::variant<std::unique_ptr<CalibrationWindow>, int> prepareCalibration(const Options& options);

// Runs the session or the calibration the options ask for to its end, in
// the QApplication that exists; returns the exit status.
int run(const Options& options, const Clock& clock);

}  // namespace yabane::session
