// Saving a file so that a failure or a crash never destroys the one it
// replaces: every writer of user files (images, stimulus sets, session data)
// goes through saveFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>

namespace yabane {

// What a save does with a symbolic link at the path.
enum class Links {
  Follow,   // writes the file the link names, and the link stays
  Replace,  // replaces the link itself by the new file, never writing through it
};

// Writes `bytes` as the file at `path`, the path as typed: relative to the
// current folder, no extension added, no folder made.
//
// - Nothing there yet, or a regular file: the bytes go to a temporary file
//   beside it, which is flushed to disk and then renamed over the path, and
//   the folder is flushed too. On any failure before the rename the
//   temporary is removed and the path holds what it held before; a crash
//   leaves the old file or the new one, whole (at worst a stray temporary
//   ".NAME.XXXXXX" beside it, which removeStaleTemporaries clears). The new
//   file keeps the old one's permission bits and, where the system allows,
//   its owner and group.
// - A symbolic link: as `links` says.
// - A regular file in a folder where no temporary can be made (no write
//   permission there): written in place; a failure then leaves the bytes
//   written before it.
// - Anything else (a device, a FIFO): opened without waiting and written in
//   place, never replaced. A FIFO that no reader holds open fails at once.
//
// Throws EFCreateError with "ファイル <path> を作成できません" when the file
// cannot be created or opened for writing, and EWriteError with
// "ストリームへの書き込みエラー" when a write, the flush or the rename
// fails, or when the folder cannot be flushed after the rename (the new file
// is then in place, but a power cut could still take it back). Both carry
// the path and the system's reason for fileFailureText(). Every descriptor
// is closed on every way out. A program that saves must have called
// ignoreWriteSignals() first: otherwise a reader that leaves a FIFO, or a
// write beyond the file-size limit, ends it by a signal.
void saveFile(const std::string& path, std::span<const std::uint8_t> bytes, Links links = Links::Follow);

// Removes what saves into `folder` (a path; empty for the current folder)
// left behind when they were killed: regular files named as saveFile names
// its temporaries, ".NAME.XXXXXX" for a NAME in `names` or ".yabane-XXXXXX",
// last changed before this process started, so that a save still running
// in another process keeps its own. Returns how many it removed.
std::size_t removeStaleTemporaries(const std::string& folder, const std::set<std::string>& names);

// Ignores SIGPIPE and SIGXFSZ for the whole process, so that a write to a
// pipe nobody reads, or beyond the file-size limit, fails with an error
// (EPIPE, EFBIG) that the program reports, instead of ending it. Every
// program calls it first thing in main().
void ignoreWriteSignals();

}  // namespace yabane
