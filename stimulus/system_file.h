// Small steps on the system's files that every durable writer takes.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace yabane {

// open(2) with O_CLOEXEC and O_NOCTTY, retried while a signal interrupts
// it: the descriptor, or -1 with errno set.
int openRetrying(const std::string& path, int flags, mode_t mode = 0);

// The folder part of a path, with its final "/"; empty for a bare name.
std::string folderOf(const std::string& path);

// The path with the symbolic links of its last part followed, so that it
// names the file itself: the path unchanged when it is no link. A relative
// link is taken from the link's folder. Nothing when the links run in a
// circle or too deep, as the system's own lookup would refuse them.
std::optional<std::string> followLinks(std::string path);

// Syncs the folder that holds the path, so that a new name in it is on the
// disk: 0, or the errno value of the failure. A folder that cannot be
// opened, or whose file system does not sync folders (EINVAL, EROFS,
// ENOTSUP), counts as synced: nothing more can be done there, and the file
// is in place.
int syncFolderOf(const std::string& path);

}  // namespace yabane
