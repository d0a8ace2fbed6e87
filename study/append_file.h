// A file that grows by whole lines and never holds a part of one: each line
// goes to the file with one write(), and a write that falls short or fails
// is cut back off before the failure is reported, so the file ends after the
// last whole line that was written. sync() puts what was written on the disk
// (fsync); until then a power cut may lose the last lines, never part of one.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

namespace yabane::study {

class AppendFile {
 public:
  // Creates the file, which must not exist yet, holding the header line,
  // and syncs the file and its folder, so the new file is on the disk with
  // its header whole. Throws std::system_error naming the path; a failure
  // after the file was made removes it again.
  static AppendFile create(const std::string& path, std::string_view header);

  // Opens an existing file to append to. A last line without its line break
  // (which a failing disk could leave) is cut off first; removedBytes() says
  // how much. Throws std::system_error naming the path.
  static AppendFile open(const std::string& path);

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

 private:
  AppendFile(std::string path, int fd, off_t size) : path_(std::move(path)), fd_(fd), size_(size) {}
  [[noreturn]] void fail(int error, const char* what) const;

  std::string path_;
  int fd_ = -1;
  off_t size_ = 0;  // where the last whole line ends
  off_t removed_ = 0;
};

}  // namespace yabane::study
