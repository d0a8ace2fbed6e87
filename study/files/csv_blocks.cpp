#include "csv_blocks.h"

#include <cerrno>
#include <system_error>

#include "input_error.h"

namespace yabane::study {

CsvBlocks::CsvBlocks(const std::string& path, std::size_t blockBytes) try
    : path_(path), file_(path), blockBytes_(blockBytes) {
} catch (const std::system_error& e) {
  throw unreadable(path, e);
}

bool CsvBlocks::readMore() {
  const std::size_t had = buffer_.size();
  if (had + blockBytes_ > maxInputBytes) throw std::system_error(EFBIG, std::generic_category(), path_);
  buffer_.resize(had + blockBytes_);
  const std::size_t n = file_.read(buffer_.data() + had, blockBytes_);
  buffer_.resize(had + n);
  hash_.add(std::string_view(buffer_).substr(had));
  // A record ends at a line feed outside quotes: inside a quoted field every
  // quote but the closing one is doubled, so quotes come in pairs there.
  for (; scanned_ < buffer_.size(); ++scanned_) {
    if (buffer_[scanned_] == '"') inQuotes_ = !inQuotes_;
    else if (buffer_[scanned_] == '\n' && !inQuotes_) cut_ = scanned_ + 1;
  }
  return n != 0;
}

std::vector<CsvRecord> CsvBlocks::next() {
  // A block of empty lines has no records: go on to the next one.
  std::vector<CsvRecord> records;
  while (records.empty() && !(end_ && buffer_.size() <= (first_ ? 0u : 1u))) records = nextBlock();
  return records;
}

std::vector<CsvRecord> CsvBlocks::nextBlock() {
  try {
    if (!end_) {
      do end_ = !readMore();
      while (!end_ && cut_ == 0);
    }
  } catch (const std::system_error& e) {
    throw unreadable(path_, e);
  }
  const std::size_t size = end_ ? buffer_.size() : cut_;
  // After the first block the buffer starts with the line feed that ended
  // the block before: it keeps readCsv from taking a byte order mark at the
  // block's start for the file's, and is one line more to take off.
  const std::size_t kept = first_ ? 0 : 1;
  if (size <= kept) return {};
  const std::string_view block = std::string_view(buffer_).substr(0, size);
  const std::size_t offset = linesBefore_ - kept;
  std::vector<CsvRecord> records;
  try {
    records = readCsv(block);
  } catch (const CsvError& e) {
    throw InputError(path_, e.line() + offset, "", e.message());
  }
  for (CsvRecord& record : records) record.line += offset;
  linesBefore_ += lineBreaks(block.substr(kept));
  // Keep the block's last byte, its line feed, unless the file has ended.
  const std::size_t handed = end_ ? size : size - 1;
  buffer_.erase(0, handed);
  scanned_ -= handed;
  cut_ = 0;
  first_ = false;
  return records;
}

std::string CsvBlocks::sha256() { return hash_.hex(); }

}  // namespace yabane::study
