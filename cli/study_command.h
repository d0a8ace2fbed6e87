// The subcommands of yabane-study. Each lives in a file of its own and adds
// itself to the application with one call from study_main.cpp; its callback
// leaves the program's exit status in `status`. Their messages and help
// texts are in the locale's language (translation.h's terminalText(); the
// texts marked YABANE_TEXT("cli", ...), their translations in
// cli/translations/); CLI11's own wording of its errors stays English.
#pragma once

#include <CLI/CLI.hpp>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design.h"
#include "exit_status.h"
#include "message.h"
#include "translation.h"

namespace yabane::cli {

void addPlanCommand(CLI::App& app, int& status);
void addExportCommand(CLI::App& app, int& status);
void addVerifyCommand(CLI::App& app, int& status);
void addSummaryCommand(CLI::App& app, int& status);
void addSimulateCommand(CLI::App& app, int& status);
void addFitCommand(CLI::App& app, int& status);
void addWebCommand(CLI::App& app, int& status);
void addImportCommand(CLI::App& app, int& status);

// Runs a subcommand's work and returns its exit status: the work's own, or
// after a message on stderr, exitBadInput for an InputError and exitFailed
// for a file that could not be written (yabane::Exception, named with the
// system's reason) or another system error.
int runCommand(const std::function<int()>& work);

// Why a command may not run with these files, or nothing: an output that is
// one of its inputs (standard output too) or another of its outputs, by
// namesOneFile. Checked before anything is written; the message names both.
std::optional<study::Message> fileClash(const std::vector<std::string>& inputs, const std::vector<std::string>& outputs);

// The design at the path (loadDesign), its sizes in degrees in pixels by the
// design's own px_per_mm: the tools know no screen's calibration.
study::Design loadDesignInPixels(const std::string& path);

// The program's command line, as main() was given it, for the records of
// what a file was made by.
std::vector<std::string>& commandLine();

// The help of a subcommand's DESIGN, and the failure to write its output.
inline constexpr study::MessageText designHelp = YABANE_TEXT("cli", "design file (.json) or conditions file (.csv)");
inline constexpr study::MessageText cannotWriteOut = YABANE_TEXT("cli", "cannot write to standard output");

// Writes "yabane-study: <message>" on stderr and returns the status; a
// message in the locale's language.
int fail(int status, const std::string& message);
int fail(int status, const study::Message& message);

// Writes the bytes to the path whole: under a temporary name, renamed into
// place (saveFile). Throws what saveFile throws.
void saveOutput(const std::string& path, const char* bytes, std::size_t size);

// Writes the text to standard output; false when that fails.
bool writeOut(const std::string& text);

// A --seed option's value: decimal digits only (CLI11 would take "-1" as
// 2^64 - 1); nothing for any other text, which badSeed() describes.
std::optional<std::uint64_t> parseSeed(const std::string& text);
study::Message badSeed(const std::string& text);

}  // namespace yabane::cli
