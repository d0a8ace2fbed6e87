// Names that the study's programs turn into file names: a condition's label
// becomes "<label>.bmp" and an observer's id starts every file of a session
// ("<id>_20261217T101500Z_session.json"). Such a name must stand for one file
// in the folder it is written to, as it stands, on every POSIX file system:
//  - not empty, and neither "." nor "..";
//  - no slash, no NUL and no other control character (C0, DEL and C1: codes
//    0-31, 127 and U+0080-U+009F), which would name another folder, cut the
//    name short or act on the terminal that lists it;
//  - valid UTF-8 (Japanese and other scripts are fine);
//  - at most maxNameBytes bytes, which leaves room within a file system's
//    255-byte limit (NAME_MAX) for the longest ending the programs add to it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <optional>

#include "message.h"

namespace yabane::study {

inline constexpr std::size_t maxNameBytes = 200;

// Nothing when the name is safe, else why it is not, to follow "'<name>'
// cannot be a file name: ".
std::optional<Message> fileNameFault(std::string_view name);
// The same in English; an empty text when the name is safe.
std::string fileNameProblem(std::string_view name);

}  // namespace yabane::study
