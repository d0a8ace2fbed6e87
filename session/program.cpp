/*
 * Turns the command line into Options and runs either the calibration or a session. parseArguments
 * builds the CLI11 parser with its help text, its option conflicts and the rule that a session
 * needs DESIGN and --observer unless it resumes. run then picks the calibration window or
 * prepareSession. prepareSession checks the screen, opens a new or resumed run through openRun and
 * builds the ChoiceWindow or ObserverWindow that the procedure calls for. Each fault found before
 * a window opens is printed by fail and becomes an exit status, and runFullScreen returns the
 * window's own exit code.
 */
#include "program.h"

#include <CLI/CLI.hpp>
#include <QApplication>
#include <QScreen>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "calibration.h"
#include "choice_start.h"
#include "design.h"
#include "errors.h"
#include "file_name.h"
#include "input_error.h"
#include "random.h"
#include "report.h"
#include "screen.h"
#include "session_start.h"
#include "shown_text.h"
#include "summary.h"
#include "termination.h"
#include "texts.h"
#include "translation.h"
#include "unicode_name.h"
#include "yabane_version.h"

namespace yabane::session {
namespace {

constexpr study::MessageText footer = YABANE_TEXT(
    "session",
    "A new session writes, in --out, <observer>_<UTC time>.csv (a row per confirmed\n"
    "trial, on disk before the next trial appears), its _plan.csv, _session.json and\n"
    "_steps.csv (each step, pause, F1, break and stop, with its attempt: 1, one more\n"
    "for each --resume, a \"killed\" row for an attempt that was killed, and the UTC\n"
    "time), then shows the instructions full screen on --screen. A name already\n"
    "taken in that second gets -2, -3, ... after the time. A session that runs cannot\n"
    "be resumed by a second yabane-session. --resume refuses rows changed since they\n"
    "were written (their images are drawn again) and session files that are symbolic\n"
    "links; an incomplete last row is cut off, its bytes kept in <data file>.partial.\n"
    "\n"
    "Keys: Right / Left lengthen / shorten the comparison (with Shift by the coarse\n"
    "step), Up / Down its height when the design adjusts it, the mouse wheel steps\n"
    "the length finely, Backspace undoes a step, Space or Enter confirms, Escape\n"
    "pauses (Escape again stops), F1 shows the instructions. A forced-choice design\n"
    "(procedure constant, staircase or quest): Left / Right answer which of the two\n"
    "looks longer, with no undo; with exposure_ms the images go after that long and\n"
    "the answer is still taken.\n"
    "\n"
    "The observer reads the session's texts in the design's \"language\" (ja, the\n"
    "default, or en); the design's own instructions are shown as written. The\n"
    "closing screen thanks the observer and says that every trial is saved; it\n"
    "shows their results (a table and a plot) only with \"show_results\": true.\n"
    "\n"
    "Exit status: 0 the session ended or was stopped, 1 a file could not be written,\n"
    "2 bad arguments or bad input (then nothing is written). What is found wrong\n"
    "before the session's window opens (a session that runs already, changed rows,\n"
    "a bad file) is told on stderr alone: no window opens.");

// Before any window opens, a fault goes to the terminal alone: a box would
// stand on the observer's screen, waiting for a click, and keep the program
// from ending with its status.
int fail(int status, const std::string& message) {
  // Prints the message through note and hands back the status, so callers can return fail(...)
  // from any function whose result may hold an int.
  note(message);
  return status;
}

// An --observer that cannot start the session's file names, and why.
std::string observerNoFileName(const std::string& observer, const study::Message& problem) {
  // The id is shown quoted, followed by the reason.
  return terminalText(study::Message(YABANE_TEXT("session", "--observer: %1 cannot be a file name: %2"),
                                     {study::quotedText(observer), problem}));
}

// The screen of the options, checked; or the exit status.
std::variant<QScreen*, int> chosenScreen(const Options& options, bool forImages) {
  // screenAt is reached only once screenIndexProblem has found nothing.
  if (const std::string problem = screenIndexProblem(options.screen); !problem.empty())
    return fail(exitBadInput, problem);
  QScreen* screen = screenAt(options.screen);
  // Calibration skips the fit check, since it draws no images.
  if (forImages) {
    if (const std::string problem = fitProblem(*screen, options.screen); !problem.empty())
      return fail(exitBadInput, problem);
  }
  return screen;
}

study::SessionContext contextFor(const QScreen& screen, int index, const Clock& clock) {
  // The context records the program and Qt versions, the screen and the UTC start; openRun fills
  // in pxPerMm for a new session.
  study::SessionContext context;
  context.version = yabane::version;
  context.qtVersion = qVersion();
  context.screen = screenInfo(screen, index);
  context.now = clock.utcNow();
  return context;
}

using Run = std::variant<study::SessionRun, study::ChoiceRun>;

// Whether the window of the procedure's session is a Window.
template <class Window>
bool takes(study::Procedure procedure) {
  // ObserverWindow takes every procedure that is not forced choice, ChoiceWindow every forced one,
  // and any other Window, such as SessionWindow, all of them.
  if constexpr (std::is_same_v<Window, ObserverWindow>) return !study::isForcedChoice(procedure);
  if constexpr (std::is_same_v<Window, ChoiceWindow>) return study::isForcedChoice(procedure);
  return true;
}

// Why a design is not one for the window asked for.
std::string otherWindow(const study::Design& design) {
  return terminalText(study::Message(YABANE_TEXT("session", "the design's procedure \"%1\" runs in the other window"),
                                     {std::string(study::procedureName(design.procedure))}));
}

// The new or resumed session's run, by the design's procedure; throws what
// loading and writing throw.
std::variant<Run, int> openRun(const Options& options, study::Design& design, QScreen& screen, const Clock& clock,
                               bool (*takes)(study::Procedure)) {
  // The observer, the design's path and the px per mm of a resumed session come from its record.
  study::SessionContext context = contextFor(screen, options.screen, clock);
  if (!options.resume.empty()) {
    const study::SessionRecord record = study::readSessionRecord(options.resume);
    // A given --observer must match the record's; an empty one is not checked.
    if (!options.observer.empty() && options.observer != record.observer)
      return fail(exitBadInput,
                  terminalText(study::Message(YABANE_TEXT("session", "--observer: the session of %1 is that of observer '%2'"),
                                              {options.resume, record.observer})));
    // Sizes in degrees as the session first turned them into pixels.
    design = study::sizesInPixels(study::loadDesign(options.design.empty() ? record.design.path : options.design),
                                  record.pxPerMm);
    // The procedure and the fit are checked on the resumed design just as for a new one.
    if (!takes(design.procedure)) return fail(exitBadInput, otherWindow(design));
    if (const std::string problem = fitProblem(screen, options.screen, design.jitterPx); !problem.empty())
      return fail(exitBadInput, problem);
    // The run's type follows the design's procedure, which takes has already matched to the
    // window.
    Run run = study::isForcedChoice(design.procedure)
                  ? Run(study::resumeChoiceSession(options.resume, design, context))
                  : Run(study::resumeSession(options.resume, design, context));
    // What resuming mended, such as where the bytes of a cut line went; the
    // paths escaped, so that no name can act on the terminal.
    const std::string& mended = std::visit([](const auto& r) -> const std::string& { return r.record().events.back().note; }, run);
    // Nothing is printed when the resume mended nothing.
    if (!mended.empty()) note(study::shownText(options.resume + ": " + mended, std::string::npos));
    return run;
  }
  // The id is checked as typed here, and again after NFC below.
  if (const auto problem = study::fileNameFault(options.observer))
    return fail(exitBadInput, observerNoFileName(options.observer, *problem));
  // study::allObservers is refused because a summary uses it for the results of all observers.
  if (options.observer == study::allObservers)
    return fail(exitBadInput,
                terminalText(study::Message(YABANE_TEXT("session", "--observer: %1 names the results of all observers in a summary; "
                                                               "choose another id"),
                                            {study::quotedText(options.observer)})));
  // One id, one spelling in bytes: the files of an observer typed in
  // another spelling of the same characters are still theirs.
  const std::string observer = study::nfc(options.observer);
  if (const auto problem = study::fileNameFault(observer))  // NFC may lengthen it
    return fail(exitBadInput, observerNoFileName(observer, *problem));
  // An empty --out means the current folder and is not checked.
  if (!options.out.empty() && !std::filesystem::is_directory(options.out))
    return fail(exitBadInput, terminalText(study::Message(YABANE_TEXT("session", "--out: %1 is not a folder"),
                                                          {study::quotedText(options.out)})));
  design = study::loadDesign(options.design);
  if (!takes(design.procedure)) return fail(exitBadInput, otherWindow(design));
  if (const std::string problem = fitProblem(screen, options.screen, design.jitterPx); !problem.empty())
    return fail(exitBadInput, problem);
  // Pixels per mm come from the design first, then from the screen's stored calibration. With
  // neither, context.pxPerMm stays empty and sizesInPixels receives no value.
  if (design.pxPerMm) {
    context.pxPerMm = design.pxPerMm;
    context.pxPerMmSource = study::PxPerMmSource::Design;
  } else if (const auto stored = storedPxPerMm(screen)) {
    context.pxPerMm = stored;
    context.pxPerMmSource = study::PxPerMmSource::Calibration;
  }
  // Sizes are converted with the value the context records, which a resume reads back from the
  // record.
  design = study::sizesInPixels(std::move(design), context.pxPerMm);
  // A seed in the design is used as is; otherwise freshSeed supplies one.
  const std::uint64_t seed = design.seed ? *design.seed : study::freshSeed();
  if (study::isForcedChoice(design.procedure))
    return Run(study::startChoiceSession(design, seed, options.out, observer, context));
  return Run(study::startSession(design, seed, options.out, observer, context));
}

}  // namespace

std::variant<Options, int> parseArguments(int argc, const char* const* argv) {
  Options o;
  CLI::App app{terminalText(YABANE_TEXT("session",
                                        "Runs an observer session of a study: the trials of its plan, full screen, "
                                        "each answer on disk\nbefore the next trial; or, with --calibrate, measures "
                                        "the screen's pixels per mm.")),
               "yabane-session"};
  app.footer(terminalText(footer));
  app.set_version_flag("--version", "yabane-session " + std::string(yabane::version));
  CLI::Option* design = app.add_option(
      "DESIGN", o.design, terminalText(YABANE_TEXT("session", "design file (.json) or conditions file (.csv)")));
  CLI::Option* observer =
      app.add_option("--observer", o.observer,
                     terminalText(YABANE_TEXT("session", "the observer's id; it starts the name of each file of the "
                                                         "session")));
  CLI::Option* out = app.add_option(
      "--out", o.out,
      terminalText(YABANE_TEXT("session", "folder for a new session's files (default: the current folder)")));
  app.add_option("--screen", o.screen,
                 terminalText(YABANE_TEXT("session", "the screen to use, counted from 0 (default 0)")));
  CLI::Option* resume = app.add_option(
      "--resume", o.resume,
      terminalText(YABANE_TEXT("session", "go on with the session of this data file, from its first trial without "
                                          "a row (DESIGN: the recorded one)")));
  CLI::Option* calibrate = app.add_flag(
      "--calibrate", o.calibrate,
      terminalText(YABANE_TEXT("session", "measure the screen's pixels per mm with an ID-1 card (85.60 x 53.98 mm) "
                                          "and store them")));
  std::vector<std::string> languages;
  // The accepted --language values are the names of the two languages, checked with IsMember.
  for (const auto language : {study::Language::Japanese, study::Language::English})
    languages.emplace_back(study::languageName(language));
  CLI::Option* language =
      app.add_option("--language", o.language,
                     terminalText(YABANE_TEXT("session", "with --calibrate: the language of its texts, ja (default) "
                                                         "or en")))
          ->check(CLI::IsMember(languages));
  // --language is allowed only with --calibrate, --calibrate rules out every session option, and
  // --resume rules out --out.
  language->needs(calibrate);
  calibrate->excludes(design)->excludes(observer)->excludes(out)->excludes(resume);
  resume->excludes(out);
  try {
    app.parse(argc, argv);
    // The rule that a new session needs both DESIGN and --observer is checked after parsing and
    // thrown as a RequiredError, so it takes the same exit path as CLI11's own errors.
    if (!o.calibrate && o.resume.empty() && (o.design.empty() || o.observer.empty()))
      throw CLI::RequiredError("DESIGN and --observer (or --resume, or --calibrate)");
  } catch (const CLI::ParseError& e) {
    // app.exit prints the help, version or error. A 0 from it (help or version) is returned as 0,
    // and any parse error as exitBadInput.
    return app.exit(e) == 0 ? 0 : exitBadInput;
  }
  return o;
}

template <class Window>
std::variant<std::unique_ptr<Window>, int> prepareSession(const Options& options, const Clock& clock) {
  // forImages is true, so the screen must also fit the images.
  const auto screen = chosenScreen(options, true);
  if (const int* status = std::get_if<int>(&screen)) return *status;
  try {
    // openRun fills design in; it is read afterwards for the language and the instruction texts.
    study::Design design;
    auto opened = openRun(options, design, *std::get<QScreen*>(screen), clock, takes<Window>);
    if (const int* status = std::get_if<int>(&opened)) return *status;
    // The design's language is set before either window is built.
    useLanguage(study::languageName(design.language));
    Run& run = std::get<Run>(opened);
    std::unique_ptr<SessionWindow> window;
    // A ChoiceRun goes to a ChoiceWindow, a SessionRun to an ObserverWindow.
    if (auto* choice = std::get_if<study::ChoiceRun>(&run))
      window = std::make_unique<ChoiceWindow>(
          std::move(*choice), choiceInstructionsText(design.instructions, design.choice.exposureMs.has_value()), clock);
    else
      window = std::make_unique<ObserverWindow>(
          std::move(std::get<study::SessionRun>(run)),
          instructionsText(design.instructions, design.adjustHeight, design.testSide), clock, design.showResults);
    // takes<Window> let only a Window's procedure through.
    return std::unique_ptr<Window>(static_cast<Window*>(window.release()));
  } catch (const study::InputError& e) {
    // Bad input exits with exitBadInput; file and system failures exit with exitFailed.
    return fail(exitBadInput, terminalText(e));
  } catch (const Exception& e) {
    // The file and the system's reason, not the window's message.
    return fail(exitFailed, fileFailureText(e));
  } catch (const std::system_error& e) {
    return fail(exitFailed, terminalText(e));
  }
}

// Explicit instantiations for the three window types; the SessionWindow one accepts either
// procedure.
template std::variant<std::unique_ptr<SessionWindow>, int> prepareSession(const Options&, const Clock&);
template std::variant<std::unique_ptr<ObserverWindow>, int> prepareSession(const Options&, const Clock&);
template std::variant<std::unique_ptr<ChoiceWindow>, int> prepareSession(const Options&, const Clock&);

std::variant<std::unique_ptr<CalibrationWindow>, int> prepareCalibration(const Options& options) {
  const auto screen = chosenScreen(options, false);
  if (const int* status = std::get_if<int>(&screen)) return *status;
  // Calibration's texts use --language, since there is no design.
  useLanguage(options.language);
  return std::make_unique<CalibrationWindow>(*std::get<QScreen*>(screen));
}

int run(const Options& options, const Clock& clock) {
  QScreen* screen = screenAt(options.screen);
  if (options.calibrate) {
    auto prepared = prepareCalibration(options);
    if (const int* status = std::get_if<int>(&prepared)) return *status;
    // The calibration window runs until it closes, and its exit code is returned.
    return runFullScreen(*std::get<std::unique_ptr<CalibrationWindow>>(prepared), *screen);
  }
  // prepareSession<SessionWindow> accepts any procedure; the design decides between ChoiceWindow
  // and ObserverWindow.
  auto prepared = prepareSession<SessionWindow>(options, clock);
  if (const int* status = std::get_if<int>(&prepared)) return *status;
  // SIGTERM or SIGINT stops the session as closing the window does.
  return runFullScreen(*std::get<std::unique_ptr<SessionWindow>>(prepared), *screen);
}

}  // namespace yabane::session
