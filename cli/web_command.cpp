// yabane-study web DESIGN --out DIR [--jatos STUDY.jzip] [--assets FOLDER]
// The static study folder of a design, which any web server serves
// (web_study.h), and with --jatos the JATOS study archive of it. Everything
// is checked before the first file is written: bad input (exit 2) leaves
// nothing behind; each file is written whole (saveFile).
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <system_error>

#include "design.h"
#include "input_error.h"
#include "read_file.h"
#include "safe_file.h"
#include "shown_text.h"
#include "study_command.h"
#include "web_study.h"
#include "yabane_version.h"

namespace yabane::cli {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::string design, out, jatos, assets;
};

// The assets to copy: --assets, else the build tree's web/dist, else the
// installed ones; nothing when none of them is a folder.
std::optional<std::string> assetsFolder(const Options& o) {
  if (!o.assets.empty()) return o.assets;
  for (const char* candidate : {YABANE_WEB_ASSETS_BUILD, YABANE_WEB_ASSETS_INSTALLED}) {
    std::error_code error;
    if (fs::is_directory(candidate, error)) return std::string(candidate);
  }
  return std::nullopt;
}

std::string shown(const std::string& path) { return "'" + study::shownText(path, study::shownPathCharacters) + "'"; }

// Why the folder may not take the study, or nothing: a folder that is not
// empty must be a study folder of ours (its marker says so), and no folder
// on the way to a file may be a symbolic link, which would take the write
// elsewhere. `earlier` gets the files the marker lists.
std::optional<study::Message> folderFault(const std::string& out, const std::vector<study::ZipEntry>& files,
                                          std::vector<std::string>& earlier) {
  std::error_code error;
  const fs::file_status status = fs::symlink_status(out, error);
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (status.type() != fs::file_type::directory)
    return study::Message(YABANE_TEXT("cli", "--out: %1 is not a folder"), {shown(out)});
  if (fs::is_empty(out, error)) return std::nullopt;
  const fs::path marker = fs::path(out) / study::webStudyMarker;
  std::optional<std::vector<std::string>> listed;
  if (fs::is_regular_file(fs::symlink_status(marker, error))) listed = study::markedFiles(study::readInput(marker.string()));
  if (!listed)
    return study::Message(YABANE_TEXT("cli", "--out: %1 is not empty and is no web study folder of ours (it has no %2 "
                                             "that yabane-study web wrote): give an empty or new folder"),
                          {shown(out), std::string(study::webStudyMarker)});
  earlier = *listed;
  for (const study::ZipEntry& file : files) {
    fs::path at = out;
    for (const auto& part : fs::path(file.name).parent_path()) {
      at /= part;
      if (fs::is_symlink(at, error))
        return study::Message(YABANE_TEXT("cli", "--out: %1 is a symbolic link: the study's files stay in the folder"),
                              {shown(at.string())});
    }
  }
  return std::nullopt;
}

void save(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  saveFile(path.string(), {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, Links::Replace);
}

// Removes the files an earlier study of the folder had and this one has not:
// only regular files the marker lists, inside the folder.
void removeEarlier(const std::string& out, const std::vector<std::string>& earlier, const std::vector<study::ZipEntry>& files) {
  std::set<std::string> now;
  for (const study::ZipEntry& f : files) now.insert(f.name);
  for (const std::string& name : earlier) {
    const fs::path relative(name);
    if (now.contains(name) || relative.is_absolute() || name.find("..") != std::string::npos) continue;
    std::error_code error;
    const fs::path path = fs::path(out) / relative;
    if (fs::is_regular_file(fs::symlink_status(path, error))) fs::remove(path, error);
  }
}

int web(const Options& o) {
  std::vector<std::string> outputs;
  if (!o.jatos.empty()) outputs.push_back(o.jatos);
  if (const auto clash = fileClash({o.design}, outputs)) return fail(exitBadInput, *clash);
  const study::Design design = study::loadDesign(o.design);
  if (!study::isForcedChoice(design.procedure)) study::checkSeriesSplit(design);
  const auto assets = assetsFolder(o);
  if (!assets)
    return fail(exitBadInput, study::Message(YABANE_TEXT("cli", "no web assets: build them (web/dist) or give --assets FOLDER; "
                                                                "looked in %1 and %2"),
                                             {shown(YABANE_WEB_ASSETS_BUILD), shown(YABANE_WEB_ASSETS_INSTALLED)}));
  const std::vector<study::ZipEntry> files = study::webStudyFiles(design, study::readWebAssets(*assets), version);
  std::vector<std::string> earlier;
  if (const auto fault = folderFault(o.out, files, earlier)) return fail(exitBadInput, *fault);
  if (!o.jatos.empty() && fs::path(o.jatos).lexically_normal().string().starts_with(fs::path(o.out).lexically_normal().string() + "/"))
    return fail(exitBadInput, study::Message(YABANE_TEXT("cli", "--jatos: %1 is inside the study folder %2"), {shown(o.jatos), shown(o.out)}));
  const std::string archive = o.jatos.empty() ? std::string() : study::jatosArchive(design, files);

  for (const study::ZipEntry& file : files) save(fs::path(o.out) / file.name, file.bytes);
  removeEarlier(o.out, earlier, files);
  std::cerr << terminalText(study::Message(YABANE_TEXT("cli", "%1: %2 files; serve the folder and open %3?participant=ID"),
                                           {o.out, std::to_string(files.size()), std::string(study::webStudyPage)}))
            << '\n';
  if (!o.jatos.empty()) {
    saveOutput(o.jatos, archive.data(), archive.size());
    std::cerr << terminalText(study::Message(YABANE_TEXT("cli", "%1: JATOS study archive, study %2 in the folder %3"),
                                             {o.jatos, study::designUuid(design, "study"), study::jatosFolderName(design)}))
              << '\n';
  }
  return 0;
}

}  // namespace

void addWebCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "web", terminalText(YABANE_TEXT("cli", "Write a design's study for a web browser: a static folder that any web server "
                                             "serves, and with --jatos a JATOS study archive of it.")));
  cmd->add_option("DESIGN", o->design, terminalText(designHelp))->required();
  cmd->add_option("--out", o->out,
                  terminalText(YABANE_TEXT("cli", "the study folder: new, empty, or a study folder that yabane-study web "
                                                  "wrote before, whose files it replaces")))
      ->required();
  cmd->add_option("--jatos", o->jatos, terminalText(YABANE_TEXT("cli", "also write the JATOS study archive (.jzip) here")));
  cmd->add_option("--assets", o->assets,
                  terminalText(YABANE_TEXT("cli", "the web build's assets (web/dist) to copy; by default the build's, "
                                                  "else the installed ones")));
  cmd->footer(terminalText(YABANE_TEXT(
      "cli", "The folder holds index.html (the page), the WASM core, the jsPsych plugins, jsPsych, design.json\n"
             "(the design as given), the conditions file at the path the design names, and yabane-web.json, which\n"
             "lists the files written. Each participant opens index.html?participant=ID; the page draws a seed,\n"
             "makes the plan with the same code as yabane-study plan, and at the end offers the data as a JSON\n"
             "file, or inside JATOS submits it with jatos.submitResultData and ends the study. The archive's\n"
             "uuids come from the design's bytes: the same design gives the same study, which JATOS updates.\n"
             "Import the data with yabane-study import.")));
  cmd->callback([o, &status] { status = runCommand([&] { return web(*o); }); });
}

}  // namespace yabane::cli
