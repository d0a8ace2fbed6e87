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

class Render : public ::testing::Test {
 protected:
  // Runs yabane-render with the arguments in `dir`, where a relative output
  // path lands; `setup` as runProgram takes it.
  Outcome render(const std::vector<std::string>& args, const std::function<void()>& setup = {}) {
    std::vector<std::string> all{YABANE_RENDER};
    all.insert(all.end(), args.begin(), args.end());
    return testing_io::runProgram(all, dir.path(), setup);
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
      {{"-o", "/dev/full"}, "yabane-render: /dev/full: ストリームへの書き込みエラー.\n"},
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

// What a failed save leaves on disk. The renderer runs as from a shell, so
// a write beyond the file-size limit or to a FIFO whose reader has left
// would end it by a signal if it did not ignore them.
struct SaveFailure {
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
  const SaveFailure& c = GetParam();
  c.before(dir);
  const Outcome run = render({"-o", "out.bmp"}, c.inChild);
  EXPECT_EQ(run.signal, 0) << "ended by a signal";
  EXPECT_EQ(run.status, c.status);
  EXPECT_EQ(run.err, c.err);
  c.after(dir);
}

const std::vector<std::uint8_t> earlier(600000, 0x5A);

void limitFileSize() {
  const rlimit limit{102400, RLIM_INFINITY};
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

void earlierFile(TempDir& dir) { testing_io::writeFile(dir / "out.bmp", earlier); }

void earlierFileKept(TempDir& dir) {
  EXPECT_TRUE(readFile(dir / "out.bmp") == earlier);
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.bmp"});
}

void fifo(TempDir& dir) { ASSERT_EQ(::mkfifo((dir / "out.bmp").c_str(), 0600), 0); }

void stillAFifo(TempDir& dir) {
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "out.bmp").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(dir.entries(), std::set<std::string>{"out.bmp"});
}

// A reader that takes the first kilobyte and leaves: a thread of the test.
// Opened for reading and writing, the FIFO never waits for the other end;
// the renderer's process does not inherit it past its start.
std::thread leavingReader;

void fifoWithAReaderThatLeaves(TempDir& dir) {
  fifo(dir);
  const int reader = ::open((dir / "out.bmp").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  leavingReader = std::thread([reader] {
    char some[1024];
    [[maybe_unused]] const ssize_t n = ::read(reader, some, sizeof some);
    ::close(reader);
  });
}

void readerGoneAndStillAFifo(TempDir& dir) {
  leavingReader.join();
  stillAFifo(dir);
}

const std::string writeError = "yabane-render: out.bmp: ストリームへの書き込みエラー.\n";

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
  const testing_io::ChildEnd end = testing_io::inChild([&] {
    const std::string folder = dir / "small";
    std::filesystem::create_directory(folder);
    if (!testing_io::mountSmallFileSystem(folder, "size=256k")) return testing_io::noNamespace;
    const std::vector<std::uint8_t> small(100000, 0x5A);
    testing_io::writeFile(folder + "/out.bmp", small);
    const Outcome run = render({"-o", "small/out.bmp"});
    std::set<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(folder)) left.insert(e.path().filename());
    const bool ok = run.status == 1 && run.err == "yabane-render: small/out.bmp: ストリームへの書き込みエラー.\n" &&
                    readFile(folder + "/out.bmp") == small && left == std::set<std::string>{"out.bmp"};
    if (!ok) std::cerr << "status " << run.status << ", " << run.err << left.size() << " files left\n";
    return ok ? 0 : 1;
  });
  if (end.exited(testing_io::noNamespace)) GTEST_SKIP() << "no user namespaces here to mount a small file system";
  EXPECT_TRUE(end.exited(0)) << end.describe();
}

// An existing file is replaced whole, with its permission bits; a link
// stays a link and the file it names is replaced; nothing else is left.
TEST_F(Render, ReplacesTheFileThroughLinksKeepingItsPermissions) {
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
  const auto expected = Drawn().test();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::filesystem::remove_all(dir.path());
    std::filesystem::create_directories(dir / "data");
    if (c.existing) {
      testing_io::writeFile(dir / c.file, earlier);
      ASSERT_EQ(::chmod((dir / c.file).c_str(), 0604), 0);
    }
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
      EXPECT_EQ(std::filesystem::read_symlink(dir / c.link), c.file);
    }
    std::set<std::string> files;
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
  std::filesystem::create_directory(dir / "data");
  testing_io::writeFile(dir / "kept.bmp", earlier);
  std::filesystem::create_symlink("kept.bmp", dir / "link.bmp");
  std::filesystem::create_hard_link(dir / "kept.bmp", dir / "hard.bmp");
  const auto before = dir.entries();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Outcome run = render({"-o", c.output, "--comparison", c.comparison});
    EXPECT_EQ(run.status, 2);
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
  const Outcome run = render({"-o", "out.bmp"}, [] {
    int ends[2];
    if (::pipe(ends) != 0) return;
    ::close(ends[0]);
    ::dup2(ends[1], 1);
  });
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "yabane-render: cannot write to standard output\n");
  EXPECT_TRUE(readFile(dir / "out.bmp") == Drawn().test());
}

}  // namespace
}  // namespace yabane
