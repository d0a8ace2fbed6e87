// A CSV file read a block of whole records at a time, so that a file of any
// size is read in the memory of about one block: the records and their line
// numbers are those readCsv gives for the whole text (csv.h). A record
// longer than a block is read whole, up to maxInputBytes (read_file.h).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "csv.h"
#include "read_file.h"
#include "sha256.h"

namespace yabane::study {

class CsvBlocks {
 public:
  // Opens the file as InputFile does ("-": standard input).
  explicit CsvBlocks(const std::string& path, std::size_t blockBytes = std::size_t{1} << 20);

  // The next block's records; none at the end of the file. Throws
  // InputError naming the file and the line for text that is not CSV, and
  // naming the file with the system's reason for a file that cannot be read.
  std::vector<CsvRecord> next();

  // The SHA-256 of the file's bytes, once next() has come back empty.
  std::string sha256();

 private:
  // Reads more of the file onto the buffer; false at its end.
  bool readMore();
  // The records of the next block of whole records, which may be none.
  std::vector<CsvRecord> nextBlock();

  std::string path_;
  InputFile file_;
  std::size_t blockBytes_;
  std::string buffer_;          // bytes read and not yet handed out
  std::size_t scanned_ = 0;     // of the buffer, looked at for record ends
  bool inQuotes_ = false;       // at scanned_
  std::size_t cut_ = 0;         // just after the buffer's last record end, or 0
  std::size_t linesBefore_ = 0;  // line breaks handed out before the buffer
  bool first_ = true, end_ = false;
  Sha256 hash_;
};

}  // namespace yabane::study
