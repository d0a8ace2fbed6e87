// A study run in a browser: the static study folder that any web server
// serves, and the JATOS study archive of it. The folder holds the browser's
// assets (the WASM core, the jsPsych plugins, jsPsych, the page: web/dist
// as the web build makes it, the page's own files at the top beside
// index.html), the design as given (design.json) and the conditions file at
// the path the design names, and yabane-web.json, which says that the folder
// is one of ours and lists every file written into it:
//   {"format": "yabane-web-study", "format_version": 1,
//    "program": "yabane-study web", "version": ..., "design_sha256": ...,
//    "files": [...]}
// so that writing a study into it again may replace those files (and
// remove the ones the new study no longer has) and never touches another.
//
// The JATOS archive (.jzip) is a zip of "<uuid>.jas", the study's
// description in JATOS's export format (version "3": the study's uuid,
// title, description, dirName, comments, jsonData, endRedirectUrl,
// studyEntryMsg, one component running index.html, one batch open to every
// kind of worker), and the folder's files under dirName, its index.html
// loading jatos.js, which JATOS serves. The uuids and the dirName come from
// the SHA-256 of the design's and the conditions file's bytes, so that the
// same design gives the same archive, and JATOS takes a second import of it
// as an update of the same study.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "design.h"
#include "file_format.h"
#include "zip_archive.h"

namespace yabane::study {

inline constexpr FileFormat webStudyFormat{"yabane-web-study", YABANE_TEXT("study", "web study folder"), 1};

// The marker file of a study folder.
inline constexpr std::string_view webStudyMarker = "yabane-web.json";

// The page the browser opens, at the top of the folder.
inline constexpr std::string_view webStudyPage = "index.html";

// Every regular file under the assets folder, by its path inside it, the
// files of its "study" folder (the page) moved to the top. Throws
// InputError naming the folder when it cannot be read, holds no
// study/index.html, or holds a symbolic link or anything but files and
// folders.
std::vector<ZipEntry> readWebAssets(const std::string& assetsFolder);

// The files of the study folder: the assets, design.json, the conditions
// file and the marker (naming programVersion); a conditions file that is
// the design alone gets a design.json that names it. Throws InputError
// naming the design when its conditions file is not at a path inside the
// folder (relative, without "..") or is one of the folder's own files.
std::vector<ZipEntry> webStudyFiles(const Design& design, std::vector<ZipEntry> assets, std::string_view programVersion);

// The paths a marker lists; nothing when the text is no marker of ours of a
// version this build reads.
std::optional<std::vector<std::string>> markedFiles(std::string_view markerText);

// The uuid of the design: 16 bytes of the SHA-256 of its and its
// conditions file's bytes after `salt`, as a version 8 (RFC 9562) uuid.
std::string designUuid(const Design& design, std::string_view salt);

// The JATOS study description, "<uuid>.jas", of the design.
std::string jatosDescription(const Design& design);

// The JATOS archive of the folder's files.
std::string jatosArchive(const Design& design, const std::vector<ZipEntry>& files);

// The folder name the archive's files are under.
std::string jatosFolderName(const Design& design);

}  // namespace yabane::study
