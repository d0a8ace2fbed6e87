// A versioned table's rows (table.h) handed on one at a time, the file read
// a block at a time (csv_blocks.h), so that a file of any size takes the
// memory of a block; each row read and refused as readTable would.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "csv_blocks.h"
#include "file_format.h"
#include "input_error.h"
#include "table.h"

namespace yabane::study {

// What reading a table's file found besides its rows.
struct TableRead {
  int version = 0;     // of its header
  std::string sha256;  // of its bytes
  std::size_t rows = 0;
};

// The rows of the file at the path ("-": standard input) handed to `take`,
// each with the line it starts on.
template <typename Row>
TableRead forEachTableRow(const std::string& path, const FileFormat& format,
                          const std::vector<TableVersion<Row>>& versions,
                          const std::function<void(const Row& row, std::size_t line)>& take) {
  CsvBlocks blocks(path);
  std::vector<CsvRecord> records = blocks.next();
  if (records.empty()) throw InputError(path, 1, "", YABANE_TEXT("study", "no header row"));
  const TableVersion<Row>& version = headerVersion(records.front(), path, format, versions);
  const std::vector<std::string> names = columnNames(version.columns);
  TableRead read{version.version, {}, 0};
  for (std::size_t first = 1; !records.empty(); records = blocks.next(), first = 0) {
    for (std::size_t r = first; r < records.size(); ++r) {
      Row row;
      readRecord(records[r], version.columns, names, path, row);
      take(row, records[r].line);
      ++read.rows;
    }
  }
  read.sha256 = blocks.sha256();
  return read;
}

}  // namespace yabane::study
