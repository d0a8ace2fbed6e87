/*
 * Builds the files of a study that runs in a browser, and the JATOS archive of that folder.
 * readWebAssets gathers the built assets into entries sorted by name, with the page folder moved
 * to the top. webStudyFiles then adds design.json, the conditions file and a marker that lists
 * every other name. jatosArchive puts those files under a derived folder name beside a .jas
 * description. The uuids and that folder name come from hashOf, a SHA-256 over a salt, the
 * design's bytes and the conditions text, so an unchanged design gives the same identifiers.
 * markedFiles reads a marker's list back, so a later write knows which files are its own.
 */
#include "web_study.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>

#include "input_error.h"
#include "read_file.h"
#include "sha256.h"
#include "shown_text.h"

namespace yabane::study {
namespace {

using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;

// The design's fixed name at the top of the study folder; webStudyFiles writes the design's bytes
// under it whatever the design file was called.
constexpr std::string_view designName = "design.json";
// Prefix stripped from asset paths, so "study/index.html" lands at the folder's top as
// "index.html".
constexpr std::string_view pageFolder = "study/";

// Errors about the assets name the folder itself, not a file inside it.
InputError badAssets(const std::string& folder, const Message& why) { return InputError(folder, 0, "", why); }

// The conditions file's path as the design names it, or its name alone for
// a conditions file that is the design.
std::string conditionsName(const Design& design) {
  // An empty designText means the conditions file is the design, so only its last path component
  // is used, e.g. "/data/d.csv" gives "d.csv".
  if (design.designText.empty()) return fs::path(design.file).filename().string();
  // nlohmann's at throws when the design has no "conditions" key, and get throws when that value
  // is not a string.
  return Json::parse(design.designText).at("conditions").get<std::string>();
}

// Whether the path stays inside the folder it is relative to and names a
// file none of ours is.
bool insideFolder(const std::string& path) {
  // Absolute paths and paths with a backslash, which acts as a separator on Windows, are refused
  // before the components are looked at.
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  // Every component is checked. An empty one comes from a trailing or doubled slash, so "a/b/" and
  // "a/./b" are both refused.
  for (const auto& part : fs::path(path)) {
    if (part == ".." || part == "." || part.empty()) return false;
  }
  // Only the whole path is compared with the folder's own files, so "sub/index.html" passes while
  // "index.html" does not.
  return path != designName && path != webStudyMarker && path != webStudyPage;
}

// The design's bytes, as the folder has them: the JSON design's, or a
// design that names the conditions file when that is the design.
std::string designBytes(const Design& design) {
  // For a JSON design, the bytes are the text as read, so design.json matches the user's file byte
  // for byte.
  if (!design.designText.empty()) return design.designText;
  // Otherwise a design naming the conditions file is made, indented by 2 with a trailing newline.
  // The same bytes feed both design.json and the hashes, so they always agree.
  return Json{{"conditions", conditionsName(design)}}.dump(2) + "\n";
}

// Hashes the salt, a newline, the design's bytes, a NUL and the conditions text. Different salts
// ("study", "batch", "component", "folder") give unrelated digests of the same design.
std::string hashOf(const Design& design, std::string_view salt) {
  std::string bytes(salt);
  bytes += '\n';
  bytes += designBytes(design);
  bytes += '\0';
  bytes += design.conditionsText;
  return sha256Hex(bytes);
}

// The page with jatos.js loaded first in its head, as a JATOS component's
// page loads it.
std::string withJatosScript(const std::string& page) {
  // A page that already loads jatos.js is returned unchanged, so applying this twice adds no
  // second script tag.
  if (page.find("src=\"jatos.js\"") != std::string::npos) return page;
  const std::string script = "<script src=\"jatos.js\"></script>";
  // A lowercased copy lets "<HEAD" match too. tolower maps each byte to one byte, so positions
  // found in the copy are valid in the original.
  std::string lower = page;
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::size_t head = lower.find("<head");
  // The '>' that ends the head tag is searched for in the original page, from where the tag
  // starts.
  const std::size_t at = head == std::string::npos ? std::string::npos : page.find('>', head);
  // A page with no head tag gets the script at its very start.
  if (at == std::string::npos) return script + "\n" + page;
  // The script goes right after the head tag, before anything else the head loads, e.g.
  // "<head><title>" becomes "<head>\n<script src=\"jatos.js\"></script><title>".
  return page.substr(0, at + 1) + "\n" + script + page.substr(at + 1);
}

}  // namespace

// A map keyed by name makes duplicate names detectable and yields the entries sorted by name.
std::vector<ZipEntry> readWebAssets(const std::string& assetsFolder) {
  std::map<std::string, std::string> files;
  try {
    for (const auto& item : fs::recursive_directory_iterator(assetsFolder)) {
      // generic_string uses '/' separators on every platform, so names compare with pageFolder and
      // webStudyPage alike.
      const std::string inside = fs::relative(item.path(), assetsFolder).generic_string();
      // This is tested first because is_directory and is_regular_file follow links, so a link
      // would otherwise pass as its target.
      if (item.is_symlink())
        throw badAssets(assetsFolder, Message(YABANE_TEXT("study", "%1 is a symbolic link: a study folder holds files"),
                                              {quotedText(inside)}));
      // Directories add no entry of their own; their files arrive as the iteration descends.
      if (item.is_directory()) continue;
      if (!item.is_regular_file())
        throw badAssets(assetsFolder, Message(YABANE_TEXT("study", "%1 is not a regular file"), {quotedText(inside)}));
      // Only the leading "study/" is stripped, e.g. "study/app.js" becomes "app.js" and
      // "wasm/core.wasm" stays as it is.
      const std::string name = inside.starts_with(pageFolder) ? inside.substr(pageFolder.size()) : inside;
      // After stripping, "study/a.js" and "a.js" both map to "a.js", and that clash is an error
      // rather than one silently replacing the other.
      if (files.contains(name))
        throw badAssets(assetsFolder, Message(YABANE_TEXT("study", "%1 is both a file of the page (study/) and of the folder"),
                                              {quotedText(name)}));
      files[name] = readInput(item.path().string());
    }
  } catch (const fs::filesystem_error& e) {
    throw unreadable(assetsFolder, std::system_error(e.code()));
  }
  // The page must be at the top after stripping, i.e. the assets held study/index.html.
  if (!files.contains(std::string(webStudyPage)))
    throw badAssets(assetsFolder, YABANE_TEXT("study", "holds no study/index.html: not the web build's assets (web/dist)"));
  std::vector<ZipEntry> entries;
  // The map's order gives the entries sorted by name.
  for (auto& [name, bytes] : files) entries.push_back({name, std::move(bytes)});
  return entries;
}

// Produces the study folder's entries. They are sorted by name, with the marker last.
std::vector<ZipEntry> webStudyFiles(const Design& design, std::vector<ZipEntry> assets, std::string_view programVersion) {
  const std::string conditions = conditionsName(design);
  // The conditions path is checked before anything is built, so a refused design yields no files
  // at all.
  if (!insideFolder(conditions))
    throw InputError::atKey(design.file, "conditions",
                            Message(YABANE_TEXT("study", "%1: a web study needs the conditions file at a path inside the "
                                                "design's folder (no \"..\", not absolute), other than %2, %3 and %4"),
                                    {quotedText(conditions), std::string(designName), std::string(webStudyPage),
                                     std::string(webStudyMarker)}));
  std::vector<ZipEntry> files = std::move(assets);
  // Any asset with the design's, the conditions file's or the marker's name is dropped, so each of
  // these appears once, as written here. An asset named "design.json", for example, gives way to
  // the design.
  std::erase_if(files, [&](const ZipEntry& e) { return e.name == designName || e.name == conditions || e.name == webStudyMarker; });
  files.push_back({std::string(designName), designBytes(design)});
  files.push_back({conditions, design.conditionsText});
  // Sorting after the design and conditions files are added makes the marker's list and the
  // archive's order independent of the assets' order.
  std::ranges::sort(files, {}, &ZipEntry::name);
  Json names = Json::array();
  // The list holds every entry but the marker itself, which is appended after it.
  for (const ZipEntry& f : files) names.push_back(f.name);
  const Json marker = {{"format", std::string(webStudyFormat.name)},
                       {"format_version", webStudyFormat.version},
                       {"program", "yabane-study web"},
                       {"version", std::string(programVersion)},
                       {"design_sha256", sha256Hex(designBytes(design))},
                       {"files", names}};
  // With error_handler_t::replace, invalid UTF-8 in a file name is written as U+FFFD instead of
  // making dump throw.
  files.push_back({std::string(webStudyMarker), marker.dump(2, ' ', false, Json::error_handler_t::replace) + "\n"});
  return files;
}

std::optional<std::vector<std::string>> markedFiles(std::string_view markerText) {
  // Parsing without exceptions turns malformed text into a discarded value. That value is not an
  // object, so it returns nullopt below.
  const Json marker = Json::parse(markerText, nullptr, false);
  if (!marker.is_object() || marker.value("format", "") != webStudyFormat.name) return std::nullopt;
  const auto version = marker.find("format_version");
  // Versions from 1 up to this build's are read; a marker from a newer format version is treated
  // as not ours.
  if (version == marker.end() || !version->is_number_integer() || version->get<int>() < 1 ||
      version->get<int>() > webStudyFormat.version)
    return std::nullopt;
  const auto files = marker.find("files");
  if (files == marker.end() || !files->is_array()) return std::nullopt;
  std::vector<std::string> names;
  for (const Json& name : *files) {
    // A single non-string entry rejects the whole marker rather than being skipped.
    if (!name.is_string()) return std::nullopt;
    names.push_back(name.get<std::string>());
  }
  return names;
}

std::string designUuid(const Design& design, std::string_view salt) {
  // 32 hex digits are the digest's first 16 bytes.
  std::string hex = hashOf(design, salt).substr(0, 32);
  hex[12] = '8';  // version 8: a uuid of the program's own making
  // Only the digit's low two bits are kept and mapped to 8, 9, a or b, which sets the top bits to
  // binary 10. For example 'e' (14) & 3 = 2 gives 'a'.
  hex[16] = "89ab"[std::stoi(hex.substr(16, 1), nullptr, 16) & 3];  // the RFC's variant
  // Groups the 32 digits as 8-4-4-4-12 with dashes.
  return hex.substr(0, 8) + "-" + hex.substr(8, 4) + "-" + hex.substr(12, 4) + "-" + hex.substr(16, 4) + "-" + hex.substr(20);
}

std::string jatosFolderName(const Design& design) {
  std::string stem = fs::path(design.file).stem().string();
  // Each byte that is not an ASCII letter, digit, '-' or '_' becomes '_'. The >= 0x80 test also
  // catches locales whose isalnum accepts high bytes. A UTF-8 character becomes one underscore per
  // byte, and "my design.json" gives "my_design".
  for (char& c : stem) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_') || static_cast<unsigned char>(c) >= 0x80) c = '_';
  }
  // The stem is cut to 40 bytes, which may split a run of underscores but never leaves a byte
  // outside the allowed set.
  if (stem.size() > 40) stem.resize(40);
  // The 8 hex digits of the "folder"-salted hash keep apart designs that share a stem, e.g.
  // "yabane_my_design_" followed by 8 hex digits.
  return "yabane_" + stem + "_" + hashOf(design, "folder").substr(0, 8);
}

