// yabane-study import FILE... --out DIR
// The data of web sessions (jsPsych's JSON or CSV, JATOS results archives)
// written as the files of sessions in the lab: a data file and a session
// record per session (web_import.h). Every row of every file is read and
// checked before the first file is written: bad input (exit 2) leaves
// nothing behind.
#include <filesystem>
#include <iostream>
#include <memory>

#include "read_file.h"
#include "safe_file.h"
#include "session_files.h"
#include "shown_text.h"
#include "study_command.h"
#include "web_import.h"
#include "yabane_version.h"

namespace yabane::cli {
namespace {

namespace fs = std::filesystem;

struct Options {
  std::vector<std::string> files;
  std::string out;
};

// A file of the session already in the folder with other bytes: another
// session's, which the import would overwrite. The same bytes (the same data
// imported again) are no clash.
bool clashes(const std::string& path, const std::string& bytes) {
  std::error_code error;
  if (!fs::exists(fs::symlink_status(path, error))) return false;
  try {
    return study::readWholeFile(path) != bytes;
  } catch (const std::system_error&) {
    return true;
  }
}

void save(const std::string& path, const std::string& bytes) {
  saveFile(path, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, Links::Replace);
}

int import(const Options& o) {
  std::vector<study::WebInput> inputs;
  for (const std::string& file : o.files) {
    for (study::WebInput& input : study::webInputsOf(file, study::readInput(file))) inputs.push_back(std::move(input));
  }
  const std::vector<study::WebSession> sessions = study::importWebSessions(inputs, version);
  std::vector<std::string> outputs;
  std::vector<std::pair<std::string, std::string>> writes;  // path, bytes
  for (const study::WebSession& session : sessions) {
    const study::SessionFiles files = study::filesNamed(o.out, session.name);
    writes.emplace_back(files.data, session.dataText);
    writes.emplace_back(files.record, study::formatRecord(session.record));
  }
  for (const auto& [path, bytes] : writes) {
    outputs.push_back(path);
    if (clashes(path, bytes))
      return fail(exitBadInput, study::Message(YABANE_TEXT("cli", "%1 is already there with other contents: another "
                                                                  "session's file, which an import never replaces"),
                                               {"'" + study::shownText(path, study::shownPathCharacters) + "'"}));
  }
  if (const auto clash = fileClash(o.files, outputs)) return fail(exitBadInput, *clash);
  std::error_code error;
  fs::create_directories(o.out.empty() ? "." : o.out, error);
  if (error) return fail(exitFailed, study::Message(YABANE_TEXT("cli", "%1: cannot make the folder: %2"), {o.out, error.message()}));
  for (const auto& [path, bytes] : writes) save(path, bytes);
  for (const study::WebSession& session : sessions) {
    const study::Message kind = session.forcedChoice ? YABANE_TEXT("cli", "forced choice") : YABANE_TEXT("cli", "adjustment");
    std::string line = terminalText(study::Message(YABANE_TEXT("cli", "%1: %2 trials (%3) of %4"),
                                                   {study::filesNamed(o.out, session.name).data, std::to_string(session.rows),
                                                    kind, std::to_string(session.record.trials)}));
    if (session.notStarted > 0)
      line += "; " + terminalText(study::Message(YABANE_TEXT("cli", "%1 could not start"), {std::to_string(session.notStarted)}));
    std::cerr << line << '\n';
  }
  return 0;
}

}  // namespace

void addImportCommand(CLI::App& app, int& status) {
  auto o = std::make_shared<Options>();
  CLI::App* cmd = app.add_subcommand(
      "import", terminalText(YABANE_TEXT("cli", "Read the data of a web study (jsPsych's JSON or CSV, or JATOS results "
                                                "archives) into a data file and a session record per session, each "
                                                "row's images drawn again and checked.")));
  cmd->add_option("FILE", o->files,
                  terminalText(YABANE_TEXT("cli", "jsPsych's data as JSON or CSV, a JATOS results archive (.zip), or a "
                                                  "JATOS data.txt")))
      ->required();
  cmd->add_option("--out", o->out, terminalText(YABANE_TEXT("cli", "folder of the sessions' files (made if missing)")))->required();
  cmd->footer(terminalText(YABANE_TEXT(
      "cli", "Each session's files are named as in the lab, <participant>_<UTC start>.csv and _session.json;\n"
             "verify, summary and fit read them unchanged. A row whose images are not what its columns draw, a\n"
             "value that does not read, or a file that is not a web study's data is refused, naming the file and\n"
             "the row (the trial's place in a JSON list, or the line of a CSV file), and nothing is written. The\n"
             "record says what a browser cannot know: the screen's name, maker, model and physical size.")));
  cmd->callback([o, &status] { status = runCommand([&] { return import(*o); }); });
}

}  // namespace yabane::cli
