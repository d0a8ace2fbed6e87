// Where every handler chain that an event starts ends. A failure thrown
// anywhere in the chain (a drawing, a spin box's change, a save) unwinds our
// own frames only and is caught here, then reported in a message box; the
// window goes on and nothing is rolled back. Qt's frames never see one of our
// exceptions: Qt does not support exceptions passing through its event and
// signal code, so each connection runs its handler through dispatch().
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string_view>
#include <utility>

#include "errors.h"

namespace yabane {

// Shows one failure report. The default is the report box (report_box.h);
// tests replace it to collect reports instead of blocking on a box.
using Reporter = std::function<void(const QString& title, const QString& text)>;

// Installs a reporter and returns the one it replaces.
Reporter setReporter(Reporter reporter);

// Reports a failure's message: lets go of a held mouse button first (a held
// spin button stops repeating), then shows the message with its full stop
// under the application's title. Focus returns where it was.
void reportFailure(std::string_view message);

// The title of a failure report: the program file's name as started
// (argv[0]) without its folder, cut before its first ".", every character
// after the first in lower case, in any script ("/opt/STIM.EXE" gives
// "Stim", "ÉCOLE-ÄÖ" gives "École-äö").
QString applicationTitle(const QString& programPath);

// Runs one handler chain to its end; a failure leaving it is reported.
template <typename Handler>
void dispatch(Handler&& handler) noexcept {
  try {
    std::forward<Handler>(handler)();
  } catch (const Exception& e) {
    reportFailure(e.message());
  } catch (const std::exception& e) {
    reportFailure(e.what());
  } catch (...) {
    reportFailure("unknown failure");
  }
}

}  // namespace yabane
