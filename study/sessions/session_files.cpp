/*
 * Names a session's files from its observer and UTC start, writes times in the compact form used
 * in names and the millisecond form used in records, checks that form, and finds a session's files
 * from its data file's path. partsOf splits a time into calendar fields and leftover milliseconds
 * for both formatters.
 */
#include "session_files.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace yabane::study {
namespace {

struct Parts {
  std::tm date{};
  long long milliseconds = 0;
};

Parts partsOf(UtcTime time) {
  using namespace std::chrono;
  const auto ms = duration_cast<milliseconds>(time.time_since_epoch()).count();
  // Whole seconds rounded down, also before 1970.
  const long long seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  Parts parts;
  parts.milliseconds = ms - seconds * 1000;
  const std::time_t t = static_cast<std::time_t>(seconds);
  ::gmtime_r(&t, &parts.date);
  return parts;
}

}  // namespace

SessionFiles filesNamed(const std::string& folder, const std::string& name) {
  // A slash is added only when the folder lacks one; an empty folder leaves the bare name.
  const std::string base = folder.empty() ? name : folder + (folder.ends_with('/') ? "" : "/") + name;
  return {name, base + ".csv", base + "_plan.csv", base + "_session.json", base + "_steps.csv"};
}

std::string compactUtc(UtcTime time) {
  const Parts p = partsOf(time);
  char text[96];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", p.date.tm_year + 1900, p.date.tm_mon + 1,
                p.date.tm_mday, p.date.tm_hour, p.date.tm_min, p.date.tm_sec);
  return text;
}

std::string isoUtc(UtcTime time) {
  const Parts p = partsOf(time);
  char text[128];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03lldZ", p.date.tm_year + 1900,
                p.date.tm_mon + 1, p.date.tm_mday, p.date.tm_hour, p.date.tm_min, p.date.tm_sec, p.milliseconds);
  return text;
}

bool isIsoUtc(std::string_view text) {
  constexpr std::string_view form = "0000-00-00T00:00:00.000Z";  // 0: any digit
  if (text.size() != form.size()) return false;
  for (std::size_t i = 0; i < form.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A '0' in the form accepts any digit; every other character must match exactly.
    if (form[i] == '0' ? !digit : text[i] != form[i]) return false;
  }
  return true;
}

SessionFiles sessionFiles(const std::string& folder, const std::string& observer, UtcTime start, int number) {
  const std::string name = observer + "_" + compactUtc(start);
  // Number 1 takes no suffix; 2 gives "<name>-2".
  return filesNamed(folder, number > 1 ? name + "-" + std::to_string(number) : name);
}

std::optional<SessionFiles> filesBeside(const std::string& dataPath) {
  const std::size_t slash = dataPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : dataPath.substr(0, slash + 1);
  const std::string file = dataPath.substr(folder.size());
  // A bare ".csv" holds no session name; the folder keeps its trailing slash, so filesNamed adds
  // none.
  if (!file.ends_with(".csv") || file.size() == 4) return std::nullopt;
  return filesNamed(folder, file.substr(0, file.size() - 4));
}

}  // namespace yabane::study
