/*
 * Decides whether two paths name one file by comparing device and inode numbers: an existing file
 * by its own, a file not there yet by its folder's plus its name. identityOf follows links first,
 * so both functions compare what a write would reach.
 */
#include "same_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "system_file.h"

namespace yabane {
namespace {

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// A file as the system knows it: the file itself where it exists, else its
// folder and the name it would have there.
struct Identity {
  std::optional<struct stat> file;
  std::optional<struct stat> folder;
  std::string name;
};

Identity identityOf(const std::string& path) {
  const std::string target = followLinks(path).value_or(path);
  Identity identity;
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0) {
    identity.file = info;
    return identity;
  }
  const std::string folder = folderOf(target);
  identity.name = target.substr(folder.size());
  // An empty folder means the current one, so "." is stat'ed.
  if (::stat(folder.empty() ? "." : folder.c_str(), &info) == 0) identity.folder = info;
  return identity;
}

}  // namespace

bool namesOneFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  const Identity first = identityOf(a), second = identityOf(b);
  if (first.file && second.file) return sameInode(*first.file, *second.file);
  // One exists and the other does not, so they cannot be one file.
  if (first.file || second.file) return false;
  // If either folder cannot be stat'ed, the answer is false.
  return first.name == second.name && first.folder && second.folder && sameInode(*first.folder, *second.folder);
}

bool isStandardOutput(const std::string& path) {
  // Only a regular file counts as standard output's target; a pipe or terminal gives false.
  struct stat out {}, file {};
  return ::fstat(STDOUT_FILENO, &out) == 0 && S_ISREG(out.st_mode) && ::stat(path.c_str(), &file) == 0 &&
         sameInode(out, file);
}

}  // namespace yabane
