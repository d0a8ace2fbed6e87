// Zip archives, read and written whole in memory (libzip): the JATOS study
// archive that `yabane-study web --jatos` writes and the JATOS results
// archives that `yabane-study import` reads.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace yabane::study {

// A file in an archive: its path inside it, '/' between folders.
struct ZipEntry {
  std::string name;
  std::string bytes;
  friend bool operator==(const ZipEntry&, const ZipEntry&) = default;
};

// The bytes of a zip archive holding the entries in the order given, each
// deflated, with a folder entry before the first file in each folder, and
// every entry dated 1 January 2000 with the permissions rw-r--r-- (folders
// rwxr-xr-x): the same entries give the same bytes. Throws
// std::runtime_error when libzip fails, which only a lack of memory makes
// it do.
std::string zipArchive(const std::vector<ZipEntry>& entries);

// Whether the bytes start as a zip archive does ("PK\3\4", or "PK\5\6" for
// an empty one).
bool looksLikeZip(std::string_view bytes);

// The files of a zip archive, in the archive's order, folders left out.
// Throws InputError naming the file for bytes that are not a zip archive
// libzip reads, an entry that cannot be read (a bad checksum, a method or
// an encryption libzip does not read), or files of more than maxInputBytes
// (read_file.h) together, unpacked.
std::vector<ZipEntry> readZipArchive(std::string_view bytes, const std::string& fileName);

}  // namespace yabane::study
