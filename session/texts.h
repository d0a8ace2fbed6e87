// What the observer reads: the texts of the session's screens, in the
// design's language (translation.h; session/translations/ holds the
// Japanese, the default, as the main window's captions are).
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

#include "design.h"

namespace yabane::session {

// The instructions: the design's text as it is given (never translated), or
// a text naming the keys; both end with how to begin.
// The keys' text names the sides of the figure and the rectangle where the
// design fixes them.
QString instructionsText(const std::optional<std::string>& designText, bool adjustHeight,
                         study::TestSide side = study::TestSide::Left);

// The same for forced choice: the task and its keys, and, when the images
// are shown for a limited time (exposure), that they go and the answer is
// still taken.
QString choiceInstructionsText(const std::optional<std::string>& designText, bool exposure);
// The line below a forced-choice trial: the question and its keys.
QString choicePromptText();

QString pausedText();
QString breakText(std::int64_t done, std::int64_t total);
// The end: thanks, and that every trial is saved; nothing of the results.
QString closingText(std::int64_t total);

}  // namespace yabane::session
