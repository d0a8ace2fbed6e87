// Whether two paths name one file, so that writing the one would change or
// replace the other.
#pragma once

#include <string>

namespace yabane {

// True for the same text; for one existing file under two names (a
// symbolic link, a hard link, "./x", an absolute path); and for a file not
// there yet, for the same name in the same folder once the links of the
// last part are followed (a link to a file not there yet too).
bool namesOneFile(const std::string& a, const std::string& b);

// Whether the file at the path is where standard output goes (a shell's
// "> file" or ">> file").
bool isStandardOutput(const std::string& path);

}  // namespace yabane
