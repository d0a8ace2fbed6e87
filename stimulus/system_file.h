// Small steps on the system's files that every durable writer takes.
#pragma once

#include <sys/types.h>

#include <string>

namespace yabane {

// open(2) with O_CLOEXEC and O_NOCTTY, retried while a signal interrupts
// it: the descriptor, or -1 with errno set.
int openRetrying(const std::string& path, int flags, mode_t mode = 0);

// Syncs the folder that holds the path, so that a new name in it is on the
// disk. A folder that cannot be synced (some file systems refuse) still
// holds the file; only its survival of a power cut is less sure, which is
// no failure to report.
void syncFolderOf(const std::string& path);

}  // namespace yabane
