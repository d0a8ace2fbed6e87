/*
 * Writes and reads zip archives in memory through libzip. Writing adds each folder once, then the
 * file, all with one fixed time and Unix modes, and has zip_close write the archive into a
 * growable buffer that is read back afterwards. Reading opens the bytes read-only and loads every
 * file entry whole, up to a combined size limit. ErrorText gives a zip_error_t its init and fini
 * around each open.
 */
#include "zip_archive.h"

#include <zip.h>

#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>

#include "input_error.h"
#include "read_file.h"

namespace yabane::study {
namespace {

// 2000-01-01T00:00:00Z: a date every zip reader shows, the same for every
// archive.
constexpr time_t entryTime = 946684800;

struct ErrorText {
  zip_error_t error;
  ErrorText() { zip_error_init(&error); }
  ~ErrorText() { zip_error_fini(&error); }
  std::string text() { return zip_error_strerror(&error); }
};

[[noreturn]] void libzipFailed(const std::string& what) { throw std::runtime_error("libzip: " + what); }

void setAttributes(zip_t* archive, zip_int64_t index, unsigned mode) {
  // For ZIP_OPSYS_UNIX the Unix mode sits in the upper 16 bits of the external attributes: 040755
  // for a folder, 0100644 for a file.
  if (zip_file_set_mtime(archive, zip_uint64_t(index), entryTime, 0) != 0 ||
      zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, zip_uint32_t(mode) << 16) != 0)
    libzipFailed(zip_strerror(archive));
}

// The bytes a buffer source holds after its archive was closed.
std::string sourceBytes(zip_source_t* source) {
  if (zip_source_open(source) != 0) libzipFailed("cannot open the archive's bytes");
  std::string bytes;
  char block[65536];
  zip_int64_t n = 0;
  while ((n = zip_source_read(source, block, sizeof block)) > 0) bytes.append(block, std::size_t(n));
  zip_source_close(source);
  // The source is closed before an error is raised, so it is closed on both paths.
  if (n < 0) libzipFailed("cannot read the archive's bytes");
  return bytes;
}

}  // namespace

std::string zipArchive(const std::vector<ZipEntry>& entries) {
  ErrorText error;
  zip_source_t* source = zip_source_buffer_create(nullptr, 0, 0, &error.error);
  if (!source) libzipFailed(error.text());
  // owned holds the extra reference that zip_source_keep takes below, so the buffer outlives the
  // archive and is freed when this function returns or throws.
  const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> owned(source, zip_source_free);
  zip_t* archive = zip_open_from_source(source, ZIP_TRUNCATE, &error.error);
  if (!archive) libzipFailed(error.text());
  zip_source_keep(source);  // the archive frees it once; we read it after
  std::set<std::string> folders;
  const auto fail = [&] {
    // The text belongs to the archive, so it is copied before zip_discard frees it.
    const std::string why = zip_strerror(archive);
    zip_discard(archive);
    libzipFailed(why);
  };
  for (const ZipEntry& entry : entries) {
    // For "a/b/c.csv" this yields "a/" and then "a/b/"; the set keeps a folder shared by later
    // entries from being added again.
    for (std::size_t slash = entry.name.find('/'); slash != std::string::npos; slash = entry.name.find('/', slash + 1)) {
      const std::string folder = entry.name.substr(0, slash + 1);
      if (!folders.insert(folder).second) continue;
      const zip_int64_t index = zip_dir_add(archive, folder.c_str(), ZIP_FL_ENC_UTF_8);
      if (index < 0) fail();
      setAttributes(archive, index, 040755);
    }
    // The buffer is not copied, and libzip reads it only at zip_close; entries outlives that call.
    zip_source_t* file = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
    if (!file) fail();
    const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), file, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // When zip_file_add fails, the source still belongs to the caller.
      zip_source_free(file);
      fail();
    }
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) != 0) fail();
    setAttributes(archive, index, 0100644);
  }
  // The archive's bytes are written into source only here.
  if (zip_close(archive) != 0) fail();
  return sourceBytes(source);
}

bool looksLikeZip(std::string_view bytes) { return bytes.starts_with("PK\3\4") || bytes.starts_with("PK\5\6"); }

std::vector<ZipEntry> readZipArchive(std::string_view bytes, const std::string& fileName) {
  const auto refuse = [&](const Message& why) { return InputError(fileName, 0, "", why); };
  ErrorText error;
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error.error);
  if (!source) libzipFailed(error.text());
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error.error);
  if (!archive) {
    // The archive did not take the source, so it is freed here.
    zip_source_free(source);
    throw refuse(Message(YABANE_TEXT("study", "not a zip archive: %1"), {error.text()}));
  }
  const std::unique_ptr<zip_t, void (*)(zip_t*)> owned(archive, zip_discard);
  std::vector<ZipEntry> entries;
  std::size_t total = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    if (zip_stat_index(archive, zip_uint64_t(i), 0, &stat) != 0)
      throw refuse(Message(YABANE_TEXT("study", "entry %1 cannot be read: %2"), {std::to_string(i + 1), std::string(zip_strerror(archive))}));
    const std::string name = stat.name ? stat.name : "";
    // Folder entries end in '/' and are skipped, as are nameless entries.
    if (name.empty() || name.back() == '/') continue;
    const Message entryName = quotedText(name);
    // Comparing against maxInputBytes - total cannot overflow, since total never exceeds the
    // limit: with a limit of 100 and 60 read, an entry of 50 is refused. An entry of unknown size
    // is refused too.
    if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > maxInputBytes - total)
      throw refuse(Message(YABANE_TEXT("study", "%1 unpacks to more than this program reads (%2 bytes)"),
                           {entryName, std::to_string(maxInputBytes)}));
    zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
    if (!file)
      throw refuse(Message(YABANE_TEXT("study", "%1 cannot be read: %2"), {entryName, std::string(zip_strerror(archive))}));
    std::string content(std::size_t(stat.size), '\0');
    const zip_int64_t read = zip_fread(file, content.data(), content.size());
    // The reason belongs to the file handle, so it is taken before zip_fclose.
    const std::string why = read < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    // A short read is refused as cut short even where libzip gives no error.
    if (read != zip_int64_t(content.size()))
      throw refuse(Message(YABANE_TEXT("study", "%1 cannot be read: %2"), {entryName, why.empty() ? "cut short" : why}));
    total += content.size();
    entries.push_back({name, std::move(content)});
  }
  return entries;
}

}  // namespace yabane::study
