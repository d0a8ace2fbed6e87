// Reading a whole input file.
#pragma once

#include <string>

namespace yabane::study {

// The file's bytes. Throws std::system_error (with the reason the system
// gives) when the file cannot be opened or read, or is a folder.
std::string readWholeFile(const std::string& path);

}  // namespace yabane::study
