// The session record reader on any JSON text.
//
// Oracles: the reader gives a record or throws InputError, nothing else; an
// error names the file and, for text that is not JSON, a line within the
// text; an accepted record written out again reads back equal, and every
// value it writes is the value the text holds (nothing read is cut short,
// wrapped or replaced).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "input_checks.h"
#include "input_error.h"
#include "session_record.h"

namespace {

using namespace yabane::study;
using yabane::fuzz::fail;
using Json = nlohmann::json;

constexpr const char* kFile = "S01_20261217T101500Z_session.json";

// Every value of `written` is in `read` at the same place, equal; `read`
// may hold more keys.
bool holds(const Json& read, const Json& written) {
  if (written.is_object()) {
    if (!read.is_object()) return false;
    for (const auto& [key, value] : written.items()) {
      if (!read.contains(key) || !holds(read.at(key), value)) return false;
    }
    return true;
  }
  if (written.is_array()) {
    if (!read.is_array() || read.size() != written.size()) return false;
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (!holds(read[i], written[i])) return false;
    }
    return true;
  }
  return read == written;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  SessionRecord record;
  try {
    record = readRecord(text, kFile);
  } catch (const InputError& e) {
    yabane::fuzz::checkJsonMessage(e.what(), kFile, text);
    return 0;
  }
  const std::string again = formatRecord(record);
  yabane::fuzz::checkReadsBack("the record", again,
                               [&](const std::string& t) { return readRecord(t, kFile) == record; });
  // A record of the first version has no format keys; the writer adds its own.
  const Json read = Json::parse(text);
  Json written = Json::parse(again);
  for (const char* key : {"format", "format_version"}) {
    if (!read.contains(key)) written.erase(key);
  }
  if (!holds(read, written))
    fail("a value written out is not the value read:", text + "\n----\n" + again);
  return 0;
}
