// Runs the built yabane-render as a script would and compares what it writes
// with the same drawing made through the window's model.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <sstream>

#include "bmp.h"
#include "extended.h"
#include "form_model.h"
#include "program.h"
#include "temp_dir.h"

namespace yabane {
namespace {

using testing_io::Outcome;
using testing_io::readFile;
using testing_io::TempDir;

class Render : public ::testing::Test {
 protected:
  // Runs yabane-render with the arguments in `dir`, where a relative output
  // path lands.
  Outcome render(const std::vector<std::string>& args) {
    std::vector<std::string> all{YABANE_RENDER};
    all.insert(all.end(), args.begin(), args.end());
    return testing_io::runProgram(all, dir.path());
  }

  TempDir dir;
};

// The window's start-up drawing with some controls changed first.
struct Drawn {
  explicit Drawn(const std::function<void(FormModel&)>& change = {}) {
    ensureExtendedMode();
    if (change) change(form);
    form.Button1Click();
  }
  std::vector<std::uint8_t> test() { return encodeBmp(form.Image1.canvas()); }
  std::vector<std::uint8_t> comparison() { return encodeBmp(form.Image2.canvas()); }
  std::string startValues() const {
    return "comparison length " + form.spinText(SpinEdit::SpinEdit1) + "\ncomparison height " +
           form.spinText(SpinEdit::SpinEdit2) + "\n";
  }
  FormModel form;
};

TEST_F(Render, DefaultsGiveTheStartUpDrawing) {
  const Outcome run = render({"-o", "out.bmp"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "comparison length 120\ncomparison height 20\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.bmp"});
  EXPECT_TRUE(readFile(dir / "out.bmp") == Drawn().test());
}

struct Accepted {
  const char* label;
  std::vector<std::string> args;
  std::function<void(FormModel&)> change;
};

void PrintTo(const Accepted& c, std::ostream* os) { *os << c.label; }

class RenderAccepts : public Render, public ::testing::WithParamInterface<Accepted> {};

// Each option must reach its own control: the files and the start values
// equal the model's with that control changed, and differ from the defaults'.
TEST_P(RenderAccepts, AsTheWindowWithThatControlChanged) {
  std::vector<std::string> args{"-o", "test.bmp", "--comparison", "comparison.bmp"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome run = render(args);
  ASSERT_EQ(run.status, 0) << run.err;
  Drawn expected(GetParam().change);
  Drawn defaults;
  const auto test = readFile(dir / "test.bmp"), comparison = readFile(dir / "comparison.bmp");
  EXPECT_TRUE(test == expected.test());
  EXPECT_TRUE(comparison == expected.comparison());
  EXPECT_EQ(run.out, expected.startValues());
  EXPECT_FALSE(test == defaults.test() && comparison == defaults.comparison() &&
               run.out == defaults.startValues())
      << "this case cannot tell its control from the defaults";
}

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

TEST_F(Render, LargerStartGivesTheLargerStartValues) {
  const Outcome run = render({"--comparison-start", "larger"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "comparison length 180\ncomparison height 80\n");
  EXPECT_TRUE(dir.entries().empty());
}

struct Rejected {
  const char* label;
  std::vector<std::string> args;
  int status;
  std::string message;  // part of standard error
};

void PrintTo(const Rejected& c, std::ostream* os) { *os << c.label; }

class RenderRejects : public Render, public ::testing::WithParamInterface<Rejected> {};

// Whatever is wrong and wherever the drawing meets it, nothing is written.
TEST_P(RenderRejects, WithItsMessageAndNoFile) {
  std::vector<std::string> args{"-o", "test.bmp", "--comparison", "comparison.bmp"};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const Outcome run = render(args);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(dir.entries().empty());
}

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

TEST_F(Render, FileErrorsExitWithOne) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"-o", "missing/test.bmp"}, "yabane-render: ファイル missing/test.bmp を作成できません.\n"},
      {{"--output="}, "yabane-render: ファイル  を作成できません.\n"},
      {{"--comparison", "."}, "yabane-render: ファイル . を作成できません.\n"},
      {{"-o", "/dev/full"}, "yabane-render: ストリームへの書き込みエラー.\n"},
  };
  for (const auto& c : cases) {
    const Outcome run = render(c.args);
    EXPECT_EQ(run.status, 1) << c.args[1];
    EXPECT_EQ(run.err, c.message);
    EXPECT_TRUE(dir.entries().empty()) << "no directory made";
  }
}

TEST_F(Render, HelpListsEveryOptionWithItsStartValue) {
  const Outcome run = render({"--help"});
  EXPECT_EQ(run.status, 0);
  const std::pair<std::string, std::string> options[] = {
      {"--shaft-length", "[150]"}, {"--shaft-width", "[50]"},     {"--frame-grey", "[0]"},
      {"--interior-grey", "[255]"}, {"--frame-thickness", "[1]"}, {"--fin-thickness", "[1]"},
      {"--fin-grey", "[0]"},        {"--fin-length", "[50]"},     {"--fin-angle", "[30]"},
      {"--stack-gap", "[150]"},     {"--kind", "[inward]"},       {"--colour", "[red]"},
      {"--comparison-start", "[smaller]"}};
  std::map<std::string, std::string> lines;
  std::istringstream in(run.out);
  for (std::string line; std::getline(in, line);) {
    const auto start = line.find("--");
    if (start != std::string::npos) lines[line.substr(start, line.find_first_of("= ", start) - start)] = line;
  }
  for (const auto& [option, start] : options) {
    ASSERT_TRUE(lines.contains(option)) << option;
    EXPECT_NE(lines[option].find(start), std::string::npos) << lines[option];
  }
  for (const std::string option : {"--output", "--comparison", "--help", "--version"}) {
    EXPECT_TRUE(lines.contains(option)) << option;
  }
  EXPECT_TRUE(dir.entries().empty());
}

// The version set in the project's CMakeLists.txt; with --version nothing is
// drawn or written, whatever else the command line asks.
TEST_F(Render, VersionIsTheProjectsAndWritesNothing) {
  const Outcome run = render({"-o", "test.bmp", "--version", "--shaft-length", "abc"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "yabane-render " YABANE_PROJECT_VERSION "\n");
  EXPECT_EQ(run.err, "");
  EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
}  // namespace yabane
