// A file that grows by whole lines and never holds a part of one: each line
// goes to the file with one write(), and a write that falls short or fails
// is cut back off before the failure is reported, so the file ends after the
// last whole line that was written. sync() puts what was written on the disk
// (fsync); until then a power cut may lose the last lines, never part of one.
//
// The file is never opened through a symbolic link: in a shared folder, a
// link put in its place could aim the writes at anybody's file.
//
// A last line without its line break, which a failing disk or an editor may
// leave, is never simply thrown away. When the file is opened again it is
// either ended with its line break (the caller knows it to be whole but for
// it) or cut off after its bytes are kept aside in a new file beside it,
// "<name>.partial", or "<name>.partial.2", ".3", ... when that name is taken:
// each cut gets a file of its own, no copy is written over or appended to.
// The copy and its folder are synced before the cut, so a kill at any moment
// leaves those bytes in the file, in the copy, or in both.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

#include "message.h"

namespace yabane::study {

// What opening does with a last line without its line break.
enum class LastLine {
  Cut,       // kept aside, then cut off
  Complete,  // ended with its line break
};

class AppendFile {
 public:
  // Creates the file, which must not exist yet (nor a link of its name),
  // holding the header line, and syncs the file and its folder, so the new
  // file is on the disk with its header whole. Throws std::system_error
  // naming the path; a failure after the file was made removes it again.
  static AppendFile create(const std::string& path, std::string_view header);

  // Opens an existing regular file to append to; a symbolic link at the path
  // is refused (ELOOP). A last line without its line break is cut off or
  // completed, as `last` says, and the file synced; removedBytes() says how
  // much was cut and keptAside() where it went. Throws std::system_error
  // naming the file that failed: the path, or the copy beside it.
  static AppendFile open(const std::string& path, LastLine last = LastLine::Cut);

  AppendFile(AppendFile&& other) noexcept;
  AppendFile& operator=(AppendFile&& other) noexcept;
  AppendFile(const AppendFile&) = delete;
  AppendFile& operator=(const AppendFile&) = delete;
  ~AppendFile();

  // Appends a line (ending in "\n") with one write(). Throws
  // std::system_error when it fails or falls short, after cutting the file
  // back to its size before the call.
  void append(std::string_view line);

  // Puts everything appended on the disk. Throws std::system_error.
  void sync();

  const std::string& path() const { return path_; }
  off_t size() const { return size_; }
  off_t removedBytes() const { return removed_; }
  // The path of the copy of the bytes cut off on opening; empty when none.
  const std::string& keptAside() const { return keptAside_; }

 private:
  AppendFile(std::string path, int fd, off_t size) : path_(std::move(path)), fd_(fd), size_(size) {}
  [[noreturn]] void fail(int error, MessageText what) const;
  void cutAfter(off_t whole, off_t size);

  std::string path_;
  int fd_ = -1;
  off_t size_ = 0;  // where the last whole line ends
  off_t removed_ = 0;
  std::string keptAside_;
};

}  // namespace yabane::study
