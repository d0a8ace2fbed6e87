// What the observer reads: the texts of the session's screens, in Japanese
// like the main window's.
#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>

namespace yabane::session {

// The instructions: the design's text, or a text naming the keys; both
// end with how to begin.
QString instructionsText(const std::optional<std::string>& designText, bool adjustHeight);

QString pausedText();
QString breakText(std::int64_t done, std::int64_t total);
QString closingText(std::int64_t total);

}  // namespace yabane::session