std::string jatosDescription(const Design& design) {
  const std::string name = fs::path(design.file).filename().string();
  // The salts "component", "batch" and "study" give three distinct uuids, all stable for the same
  // design and conditions.
  const Json component = {{"uuid", designUuid(design, "component")},
                          {"title", "yabane session"},
                          {"htmlFilePath", std::string(webStudyPage)},
                          {"reloadable", false},
                          {"active", true},
                          {"comments", ""},
                          {"jsonData", nullptr}};
  const Json batch = {{"uuid", designUuid(design, "batch")},
                      {"title", "Default"},
                      {"active", true},
                      {"maxActiveMembers", nullptr},
                      {"maxTotalMembers", nullptr},
                      {"maxTotalWorkers", nullptr},
                      {"allowedWorkerTypes", {"Jatos", "PersonalSingle", "PersonalMultiple", "GeneralSingle", "GeneralMultiple"}},
                      {"comments", nullptr},
                      {"jsonData", nullptr}};
  const Json data = {
      {"uuid", designUuid(design, "study")},
      {"title", "yabane: " + name},
      {"description", "The arrow-fin illusion study of the design " + name +
                          ", drawn by yabane's core; each participant's link ends in ?participant=ID."},
      {"dirName", jatosFolderName(design)},
      {"comments", "Made by yabane-study web; import the results with yabane-study import."},
      {"jsonData", nullptr},
      {"endRedirectUrl", nullptr},
      {"studyEntryMsg", nullptr},
      {"componentList", Json::array({component})},
      {"batchList", Json::array({batch})}};
  // The export version is written as the string "3". As with the marker, invalid UTF-8 in the
  // design's name is replaced rather than thrown on.
  return Json{{"version", "3"}, {"data", data}}.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string jatosArchive(const Design& design, const std::vector<ZipEntry>& files) {
  // The .jas entry comes first, named by the same "study"-salted uuid that the description carries
  // inside it.
  std::vector<ZipEntry> entries{{designUuid(design, "study") + ".jas", jatosDescription(design)}};
  const std::string folder = jatosFolderName(design) + "/";
  for (const ZipEntry& f : files)
    entries.push_back({folder + f.name, f.name == webStudyPage ? withJatosScript(f.bytes) : f.bytes});
  return zipArchive(entries);
}

}  // namespace yabane::study
