// Runs the built yabane-render as a script would and compares what it writes
// with the same drawing made through the window's model.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <thread>

#include "bmp.h"
#include "child_process.h"
#include "extended.h"
#include "form_model.h"
#include "program.h"
#include "temp_dir.h"

namespace yabane {
namespace {

using testing_io::Outcome;
using testing_io::readFile;
using testing_io::TempDir;

// Each test gets a fresh TempDir and runs the renderer with it as the working directory, so a
// relative output path lands there and dir.entries() afterwards shows exactly what the run left
// behind.
class Render : public ::testing::Test {
 protected:
  // Runs yabane-render with the arguments in `dir`, where a relative output
  // path lands; `setup` as runProgram takes it.
  Outcome render(const std::vector<std::string>& args, const std::function<void()>& setup = {}) {
    // The program's path heads the list and the test's arguments follow it in their given order,
    // so an option given twice keeps its order, as the last_one_counts case needs.
    std::vector<std::string> all{YABANE_RENDER};
    all.insert(all.end(), args.begin(), args.end());
    return testing_io::runProgram(all, dir.path(), setup);
  }

  TempDir dir;
};

// The window's start-up drawing with some controls changed first.
struct Drawn {
  // The change is made before Button1Click, so the drawing sees the changed control; made
  // afterwards, it would leave the images as at start-up. With no change given, the model gives
  // the start-up drawing that DefaultsGiveTheStartUpDrawing compares against.
  explicit Drawn(const std::function<void(FormModel&)>& change = {}) {
    ensureExtendedMode();
    if (change) change(form);
    form.Button1Click();
  }
  // Both images are encoded from the canvases that the constructor's click drew, so test() and
  // comparison() are only meaningful on a constructed Drawn.
  std::vector<std::uint8_t> test() { return encodeBmp(form.Image1.canvas()); }
  std::vector<std::uint8_t> comparison() { return encodeBmp(form.Image2.canvas()); }
  // Builds the same two lines that the renderer prints, from the model's two spin edits; at
  // start-up this gives "comparison length 120\ncomparison height 20\n".
  std::string startValues() const {
    return "comparison length " + form.spinText(SpinEdit::SpinEdit1) + "\ncomparison height " +
           form.spinText(SpinEdit::SpinEdit2) + "\n";
  }
  FormModel form;
};

// With only -o given, one file is written and no comparison file appears, so the directory holds
// out.bmp alone.
TEST_F(Render, DefaultsGiveTheStartUpDrawing) {
  const Outcome run = render({"-o", "out.bmp"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "comparison length 120\ncomparison height 20\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.bmp"});
  EXPECT_TRUE(readFile(dir / "out.bmp") == Drawn().test());
}

// One accepted command line: the label names the test instance, args are appended after the fixed
// output options, and change makes the same setting on a FormModel.
struct Accepted {
  const char* label;
  std::vector<std::string> args;
  std::function<void(FormModel&)> change;
};

// Lets gtest print a parameter by its label instead of dumping the struct's bytes.
void PrintTo(const Accepted& c, std::ostream* os) { *os << c.label; }

class RenderAccepts : public Render, public ::testing::WithParamInterface<Accepted> {};

// Each option must reach its own control: the files and the start values
// equal the model's with that control changed, and differ from the defaults'.
TEST_P(RenderAccepts, AsTheWindowWithThatControlChanged) {
  // Both outputs are named, so each case checks both images and not only the test image.
  std::vector<std::string> args{"-o", "test.bmp", "--comparison", "comparison.bmp"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome run = render(args);
  ASSERT_EQ(run.status, 0) << run.err;
  // The expected model and the default model are separate objects, each drawn once in its own
  // constructor.
  Drawn expected(GetParam().change);
  Drawn defaults;
  const auto test = readFile(dir / "test.bmp"), comparison = readFile(dir / "comparison.bmp");
  EXPECT_TRUE(test == expected.test());
  EXPECT_TRUE(comparison == expected.comparison());
  EXPECT_EQ(run.out, expected.startValues());
  // Rejects a case that would pass without proving anything: if neither image nor the printed
  // values differ from the defaults, the option might never have reached its control.
  EXPECT_FALSE(test == defaults.test() && comparison == defaults.comparison() &&
               run.out == defaults.startValues())
      << "this case cannot tell its control from the defaults";
}

// Thin wrappers that keep the instantiation lambdas short; each one forwards to the FormModel
// setter of the same kind.
void setText(FormModel& f, EditBox box, const char* text) { f.setText(box, text); }
void setItem(FormModel& f, RadioGroup group, int index) { f.setItemIndex(group, index); }
using enum EditBox;
using enum RadioGroup;

INSTANTIATE_TEST_SUITE_P(
    Options, RenderAccepts,
    ::testing::Values(
        Accepted{"shaft_length", {"--shaft-length", "200"}, [](auto& f) { setText(f, Edit1, "200"); }},
        Accepted{"shaft_width", {"--shaft-width=80"}, [](auto& f) { setText(f, Edit2, "80"); }},
        Accepted{"frame_grey", {"--frame-grey", "128"}, [](auto& f) { setText(f, Edit5, "128"); }},
        Accepted{"interior_grey", {"--interior-grey=64"}, [](auto& f) { setText(f, Edit6, "64"); }},
        Accepted{"frame_thickness", {"--frame-thickness", "5"}, [](auto& f) { setText(f, Edit7, "5"); }},
        Accepted{"fin_thickness", {"--fin-thickness=3"}, [](auto& f) { setText(f, Edit8, "3"); }},
        Accepted{"fin_grey", {"--fin-grey", "200"}, [](auto& f) { setText(f, Edit9, "200"); }},
        Accepted{"fin_length", {"--fin-length", "80"}, [](auto& f) { setText(f, Edit10, "80"); }},
        Accepted{"negative_angle", {"--fin-angle", "-30"}, [](auto& f) { setText(f, Edit11, "-30"); }},
        Accepted{"stack_gap",
                 {"--kind=stacked", "--stack-gap", "90"},
                 [](auto& f) {
                   // Item 2 of RadioGroup1 is the stacked kind, as --kind=stacked selects; the
                   // model needs both settings to match that command line.
                   setItem(f, RadioGroup1, 2);
                   setText(f, Edit12, "90");
                 }},
        Accepted{"kind_index", {"--kind", "3"}, [](auto& f) { setItem(f, RadioGroup1, 3); }},
        Accepted{"kind_name", {"--kind", "outward"}, [](auto& f) { setItem(f, RadioGroup1, 1); }},
        Accepted{"colour_name", {"--colour", "blue"}, [](auto& f) { setItem(f, RadioGroup2, 2); }},
        Accepted{"colour_index", {"--colour=1"}, [](auto& f) { setItem(f, RadioGroup2, 1); }},
        Accepted{"start_larger",
                 {"--comparison-start", "larger"},
                 [](auto& f) { setItem(f, RadioGroup3, 1); }},
        Accepted{"text_verbatim", {"--shaft-length=  $C8"}, [](auto& f) { setText(f, Edit1, "  $C8"); }},
        Accepted{"last_one_counts",
                 {"--fin-angle", "10", "--fin-angle=45"},
                 [](auto& f) { setText(f, Edit11, "45"); }}),
    [](const auto& info) { return std::string(info.param.label); });

// Without -o or --comparison, nothing is written; only the start values are printed, which the
// larger start raises to 180 and 80.
TEST_F(Render, LargerStartGivesTheLargerStartValues) {
  const Outcome run = render({"--comparison-start", "larger"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "comparison length 180\ncomparison height 80\n");
  EXPECT_TRUE(dir.entries().empty());
}

// One rejected command line: status is the expected exit code, and message must appear somewhere
// in standard error, not equal it.
struct Rejected {
  const char* label;
  std::vector<std::string> args;
  int status;
  std::string message;  // part of standard error
};

// As for Accepted, gtest prints only the label.
void PrintTo(const Rejected& c, std::ostream* os) { *os << c.label; }

class RenderRejects : public Render, public ::testing::WithParamInterface<Rejected> {};

// Whatever is wrong and wherever the drawing meets it, nothing is written.
TEST_P(RenderRejects, WithItsMessageAndNoFile) {
  // Both outputs are named, so any file the renderer wrote before refusing would show up in
  // dir.entries().
  std::vector<std::string> args{"-o", "test.bmp", "--comparison", "comparison.bmp"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome run = render(args);
  EXPECT_EQ(run.status, GetParam().status);
  // A substring search, because several messages give only the part that identifies the fault,
  // such as "'4'".
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(dir.entries().empty());
}

// Every case here is bad input, so each expects exit status 2 and an empty standard output.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RenderRejects,
    ::testing::Values(
        Rejected{"text", {"--shaft-length", "abc"}, 2, "yabane-render: 'abc' は整数ではありません.\n"},
        Rejected{"empty_text", {"--shaft-width="}, 2, "yabane-render: '' は整数ではありません.\n"},
        Rejected{"last_read_text", {"--stack-gap", "1.5"}, 2, "'1.5' は整数ではありません."},
        Rejected{"comparison_text", {"--interior-grey", "grey"}, 2, "'grey' は整数ではありません."},
        Rejected{"unknown_option", {"--bogus", "1"}, 2, "yabane-render: unknown option '--bogus'"},
        Rejected{"unknown_short", {"-x"}, 2, "unknown option '-x'"},
        Rejected{"stray_argument", {"150"}, 2, "unexpected argument '150'"},
        Rejected{"kind_name", {"--kind", "sideways"}, 2, "'sideways'"},
        Rejected{"kind_index", {"--kind=4"}, 2, "'4'"},
        Rejected{"start_index", {"--comparison-start", "2"}, 2, "'2'"},
        Rejected{"missing_argument", {"--fin-angle"}, 2, "'--fin-angle' needs an argument"},
        Rejected{"version_argument", {"--version=1"}, 2, "--version takes no argument"}),
    [](const auto& info) { return std::string(info.param.label); });

// File errors differ from bad input: exit status 1, and the whole of standard error is compared.
TEST_F(Render, FileErrorsExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // An empty name after "--output=", the directory "." and a missing parent directory cannot be
  // created; /dev/full can be opened but refuses the bytes, so its message is the write error with
  // the path in front.
  const Case cases[] = {
      {{"-o", "missing/test.bmp"}, "yabane-render: ファイル missing/test.bmp を作成できません.\n"},
      {{"--output="}, "yabane-render: ファイル  を作成できません.\n"},
      {{"--comparison", "."}, "yabane-render: ファイル . を作成できません.\n"},
      {{"-o", "/dev/full"}, "yabane-render: /dev/full: ストリームへの書き込みエラー.\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = render(c.args);
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(run.err, c.message);
    // The renderer must not create the missing directory on its way to the file.
    EXPECT_TRUE(dir.entries().empty()) << "no directory made";
  }
}

// Each help line is indexed by its first option name, and each parameter's start value in brackets
// must appear on that option's own line.
TEST_F(Render, HelpListsEveryOptionWithItsStartValue) {
  const Outcome run = render({"--help"});
  EXPECT_EQ(run.status, 0);
  const std::pair<std::string, std::string> options[] = {
      {"--shaft-length", "[150]"}, {"--shaft-width", "[50]"},     {"--frame-grey", "[0]"},
      {"--interior-grey", "[255]"}, {"--frame-thickness", "[1]"}, {"--fin-thickness", "[1]"},
      {"--fin-grey", "[0]"},        {"--fin-length", "[50]"},     {"--fin-angle", "[30]"},
      {"--stack-gap", "[150]"},     {"--kind", "[inward]"},       {"--colour", "[red]"},
      {"--comparison-start", "[smaller]"}};
  // Maps each option name to the last help line on which it appears first; a later line with the
  // same name replaces an earlier one, so the usage line's mention of --comparison gives way to
  // that option's own line.
  std::map<std::string, std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    const auto start = line.find("--");
    // The key runs from the first "--" to the next '=' or space: "  --kind=ITEM ... [inward]"
    // gives "--kind", "  -o, --output=FILE" gives "--output", and "      --version   show..."
    // gives "--version".
    if (start != std::string::npos) lines[line.substr(start, line.find_first_of("= ", start) - start)] = line;
  }
  for (const auto& [option, start] : options) {
    ASSERT_TRUE(lines.contains(option)) << option;
    // The bracketed start value may sit anywhere on the line; e.g. "[150]" must be on the
    // --shaft-length line.
    EXPECT_NE(lines[option].find(start), std::string::npos) << lines[option];
  }
  // Output and information options have no start value, so only their presence is checked.
  for (const std::string option : {"--output", "--comparison", "--help", "--version"}) {
    EXPECT_TRUE(lines.contains(option)) << option;
  }
  // --help draws and writes nothing.
  EXPECT_TRUE(dir.entries().empty());
}

// What the renderer printed, exited with and wrote for one command line, as
// recorded from the build before the parameter table (drawing_parameters.h)
// existed, when each parameter's option, start text and items were written
// out in the renderer's own code. Taking them from the table changes none of
// it: not the help, a message, an exit status or a byte of an image.
struct Recorded {
  // One recorded run: status, err and out are compared whole, and each image by its digest.
  const char* label;
  std::vector<std::string> args;  // after -o test.bmp --comparison comparison.bmp
  int status;
  std::string err;
  std::string out{};
  std::string test{};        // the test image's SHA-256; empty: no file
  std::string comparison{};  // the comparison image's SHA-256; empty: no file
};

void PrintTo(const Recorded& c, std::ostream* os) { *os << c.label; }

// Compares images by digest, so each case needs no expected image bytes, only the recorded
// strings.
class RenderAsRecorded : public Render, public ::testing::WithParamInterface<Recorded> {
 protected:
  // The file's SHA-256 as sha256sum prints it; empty when there is no file.
  std::string sha256Of(const std::string& name) {
    // A missing file gives the empty string, which is what a Recorded entry with no digest holds,
    // so "no file" is checked the same way as a file.
    if (!std::filesystem::exists(dir / name)) return "";
    // Run in the test's directory with the relative name; sha256sum prints the 64 hex digits
    // first, then the name.
    const Outcome run = testing_io::runProgram({"/usr/bin/sha256sum", name}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out.substr(0, 64);
  }
};

TEST_P(RenderAsRecorded, PrintsExitsAndWritesAsRecorded) {
  const Recorded& c = GetParam();
  // The output names are fixed, so the digests always refer to test.bmp and comparison.bmp in the
  // test's directory.
  std::vector<std::string> args{"-o", "test.bmp", "--comparison", "comparison.bmp"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const Outcome run = render(args);
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  EXPECT_EQ(run.out, c.out);
  EXPECT_EQ(sha256Of("test.bmp"), c.test);
  EXPECT_EQ(sha256Of("comparison.bmp"), c.comparison);
}

// Shared expected texts: the start values as printed at start-up and with the larger start, the
// digests of the two start-up images, and the message every non-integer parameter gets.
const std::string startValues = "comparison length 120\ncomparison height 20\n";
const std::string largerStartValues = "comparison length 180\ncomparison height 80\n";
const std::string startTest = "80a8d32e652bea460c9f1e751ae64da2e809f3aa52b0ca7e5a453b1d9475ea8c";
const std::string startComparison = "1aace3544e0895b92a185e8d6c72b754caab7c2cdb3a591cf8eb5c20902fbcf2";
const std::string notAnInteger = "yabane-render: 'abc' は整数ではありません.\n";

// Usage errors carry a second line pointing to --help; the not-an-integer message does not, so it
// is written out whole instead.
std::string usageError(const std::string& text) {
  return "yabane-render: " + text + "\nTry 'yabane-render --help'.\n";
}

// Each option at a value other than its start value, each radio item by name
// and by index, a bad value and a missing one for each kind of option.
INSTANTIATE_TEST_SUITE_P(
    Table, RenderAsRecorded,
    ::testing::Values(
        Recorded{"defaults", {}, 0, "", startValues, startTest, startComparison},
        Recorded{"shaft_length", {"--shaft-length", "200"}, 0, "", "comparison length 170\ncomparison height 20\n",
                 "a68feb7650e3444d55767bb9dc909633535ebc5127729d1d63067f6980b7d7a4",
                 "020fb799575a2285ae0fc96164c80199862133216e3afc4f8555e6617f223f6d"},
        Recorded{"shaft_width", {"--shaft-width=80"}, 0, "", "comparison length 120\ncomparison height 50\n",
                 "0f11519fee5077c931a7a14223cb8869b368f875a629fbd354a997812d078505",
                 "9bc3c880191de061d12d77d12e38238395a3dc8a38af3e2b5f1b9455e5f3ea12"},
        Recorded{"frame_grey", {"--frame-grey", "128"}, 0, "", startValues,
                 "4353dcb13705fa10e0c024c670774cfb2a8b34057e813a69c675b4fdd86a43f7",
                 "7663f5dc5f95d4709c453432d4ba594df8f069baf8218f251e21311b4277c348"},
        Recorded{"interior_grey", {"--interior-grey=64"}, 0, "", startValues,
                 startTest, "a5e4d0d9c15bc87b3e87b692b6352f258999015b23a9e9850b6829083ea8a02f"},
        Recorded{"frame_thickness", {"--frame-thickness", "5"}, 0, "", startValues,
                 "903483a9e91f13e541b1311d2617e790cd7c9e4ac4a70fd833849858a8fb090e",
                 "e97a79f5cc14f4105dbc03bc5e7c6562ef744d2cde83a460b7232faa806924f9"},
        Recorded{"no_frame", {"--frame-thickness=0"}, 0, "", startValues,
                 "8dbd90653a76a2c170924a8b908896955bba164742fff74e7b5434351da25924",
                 "ed7d5a9a15c9464b113ef34a3a20768983b906de35d9b4714fc36bd291cfd751"},
        Recorded{"fin_thickness", {"--fin-thickness=3"}, 0, "", startValues,
                 "55a05fecfc56e779ec7ccb6d11d014143b635ca484a6719f74f332da617268c9", startComparison},
        Recorded{"fin_grey", {"--fin-grey", "200"}, 0, "", startValues,
                 "a9c03ff37de7c0e779bb25a722b01f89c8216b611cd82b14b73ed061bcc84742", startComparison},
        Recorded{"fin_length", {"--fin-length", "80"}, 0, "", startValues,
                 "6bc82675ebf4d47e538d83e8fd09998bfcdc01ffe3eea943390ca0fb1420f8f4", startComparison},
        Recorded{"fin_angle", {"--fin-angle", "-30"}, 0, "", startValues,
                 "53ac0ed0cb87fc5df0af687fe77c5fe4af277b65f600cb59b1d1c5f7a473de84", startComparison},
        Recorded{"stack_gap", {"--kind=stacked", "--stack-gap", "90"}, 0, "", startValues,
                 "47fc74d24455f09ac3cb9f28f060c5d31b696cab091221e05de50f93599daf28", startComparison},
        Recorded{"kind_0", {"--kind", "0"}, 0, "", startValues, startTest, startComparison},
        Recorded{"kind_1", {"--kind=1"}, 0, "", startValues,
                 "0983e033b5545a414d96e1ce657bd21cb8364de6384f8ac4e8bf1e0b20d53e74", startComparison},
        Recorded{"kind_2", {"--kind", "2"}, 0, "", startValues,
                 "b7d8f01a5d2acdad7cfe8c8043d201f72a24ae440973abfa13ca63c18fc3f357", startComparison},
        Recorded{"kind_3", {"--kind=3"}, 0, "", startValues,
                 "5221c43798124ffe3928b9a6a44a2b1b809a892cdc79da9d2f9aacc4760f47e5", startComparison},
        Recorded{"kind_inward", {"--kind", "inward"}, 0, "", startValues, startTest, startComparison},
        Recorded{"kind_outward", {"--kind=outward"}, 0, "", startValues,
                 "0983e033b5545a414d96e1ce657bd21cb8364de6384f8ac4e8bf1e0b20d53e74", startComparison},
        Recorded{"kind_stacked", {"--kind", "stacked"}, 0, "", startValues,
                 "b7d8f01a5d2acdad7cfe8c8043d201f72a24ae440973abfa13ca63c18fc3f357", startComparison},
        Recorded{"kind_brentano", {"--kind=brentano"}, 0, "", startValues,
                 "5221c43798124ffe3928b9a6a44a2b1b809a892cdc79da9d2f9aacc4760f47e5", startComparison},
        Recorded{"colour_0", {"--colour", "0"}, 0, "", startValues, startTest, startComparison},
        Recorded{"colour_1", {"--colour=1"}, 0, "", startValues,
                 "f492525519c1f37292de7bcd36891b1a5966110694c95e741953504de92a7feb", startComparison},
        Recorded{"colour_2", {"--colour", "2"}, 0, "", startValues,
                 "cb0ef585eb566f0a1fd79f0e37dfe0dda8daa56ef292f86fae49b91430123a43", startComparison},
        Recorded{"colour_3", {"--colour=3"}, 0, "", startValues,
                 "485aaf18cb029ad9cebb080fe56ee243ede08af7f1a169f070f5a231168e0100", startComparison},
        Recorded{"colour_red", {"--colour", "red"}, 0, "", startValues, startTest, startComparison},
        Recorded{"colour_white", {"--colour=white"}, 0, "", startValues,
                 "f492525519c1f37292de7bcd36891b1a5966110694c95e741953504de92a7feb", startComparison},
        Recorded{"colour_blue", {"--colour", "blue"}, 0, "", startValues,
                 "cb0ef585eb566f0a1fd79f0e37dfe0dda8daa56ef292f86fae49b91430123a43", startComparison},
        Recorded{"colour_black", {"--colour=black"}, 0, "", startValues,
                 "485aaf18cb029ad9cebb080fe56ee243ede08af7f1a169f070f5a231168e0100", startComparison},
        Recorded{"start_0", {"--comparison-start", "0"}, 0, "", startValues, startTest, startComparison},
        Recorded{"start_1", {"--comparison-start=1"}, 0, "", largerStartValues,
                 startTest, "e88e88cdb806cd55cbf33b5021ea250408f334f71b5c3703760ab939d7966c11"},
        Recorded{"start_smaller", {"--comparison-start", "smaller"}, 0, "", startValues, startTest, startComparison},
        Recorded{"start_larger", {"--comparison-start=larger"}, 0, "", largerStartValues,
                 startTest, "e88e88cdb806cd55cbf33b5021ea250408f334f71b5c3703760ab939d7966c11"},
        Recorded{"bad_shaft_length", {"--shaft-length", "abc"}, 2, notAnInteger},
        Recorded{"bad_shaft_width", {"--shaft-width=abc"}, 2, notAnInteger},
        Recorded{"bad_frame_grey", {"--frame-grey", "abc"}, 2, notAnInteger},
        Recorded{"bad_interior_grey", {"--interior-grey=abc"}, 2, notAnInteger},
        Recorded{"bad_frame_thickness", {"--frame-thickness", "abc"}, 2, notAnInteger},
        Recorded{"bad_fin_thickness", {"--fin-thickness=abc"}, 2, notAnInteger},
        Recorded{"bad_fin_grey", {"--fin-grey", "abc"}, 2, notAnInteger},
        Recorded{"bad_fin_length", {"--fin-length=abc"}, 2, notAnInteger},
        Recorded{"bad_fin_angle", {"--fin-angle", "abc"}, 2, notAnInteger},
        Recorded{"bad_stack_gap", {"--stack-gap=abc"}, 2, notAnInteger},
        Recorded{"bad_kind_name", {"--kind", "sideways"}, 2,
                 usageError("--kind: 'sideways' is none of inward, outward, stacked, brentano or 0-3")},
        Recorded{"bad_kind_index", {"--kind=4"}, 2,
                 usageError("--kind: '4' is none of inward, outward, stacked, brentano or 0-3")},
        Recorded{"bad_colour_name", {"--colour", "purple"}, 2,
                 usageError("--colour: 'purple' is none of red, white, blue, black or 0-3")},
        Recorded{"bad_colour_index", {"--colour=-1"}, 2,
                 usageError("--colour: '-1' is none of red, white, blue, black or 0-3")},
        Recorded{"bad_start_name", {"--comparison-start", "middle"}, 2,
                 usageError("--comparison-start: 'middle' is none of smaller, larger or 0-1")},
        Recorded{"bad_start_index", {"--comparison-start=2"}, 2,
                 usageError("--comparison-start: '2' is none of smaller, larger or 0-1")},
        Recorded{"missing_shaft_length", {"--shaft-length"}, 2,
                 usageError("option '--shaft-length' needs an argument")},
        Recorded{"missing_kind", {"--kind"}, 2, usageError("option '--kind' needs an argument")},
        Recorded{"missing_colour", {"--colour"}, 2, usageError("option '--colour' needs an argument")},
        Recorded{"missing_start", {"--comparison-start"}, 2,
                 usageError("option '--comparison-start' needs an argument")},
        Recorded{"unknown_option", {"--shaft-lengths=1"}, 2, usageError("unknown option '--shaft-lengths'")},
        Recorded{"unknown_kind_spelling", {"--figure-kind=0"}, 2, usageError("unknown option '--figure-kind'")}),
    [](const auto& info) { return std::string(info.param.label); });

// The whole help, byte for byte, as recorded before the parameter table.
TEST_F(Render, HelpIsAsRecorded) {
  // Compared byte for byte, so any change to an option's wording, column or start value breaks
  // this test.
  const std::string help =
    "Usage: yabane-render [OPTION...] [-o FILE] [--comparison FILE]\n"
    "Draws the test figure and the comparison rectangle as the window does at\n"
    "start-up, writes them as 24-bit BMP files and prints the comparison's start\n"
    "values. Each option takes its value as --option=VALUE or --option VALUE.\n"
    "\n"
    "Parameters, taken as texts typed into the window [start value]:\n"
    "  --shaft-length=TEXT         shaft length in pixels [150]\n"
    "  --shaft-width=TEXT          shaft width in pixels [50]\n"
    "  --frame-grey=TEXT           grey of the shaft's frame, 0 black to 255 white [0]\n"
    "  --interior-grey=TEXT        grey inside the comparison rectangle [255]\n"
    "  --frame-thickness=TEXT      frame thickness in pixels; 0 or less: no frame [1]\n"
    "  --fin-thickness=TEXT        fin thickness in pixels [1]\n"
    "  --fin-grey=TEXT             grey of the fins [0]\n"
    "  --fin-length=TEXT           fin length in pixels [50]\n"
    "  --fin-angle=TEXT            fin angle in degrees [30]\n"
    "  --stack-gap=TEXT            gap of the stacked figures in pixels [150]\n"
    "  --kind=ITEM                 figure kind: inward (0), outward (1), stacked (2), brentano (3) [inward]\n"
    "  --colour=ITEM               shaft colour: red (0), white (1), blue (2), black (3) [red]\n"
    "  --comparison-start=ITEM     comparison's start values: smaller (0), larger (1) [smaller]\n"
    "\n"
    "Output:\n"
    "  -o, --output=FILE           write the test image\n"
    "      --comparison=FILE       write the comparison image\n"
    "  -h, --help                  show this help and exit\n"
    "      --version               show the version and exit\n"
    "\n"
    "Exit status: 0 done, 1 a file could not be written, 2 a bad option or a\n"
    "parameter text that is not an integer (then no file is written).\n";
  // -h and --help must give the same text, on standard output, with exit status 0.
  for (const std::string option : {"--help", "-h"}) {
    const Outcome run = render({option});
    EXPECT_EQ(run.status, 0) << option;
    EXPECT_EQ(run.out, help) << option;
    EXPECT_EQ(run.err, "") << option;
  }
}

// The version set in the project's CMakeLists.txt; with --version nothing is
// drawn or written, whatever else the command line asks.
TEST_F(Render, VersionIsTheProjectsAndWritesNothing) {
  // --version ends the run even though an output is named and a later parameter is not an integer:
  // it prints the version and exits with status 0, and no file appears.
  const Outcome run = render({"-o", "test.bmp", "--version", "--shaft-length", "abc"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "yabane-render " YABANE_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(dir.entries().empty());
}

// What a failed save leaves on disk. The renderer runs as from a shell, so
// a write beyond the file-size limit or to a FIFO whose reader has left
// would end it by a signal if it did not ignore them.
struct SaveFailure {
  // before prepares the directory, inChild runs inside the renderer's process (it may be empty),
  // and after checks the directory; the label names the instance.
  const char* label;
  std::function<void(TempDir&)> before;  // what is there before the run
  std::function<void()> inChild;         // set up in the renderer's process
  int status;
  std::string err;
  std::function<void(TempDir&)> after;  // checks what is there afterwards
};

void PrintTo(const SaveFailure& c, std::ostream* os) { *os << c.label; }

class RenderSaveFails : public Render, public ::testing::WithParamInterface<SaveFailure> {};

TEST_P(RenderSaveFails, LeavesTheDiskAsItWas) {
  // The order matters: prepare the directory, run the renderer, then check what remains.
  const SaveFailure& c = GetParam();
  c.before(dir);
  const Outcome run = render({"-o", "out.bmp"}, c.inChild);
  // A nonzero signal would mean SIGXFSZ or SIGPIPE ended the renderer instead of being reported as
  // a write error.
  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  c.after(dir);
}

// 600000 bytes is more than the 480054-byte image, so any partial overwrite or truncation changes
// the contents, and a full match proves the old file was kept untouched.
const std::vector<std::uint8_t> earlier(600000, 0x5A);

void limitFileSize() {
  // A soft limit of 102400 bytes, below the 480054-byte image, so the write fails partway through;
  // the hard limit stays infinite. The call's result is not checked.
  const rlimit limit{102400, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

void earlierFile(TempDir& dir) { testing_io::writeFile(dir / "out.bmp", earlier); }

// Besides the old bytes, no temporary or second file may remain beside out.bmp.
void earlierFileKept(TempDir& dir) {
  EXPECT_TRUE(readFile(dir / "out.bmp") == earlier);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.bmp"});
}

// A FIFO with no reader; with it the renderer is expected to fail at creating the file, not at
// writing it.
void fifo(TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "out.bmp").c_str(), 0600), 0); }

void stillAFifo(TempDir& dir) {
  // lstat, not stat, so a regular file renamed over the FIFO's name shows as not a FIFO.
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "out.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.bmp"});
}

// A reader that takes the first kilobyte and leaves: a thread of the test.
// Opened for reading and writing, the FIFO never waits for the other end;
// the renderer's process does not inherit it past its start.
std::thread leavingReader;

// While this descriptor is open, the FIFO has a reader, so the renderer can open it for writing;
// once the thread closes it, no reader is left and further writes fail.
void fifoWithAReaderThatLeaves(TempDir& dir) {
  fifo(dir);
  const int reader = ::open((dir / "out.bmp").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  // The thread reads once, up to 1024 bytes, and returns as soon as some bytes arrive; then it
  // closes the FIFO while the renderer is still writing the rest of the 480054-byte image.
  leavingReader = std::thread([reader] {
    char some[1024];
    [[maybe_unused]] const ssize_t n = ::read(reader, some, sizeof some);
    ::close(reader);
  });
}

void readerGoneAndStillAFifo(TempDir& dir) {
  // The global thread must be joined before it is reassigned or destroyed, or std::terminate is
  // called; joining here also makes sure the reader has closed before the check.
  leavingReader.join();
  stillAFifo(dir);
}

// The write-error message names the output path exactly as it was given on the command line.
const std::string writeError = "yabane-render: out.bmp: ストリームへの書き込みエラー.\n";

// Two cases hit the file-size limit (with and without an earlier file), and two cases write into a
// FIFO; each expects exit status 1 and the disk as it was before the run.
INSTANTIATE_TEST_SUITE_P(
    Matrix, RenderSaveFails,
    ::testing::Values(
        SaveFailure{"beyond_the_file_size_limit_over_a_file", earlierFile, limitFileSize, 1, writeError,
                    earlierFileKept},
        SaveFailure{"beyond_the_file_size_limit_a_new_file", [](TempDir&) {}, limitFileSize, 1, writeError,
                    [](TempDir& dir) { EXPECT_TRUE(dir.entries().empty()); }},
        SaveFailure{"fifo_without_a_reader", fifo, {}, 1,
                    "yabane-render: ファイル out.bmp を作成できません.\n", stillAFifo},
        SaveFailure{"fifo_whose_reader_leaves", fifoWithAReaderThatLeaves, {}, 1, writeError,
                    readerGoneAndStillAFifo}),
    [](const auto& info) { return std::string(info.param.label); });

// A file system that fills up part-way: the file that was there stays.
// Mounted in a namespace of a child, which runs the renderer and checks the
// disk before the namespace goes with it.
TEST_F(Render, AFullFileSystemLeavesTheFileAsItWas) {
  // All the work happens in a child, because mountSmallFileSystem moves its whole process into new
  // namespaces; the renderer, started from the child, sees the same mount.
  const testing_io::ChildEnd end = testing_io::inChild([&] {
    const std::string folder = dir / "small";
    std::filesystem::create_directory(folder);
    // 256k is 262144 bytes, which holds the 100000-byte earlier file but not that file together
    // with a 480054-byte image, or even the image alone, so the save must fail partway.
    if (!testing_io::mountSmallFileSystem(folder, "size=256k")) return testing_io::noNamespace;
    const std::vector<std::uint8_t> small(100000, 0x5A);
    testing_io::writeFile(folder + "/out.bmp", small);
    const Outcome run = render({"-o", "small/out.bmp"});
    std::set<std::string> left;
    // Lists what the small file system holds, so a leftover temporary beside out.bmp fails the
    // check.
    for (const auto& e : std::filesystem::directory_iterator(folder)) left.insert(e.path().filename());
    const bool ok = run.status == 1 && run.err == "yabane-render: small/out.bmp: ストリームへの書き込みエラー.\n" &&
                    readFile(folder + "/out.bmp") == small && left == std::set<std::string>{"out.bmp"};
    // The child can only report through its exit status, so failure details go to standard error
    // for the log.
    if (!ok) std::cerr << "status " << run.status << ", " << run.err << left.size() << " files left\n";
    return ok ? 0 : 1;
  });
  // Exit status 77 means the system refused the namespaces; the test is skipped rather than
  // failed.
  if (end.exited(testing_io::noNamespace)) GTEST_SKIP() << "no user namespaces here to mount a small file system";
  EXPECT_TRUE(end.exited(0)) << end.describe();
}

// An existing file is replaced whole, with its permission bits; a link
// stays a link and the file it names is replaced; nothing else is left.
TEST_F(Render, ReplacesTheFileThroughLinksKeepingItsPermissions) {
  // link is resolved relative to the directory, and file is the path that the link points to.
  struct Case {
    const char* label;
    std::string link;  // empty: the path is the file itself
    std::string file;
    bool existing;
  };
  const Case cases[] = {
      {"a file", "", "out.bmp", true},
      {"through a link", "link.bmp", "data/out.bmp", true},
      {"through a link to nothing yet", "link.bmp", "data/out.bmp", false},
  };
  // Every case must end with the same start-up test image.
  const auto expected = Drawn().test();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // remove_all deletes the temporary directory itself, and create_directories rebuilds it along
    // with data, so each case starts from an empty tree.
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir / "data");
    if (c.existing) {
      testing_io::writeFile(dir / c.file, earlier);
      // 0604 is an unusual mode, so if it survives, the replacement kept the old file's bits
      // rather than taking a default.
      ASSERT_EQ(::chmod((dir / c.file).c_str(), 0604), 0);
    }
    // The target is relative, "data/out.bmp", and is resolved from the link's own directory; in
    // the third case it names nothing until the renderer writes it.
    if (!c.link.empty()) std::filesystem::create_symlink(c.file, dir / c.link);

    const Outcome run = render({"-o", c.link.empty() ? c.file : c.link});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(readFile(dir / c.file) == expected);
    if (c.existing) {
      struct stat st {};
      ASSERT_EQ(::stat((dir / c.file).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 07777, 0604u);
    }
    if (!c.link.empty()) {
      // The link must still be a link with the same target, not a regular file written over it.
      EXPECT_EQ(std::filesystem::read_symlink(dir / c.link), c.file);
    }
    std::set<std::string> files;
    // Paths relative to the directory, such as "data/out.bmp", so any extra file anywhere in the
    // tree shows up.
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
      files.insert(e.path().lexically_relative(dir.path()));
    std::set<std::string> want{"data", c.file};
    if (!c.link.empty()) want.insert(c.link);
    EXPECT_EQ(files, want) << "a temporary was left";
  }
}

// The second image would replace the first: refused before anything is
// drawn or written, whether the names are the same text or two names of one
// file. Files that were there keep their bytes.
TEST_F(Render, OneFileForBothImagesIsBadInput) {
  struct Case {
    const char* label;
    std::string output, comparison;
  };
  const Case cases[] = {
      {"the same text", "out.bmp", "out.bmp"},
      {"the same name written two ways", "out.bmp", "./out.bmp"},
      {"through a folder and back", "out.bmp", "data/../out.bmp"},
      {"a link to the file", "kept.bmp", "link.bmp"},
      {"a hard link", "kept.bmp", "hard.bmp"},
  };
  // Sets up one real file, kept.bmp, reachable through a symbolic link and a hard link, so that
  // two different names can denote one file.
  std::filesystem::create_directory(dir / "data");
  testing_io::writeFile(dir / "kept.bmp", earlier);
  std::filesystem::create_symlink("kept.bmp", dir / "link.bmp");
  std::filesystem::create_hard_link(dir / "kept.bmp", dir / "hard.bmp");
  // Every refused run must leave exactly these four entries.
  const auto before = dir.entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome run = render({"-o", c.output, "--comparison", c.comparison});
    EXPECT_EQ(run.status, 2);
    // The message quotes the comparison name as it was given, not a resolved path.
    EXPECT_EQ(run.err, "yabane-render: --output and --comparison name the same file '" + c.comparison +
                           "'\nTry 'yabane-render --help'.\n");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.entries(), before);
    EXPECT_TRUE(readFile(dir / "kept.bmp") == earlier);
  }
  // Two names of two files are fine.
  EXPECT_EQ(render({"-o", "data/out.bmp", "--comparison", "out.bmp"}).status, 0);
}

// Standard output into a pipe nobody reads: reported, not a death by
// SIGPIPE; the image was saved before.
TEST_F(Render, AStandardOutputNobodyReadsIsReported) {
  // Runs in the renderer's process: the read end is closed and the write end becomes descriptor 1,
  // so printing the start values fails. If pipe fails, standard output stays as inherited.
  const Outcome run = render({"-o", "out.bmp"}, [] {
    int ends[2];
    if (::pipe(ends) != 0) return;
    ::close(ends[0]);
    ::dup2(ends[1], 1);
  });
  EXPECT_EQ(run.signal, 0);
  // Exit status 1, the file-error status, even though the image itself was written.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "yabane-render: cannot write to standard output\n");
  EXPECT_TRUE(readFile(dir / "out.bmp") == Drawn().test());
}

}  // namespace
}  // namespace yabane
