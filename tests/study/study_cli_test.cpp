// Runs the built yabane-study as a script would.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <map>

#include "child_process.h"
#include "choice_plan.h"
#include "design.h"
#include "file_lock.h"
#include "extended.h"
#include "plan.h"
#include "program.h"

namespace yabane::study {
namespace {

using testing_io::Outcome;
using testing_io::readFile;
using testing_io::TempDir;

class StudyCli : public ::testing::Test {
 protected:
  void SetUp() override { ensureExtendedMode(); }

  Outcome run(std::vector<std::string> args) {
    args.insert(args.begin(), YABANE_STUDY);
    return testing_io::runProgram(args, dir.path());
  }

  void write(const std::string& name, const std::string& text) {
    testing_io::writeFile(dir / name, {text.begin(), text.end()});
  }

  TempDir dir;
};

TEST_F(StudyCli, PlanPrintsTheDesignsPlanAndItsCounts) {
  write("c.csv", "condition,reps,fin-angle\nin,3,20\nout,2,-20\n");
  write("d.json", R"({"conditions": "c.csv", "seed": 77})");
  // An odd split over both series is refused unless the design allows it.
  const Outcome refused = run({"plan", "d.json"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("c.csv: column 'reps': condition 'in' has 3 trials"), std::string::npos) << refused.err;
  write("d.json", R"({"conditions": "c.csv", "seed": 77, "series_split": "allow_unequal"})");
  const Design design = loadDesign(dir / "d.json");

  const Outcome fromDesign = run({"plan", "d.json"});
  EXPECT_EQ(fromDesign.status, 0) << fromDesign.err;
  EXPECT_EQ(fromDesign.out, formatPlan(makePlan(design, 77)));
  int inUp = 0;
  for (const Trial& t : makePlan(design, 77)) inUp += t.condition == "in" && t.series == Series::Ascending;
  EXPECT_EQ(fromDesign.err, "seed 77 (from the design)\nin: " + std::to_string(inUp) + " ascending, " +
                                std::to_string(3 - inUp) + " descending\nout: 1 ascending, 1 descending\n");

  const Outcome fromOption = run({"plan", "d.json", "--seed", "18446744073709551615"});
  EXPECT_EQ(fromOption.status, 0) << fromOption.err;
  EXPECT_EQ(fromOption.out, formatPlan(makePlan(design, 18446744073709551615u)));
  EXPECT_EQ(fromOption.err.rfind("seed 18446744073709551615 (from --seed)\nin: ", 0), 0u) << fromOption.err;

  // Without a seed each run draws one and says which, so it can be run again.
  write("c.csv", "condition,reps,fin-angle\nin,4,20\nout,2,-20\n");
  const Outcome fresh = run({"plan", "c.csv"});
  EXPECT_EQ(fresh.status, 0) << fresh.err;
  const std::uint64_t seed = std::stoull(fresh.err.substr(5));
  EXPECT_NE(fresh.err.find("(drawn afresh)\n"), std::string::npos) << fresh.err;
  EXPECT_EQ(fresh.out, formatPlan(makePlan(loadDesign(dir / "c.csv"), seed)));
}

TEST_F(StudyCli, BadInputExitsWithTwoAndPrintsNothing) {
  write("c.csv", "condition,fin-angle\na,30\nb,3O\n");
  write("d.json", R"({"conditions": "c.csv", "reps": [4]})");
  struct Case {
    std::vector<std::string> args;
    std::string err;  // the start of standard error
  };
  const Case cases[] = {
      {{"plan", "c.csv"}, "yabane-study: c.csv:3: column 'fin-angle': '3O' は整数ではありません.\n"},
      {{"plan", "d.json"}, "yabane-study: d.json: key 'reps': must be a whole number from 1 to 1000\n"},
      {{"plan", "none.csv"}, "yabane-study: none.csv: cannot be read: No such file or directory\n"},
      {{"plan", "c.csv", "--seed", "-1"}, "yabane-study: --seed: '-1' is not a whole number from 0 to "},
      {{"plan", "c.csv", "--seed", "18446744073709551616"}, "yabane-study: --seed: '18446744073709551616' is"},
      {{"plan"}, "DESIGN is required"},
      {{}, "A subcommand is required"},
      {{"plan", "c.csv", "--bogus"}, "The following argument was not expected: --bogus"},
      {{"export", "c.csv"}, "--out is required"},
      {{"verify"}, "FILE is required"},
      {{"verify", "none.csv"}, "yabane-study: none.csv: cannot be read: No such file or directory\n"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err.rfind(c.err, 0), 0u) << outcome.err;
  }
}

// Messages follow the locale, as command-line programs' do: Japanese where
// it names Japanese, with the file, line, column and cell as they are (a
// name holding "%1" and a backslash too), and today's English otherwise.
TEST_F(StudyCli, MessagesInTheLocalesLanguage) {
  write("c%1\\x.csv", "condition,shaft-length\na,30\nb,200deg\n");
  write("d.json", R"({"conditions": "c%1\\x.csv", "reps": 2})");
  const auto inLocale = [&](std::vector<std::string> args, const char* lcAll, const char* lang) {
    args.insert(args.begin(), YABANE_STUDY);
    return testing_io::runProgram(args, dir.path(), [=] {
      ::unsetenv("LC_MESSAGES");
      lcAll ? ::setenv("LC_ALL", lcAll, 1) : ::unsetenv("LC_ALL");
      ::setenv("LANG", lang, 1);
    });
  };
  const std::string japanese =
      "yabane-study: c%1\\x.csv:3: 列 'shaft-length': '200deg' は 0 より大きく 180 未満の度単位の角度（3deg など）ではありません\n";
  const std::string english =
      "yabane-study: c%1\\x.csv:3: column 'shaft-length': '200deg' is not an angle in degrees above 0 and below 180, "
      "as 3deg\n";
  const struct {
    const char* lcAll;
    const char* lang;
    std::string err;
  } cases[] = {
      {nullptr, "ja_JP.UTF-8", japanese},
      {nullptr, "C", english},
      {"C", "ja_JP.UTF-8", english},  // LC_ALL first
      {nullptr, "en_US.UTF-8", english},
  };
  for (const auto& c : cases) {
    const Outcome outcome = inLocale({"plan", "d.json"}, c.lcAll, c.lang);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, c.err) << c.lang;
  }
  // The counts on stderr too; the plan on stdout is the same CSV.
  write("c%1\\x.csv", "condition,shaft-length\na,30\n");
  const Outcome ja = inLocale({"plan", "d.json", "--seed", "5"}, nullptr, "ja_JP.UTF-8");
  EXPECT_EQ(ja.status, 0) << ja.err;
  EXPECT_EQ(ja.err, "シード 5（--seed による）\na: 上昇系列 1、下降系列 1\n");
  EXPECT_EQ(ja.out, inLocale({"plan", "d.json", "--seed", "5"}, nullptr, "C").out);
}

TEST_F(StudyCli, HelpForTheToolAndEachSubcommand) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--help"}, "verify"},
      {{"plan", "--help"}, "--seed"},
      {{"export", "--help"}, "--out"},
      {{"verify", "--help"}, "FILE"},
  };
  for (const auto& [args, mentions] : cases) {
    const Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_NE(outcome.out.find(mentions), std::string::npos) << outcome.out;
    EXPECT_NE(outcome.out.find("Exit status"), std::string::npos) << outcome.out;
  }
}

// Each condition's file is the file yabane-render writes for the same texts.
TEST_F(StudyCli, ExportWritesWhatTheRendererWrites) {
  write("c.csv",
        "condition,kind,colour,shaft-length,shaft-width,fin-angle,stack-gap,frame-thickness\n"
        "上下,stacked,blue,  $78,0x1E,-30,+090,3\nb,3,,,,,,\n");
  const Outcome exported = run({"export", "c.csv", "--out", "set"});
  EXPECT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out, "2 images and manifest.csv written to set\n");
  EXPECT_EQ(TempDir::entriesOf(dir.path() / "set"), (std::set<std::string>{"上下.bmp", "b.bmp", "manifest.csv"}));

  const std::vector<std::string> rendered[] = {
      {"-o", "r1.bmp", "--kind", "stacked", "--colour", "blue", "--shaft-length", "  $78", "--shaft-width",
       "0x1E", "--fin-angle", "-30", "--stack-gap", "+090", "--frame-thickness", "3"},
      {"-o", "r2.bmp", "--kind", "3"},
  };
  for (const auto& args : rendered) {
    std::vector<std::string> all{YABANE_RENDER};
    all.insert(all.end(), args.begin(), args.end());
    ASSERT_EQ(testing_io::runProgram(all, dir.path()).status, 0);
  }
  EXPECT_TRUE(readFile(dir / "set/上下.bmp") == readFile(dir / "r1.bmp"));
  EXPECT_TRUE(readFile(dir / "set/b.bmp") == readFile(dir / "r2.bmp"));
  EXPECT_FALSE(readFile(dir / "r1.bmp") == readFile(dir / "r2.bmp"));
}

TEST_F(StudyCli, VerifyExitsWithOneListingEachRowThatDiffers) {
  write("c.csv", "condition,fin-angle\na,10\nb,20\n");
  ASSERT_EQ(run({"export", "c.csv", "--out", "set"}).status, 0);
  const Outcome ok = run({"verify", "set/manifest.csv"});
  EXPECT_EQ(ok.status, 0) << ok.err;
  EXPECT_EQ(ok.out, "2 rows verified\n");

  auto bytes = readFile(dir / "set/a.bmp");
  bytes[1000] ^= 0x80;
  testing_io::writeFile(dir / "set/a.bmp", bytes);
  const Outcome changed = run({"verify", "set/manifest.csv"});
  EXPECT_EQ(changed.status, 1);
  EXPECT_EQ(changed.out.rfind("set/manifest.csv:2: a.bmp differs from the re-rendered image", 0), 0u) << changed.out;
  EXPECT_NE(changed.out.find("\n1 of 2 rows differ\n"), std::string::npos) << changed.out;

  const Outcome bad = run({"verify", "c.csv"});
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err.rfind("yabane-study: c.csv:1: neither a manifest", 0), 0u) << bad.err;
}

TEST_F(StudyCli, ExportOfBadInputWritesNothing) {
  write("c.csv", "condition,fin-angle\na,10\nb/c,20\n");
  const Outcome outcome = run({"export", "c.csv", "--out", "set"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "yabane-study: c.csv:3: column 'condition': 'b/c' cannot be a file name: it holds a slash\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "set"));
}

// A write that fails part-way (the file-size limit of the process is below
// one image) leaves every older file whole and no partial file behind.
TEST_F(StudyCli, InterruptedExportLeavesTheOldFilesAndNoPartialOne) {
  write("c.csv", "condition,fin-angle\na,10\nb,20\nc,30\n");
  ASSERT_EQ(run({"export", "c.csv", "--out", "set"}).status, 0);
  const auto before = TempDir::entriesOf(dir / "set");
  std::map<std::string, std::vector<std::uint8_t>> old;
  for (const auto& name : before) old[name] = readFile(dir / ("set/" + name));

  write("c.csv", "condition,fin-angle\na,11\nb,21\nc,31\n");
  const std::string errPath = dir / "stderr";
  const auto end = testing_io::inChild([&] {
    const rlimit limit{200000, 200000};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0 || ::chdir(dir.path().c_str()) != 0) return 99;
    if (!std::freopen(errPath.c_str(), "w", stderr)) return 98;
    ::execl(YABANE_STUDY, YABANE_STUDY, "export", "c.csv", "--out", "set", nullptr);
    return 97;
  });
  EXPECT_TRUE(end.exited(1)) << end.describe();
  const auto err = readFile(errPath);
  // Whichever image a thread reached first, named with the system's reason.
  EXPECT_THAT(std::string(err.begin(), err.end()),
              testing::MatchesRegex("yabane-study: set/[abc]\\.bmp: cannot be written: File too large\n"));
  EXPECT_EQ(TempDir::entriesOf(dir / "set"), before);
  for (const auto& [name, bytes] : old) EXPECT_TRUE(readFile(dir / ("set/" + name)) == bytes) << name;
}

// The version set in the project's CMakeLists.txt, with no subcommand needed.
TEST_F(StudyCli, VersionIsTheProjects) {
  const Outcome outcome = run({"--version"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.out, "yabane-study " YABANE_PROJECT_VERSION "\n");
  EXPECT_EQ(outcome.err, "");
}

// Hostile names, texts and numbers in a study's files: refused with exit
// status 2 before anything is written, the message whole and shown escaped.
class HostileInput : public StudyCli {
 protected:
  void expectRefused(const std::vector<std::string>& args, const std::string& err) {
    const Outcome outcome = run(args);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, err);
    EXPECT_FALSE(std::filesystem::exists(dir / "set"));
  }
};

// On a file system that ignores case (FAT, NTFS, APFS) or Unicode
// normalisation (APFS, HFS+) both labels would be one image.
TEST_F(HostileInput, LabelsNamingTheSameFile) {
  const std::pair<std::string, std::string> cases[] = {
      {"condition\nInward\nb\ninward\n",
       "yabane-study: c.csv:4: column 'condition': 'inward' names the same file as 'Inward' on line 2 on a file "
       "system that ignores case or Unicode normalisation\n"},
      {"condition\n\xC3\x89t\xC3\xA9\ne\xCC\x81t\xC3\xA9\n",  // "Été", then "été" with a combining accent
       "yabane-study: c.csv:3: column 'condition': '\xC3\xA9t\xC3\xA9' names the same file as '\xC3\x89t\xC3\xA9' "
       "on line 2 on a file system that ignores case or Unicode normalisation\n"},
  };
  for (const auto& [conditions, err] : cases) {
    write("c.csv", conditions);
    expectRefused({"export", "c.csv", "--out", "set"}, err);
  }
}

TEST_F(HostileInput, LabelsAreShownEscapedAndWhole) {
  using namespace std::string_literals;
  const std::pair<std::string, std::string> cases[] = {
      {"condition,fin-angle\na,1\nb\0c,2\n"s,
       "yabane-study: c.csv:3: column 'condition': 'b\\x00c' holds a NUL byte\n"},
      {"condition\n\x1b[2J\x1b]0;owned\x07\n",
       "yabane-study: c.csv:2: column 'condition': '\\x1b[2J\\x1b]0;owned\\x07' cannot be a file name: it holds "
       "a control character\n"},
      {"condition\n" + std::string(3'000'000, 'x') + "\n",
       "yabane-study: c.csv:2: column 'condition': '" + std::string(256, 'x') +
           "… (3000000 bytes)' cannot be a file name: it is longer than 200 bytes\n"},
  };
  for (const auto& [conditions, err] : cases) {
    write("c.csv", conditions);
    expectRefused({"export", "c.csv", "--out", "set"}, err);
  }
}

// A px_per_mm of 1e-320 would make the manifest's shaft_length_mm infinite.
TEST_F(HostileInput, CalibrationFromWhichSizesWouldBeInfinite) {
  write("c.csv", "condition\na\n");
  write("d.json", R"({"conditions": "c.csv", "px_per_mm": 1e-320, "viewing_distance_mm": 570})");
  expectRefused({"export", "d.json", "--out", "set"},
                "yabane-study: d.json: key 'px_per_mm': 1e-320 is not a number from 0.01 to 1000\n");
}

// Files that a command would write where it reads, or write twice: refused
// with exit status 2 before anything is written, both names given.
class OutputClash : public StudyCli {
 protected:
  void SetUp() override {
    StudyCli::SetUp();
    const auto data = readFile(YABANE_EXAMPLE_DATA "/S01_20261217T101500Z.csv");
    testing_io::writeFile(dir / "S01.csv", data);
    std::filesystem::create_symlink("S01.csv", dir / "link.csv");
    std::filesystem::create_hard_link(dir / "S01.csv", dir / "hard.csv");
    std::filesystem::create_hard_link(dir / "S01.csv", dir / "plot.svg");
    write("manifest.csv", "condition\na\n");
    write("d.json", R"({"conditions": "manifest.csv"})");
  }

  // Runs the command, standard output going to `stdoutTo` when given
  // (appended, as a shell's ">>" would), and checks that it was refused and
  // that every file in the folder is as it was.
  void expectRefused(const std::vector<std::string>& args, const std::string& err, const std::string& stdoutTo = "") {
    std::map<std::string, std::vector<std::uint8_t>> before;
    for (const auto& name : TempDir::entriesOf(dir.path())) before[name] = readFile(dir / name);
    std::vector<std::string> argv = args;
    argv.insert(argv.begin(), YABANE_STUDY);
    const Outcome outcome = testing_io::runProgram(argv, dir.path(), [&] {
      if (!stdoutTo.empty()) ::dup2(::open(stdoutTo.c_str(), O_WRONLY | O_APPEND), 1);
    });
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.err, err);
    EXPECT_EQ(TempDir::entriesOf(dir.path()).size(), before.size());
    for (const auto& [name, bytes] : before) EXPECT_TRUE(readFile(dir / name) == bytes) << name;
  }
};

TEST_F(OutputClash, SummaryOutputsThatAreItsInputOrEachOther) {
  const std::string absolute = dir / "S01.csv";
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {"S01.csv", {"--out", "S01.csv"}},
      {"./S01.csv", {"--out", "./S01.csv"}},
      {absolute, {"--out", absolute}},
      {"link.csv", {"--out", "link.csv"}},
      {"hard.csv", {"--out", "hard.csv"}},
      {"plot.svg", {"--plot", "plot.svg"}},
  };
  for (const auto& [output, options] : cases) {
    std::vector<std::string> args = {"summary", "S01.csv"};
    args.insert(args.end(), options.begin(), options.end());
    SCOPED_TRACE(output);
    expectRefused(args, "yabane-study: the output '" + output +
                            "' is the input 'S01.csv': it would be overwritten\n");
  }
  expectRefused({"summary", "S01.csv", "--out", "s.svg", "--plot", "./s.svg"},
                "yabane-study: the outputs 's.svg' and './s.svg' are one file\n");
  // A name that would retitle the terminal is shown escaped.
  expectRefused({"summary", "S01.csv", "--out", "\x1b]0;x\x07.svg", "--plot", "./\x1b]0;x\x07.svg"},
                "yabane-study: the outputs '\\x1b]0;x\\x07.svg' and './\\x1b]0;x\\x07.svg' are one file\n");
}

TEST_F(OutputClash, ExportIntoTheFolderOfItsInputs) {
  // The conditions file would be replaced by the manifest.
  expectRefused({"export", "d.json", "--out", "."},
                "yabane-study: the output './manifest.csv' is the input 'manifest.csv': it would be overwritten\n");
  expectRefused({"export", "manifest.csv", "--out", "."},
                "yabane-study: the output './manifest.csv' is the input 'manifest.csv': it would be overwritten\n");
  // A conditions file under the name of one of the images.
  write("a.bmp", "condition\na\n");
  expectRefused({"export", "a.bmp", "--out", "."},
                "yabane-study: the output './a.bmp' is the input 'a.bmp': it would be overwritten\n");
}

// A plan or a verification appended to the file it reads.
TEST_F(OutputClash, StandardOutputIntoAnInput) {
  expectRefused({"plan", "d.json"}, "yabane-study: standard output goes to the input 'd.json'\n", dir / "d.json");
  expectRefused({"plan", "manifest.csv"}, "yabane-study: standard output goes to the input 'manifest.csv'\n",
                dir / "manifest.csv");
  expectRefused({"verify", "S01.csv"}, "yabane-study: standard output goes to the input 'S01.csv'\n",
                dir / "hard.csv");
}

// What an export leaves, or refuses, in a folder that others can write to.
class ExportFolder : public StudyCli {
 protected:
  void SetUp() override {
    StudyCli::SetUp();
    write("c.csv", "condition,fin-angle\na,10\nb,20\n");
    std::filesystem::create_directory(dir / "set");
  }
};

// A link under one of the export's names could aim its write anywhere.
TEST_F(ExportFolder, ALinkUnderAnExportsNameIsRefused) {
  write("victim.txt", "keep me");
  std::filesystem::create_symlink("../victim.txt", dir / "set/b.bmp");
  const Outcome outcome = run({"export", "c.csv", "--out", "set"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err, "yabane-study: set/b.bmp: is a symbolic link: an export writes no file through a link "
                         "(remove it)\n");
  const auto victim = readFile(dir / "victim.txt");
  EXPECT_EQ(std::string(victim.begin(), victim.end()), "keep me");
  EXPECT_EQ(TempDir::entriesOf(dir / "set"), std::set<std::string>{"b.bmp"});
}

// Temporaries of a killed export are cleared by the next; other files stay.
TEST_F(ExportFolder, LeftoverTemporariesAreRemovedByTheNextExport) {
  for (const char* name : {".a.bmp.Xy12Zw", ".manifest.csv.AAAAAA", ".notes.txt.AAAAAA", "keep.txt"}) {
    write(std::string("set/") + name, "left");
    const struct timespec times[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir / ("set/" + std::string(name))).c_str(), times, 0), 0);
  }
  ASSERT_EQ(run({"export", "c.csv", "--out", "set"}).status, 0);
  EXPECT_EQ(TempDir::entriesOf(dir / "set"),
            (std::set<std::string>{"a.bmp", "b.bmp", "manifest.csv", ".notes.txt.AAAAAA", "keep.txt"}));
}

// Two exports into one folder would mix their files: the second is refused
// while the first holds the folder.
TEST_F(ExportFolder, ASecondExportAtOnceIsRefused) {
  const std::optional<FileLock> first = FileLock::tryLock(dir / "set");
  ASSERT_TRUE(first);
  const Outcome outcome = run({"export", "c.csv", "--out", "set"});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "yabane-study: set: another export is writing into this folder: Device or resource busy\n");
  EXPECT_TRUE(TempDir::entriesOf(dir / "set").empty());
}

// A FIFO would block the reader for ever; standard input may be anything.
TEST_F(ExportFolder, AFifoIsReadOnlyAsStandardInput) {
  ASSERT_EQ(::mkfifo((dir / "fifo.csv").c_str(), 0600), 0);
  const Outcome refused = run({"plan", "fifo.csv", "--seed", "1"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "yabane-study: fifo.csv: not a regular file: a FIFO or a device is read only as standard input, '-'\n");
  const Outcome piped = testing_io::runProgram({YABANE_STUDY, "plan", "-", "--seed", "1"}, dir.path(), [&] {
    ::dup2(::open((dir / "c.csv").c_str(), O_RDONLY), 0);
  });
  EXPECT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.out, run({"plan", "c.csv", "--seed", "1"}).out);
}

// A summary that cannot be written names its file and the reason.
TEST_F(OutputClash, ASummaryThatCannotBeWrittenNamesItsFile) {
  const Outcome outcome = testing_io::runProgram(
      {YABANE_STUDY, "summary", "S01.csv", "--out", "s.csv", "--bootstrap", "0"}, dir.path(), [] {
        ::dup2(::open("/dev/null", O_WRONLY), 1);
        const rlimit limit{600, 600};  // room for the messages, not for the table
        ::setrlimit(RLIMIT_FSIZE, &limit);
      });
  EXPECT_EQ(outcome.status, 1);
  EXPECT_THAT(outcome.err, testing::EndsWith("\nyabane-study: s.csv: cannot be written: File too large\n"));
  EXPECT_FALSE(std::filesystem::exists(dir / "s.csv"));
}

// simulate: the files a session writes, the same for the same seed; its
// answers from a file; bad input refused before anything is made.
TEST_F(StudyCli, SimulateWritesASessionsFilesAndRefusesBadInputLeavingNothing) {
  write("c.csv", "condition,fin-angle\nin,30\nout,-30\n");
  write("s.json", R"({"conditions": "c.csv", "seed": 3, "procedure": "staircase",
                      "staircases": [{"start_px": 8, "trials": 5}], "min_view_ms": 0})");
  write("a.json", R"({"conditions": "c.csv", "seed": 3, "reps": 2})");
  const std::string data = "/S01_19700101T000000Z.csv";
  // plan prints a forced-choice design's schedule, its levels left to the answers.
  const Outcome schedule = run({"plan", "s.json"});
  EXPECT_EQ(schedule.status, 0) << schedule.err;
  EXPECT_EQ(schedule.out, formatChoicePlan(makeChoicePlan(loadDesign(dir / "s.json"), 3)));
  EXPECT_NE(schedule.err.find("'in': 1 staircase, at most 5 trials\n"), std::string::npos) << schedule.err;
  for (const char* folder : {"x", "y"}) {
    const Outcome done = run({"simulate", "s.json", "--observer", "S01", "--out", folder, "--seed", "9",
                              "--pse-px", "2", "--sigma-px", "3", "--lapse", "0.01"});
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.err, std::string(folder) + data + ": 10 trials\n");
  }
  for (const char* file : {"", "_plan", "_steps"}) {
    const std::string name = std::string("/S01_19700101T000000Z") + file + ".csv";
    EXPECT_EQ(readFile(dir / ("x" + name)), readFile(dir / ("y" + name))) << name;
  }
  const Outcome verified = run({"verify", "x" + data});
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;

  // An adjustment design is set by the model too, and verifies.
  const Outcome adjusted = run({"simulate", "a.json", "--observer", "S01", "--out", "z", "--seed", "9", "--pse-px",
                                "12", "--sigma-px", "3"});
  EXPECT_EQ(adjusted.status, 0) << adjusted.err;
  EXPECT_EQ(run({"verify", "z" + data}).status, 0);

  // Too few answers stop the session; answers left over are noted.
  write("few.txt", "1\n0\n1\n");
  const Outcome few = run({"simulate", "s.json", "--observer", "S02", "--out", "w", "--seed", "1", "--answers", "few.txt"});
  EXPECT_EQ(few.status, 0) << few.err;
  EXPECT_NE(few.err.find("3 trials\nthe answers ran out before the last trial"), std::string::npos) << few.err;
  write("many.txt", "1\n1\n1\n1\n1\n1\n1\n1\n1\n1\n0\n0\n");  // 10 trials, 12 answers
  const Outcome many = run({"simulate", "s.json", "--observer", "S03", "--out", "w", "--seed", "1", "--answers", "many.txt"});
  EXPECT_EQ(many.status, 0) << many.err;
  EXPECT_NE(many.err.find("2 answers left over, not used"), std::string::npos) << many.err;

  write("bad.txt", "1\n0\nyes\n");
  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<std::string> base = {"simulate", "s.json", "--observer", "S09", "--out", "new", "--seed", "1"};
  const auto with = [&](std::vector<std::string> more) {
    std::vector<std::string> args = base;
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const Case cases[] = {
      {with({}), "give the model observer's --pse-px and --sigma-px, or --answers FILE"},
      {with({"--pse-px", "1"}), "give the model observer's --pse-px and --sigma-px"},
      {with({"--pse-px", "1", "--sigma-px", "0"}), "--sigma-px: must be a number above 0"},
      {with({"--pse-px", "1", "--sigma-px", "2", "--lapse", "0.5"}), "--lapse: must be from 0 to below 0.5"},
      {with({"--pse-px", "1", "--sigma-px", "2", "--answers", "few.txt"}), "give either --answers or"},
      {with({"--answers", "bad.txt"}), "bad.txt:3: 'yes' is not an answer"},
      {with({"--answers", "none.txt"}), "none.txt: cannot be read"},
      {{"simulate", "a.json", "--observer", "S09", "--out", "new", "--seed", "1", "--answers", "few.txt"},
       "--answers: an adjustment design's trials are set, not answered"},
      {{"simulate", "s.json", "--observer", "a/b", "--out", "new", "--seed", "1", "--pse-px", "1", "--sigma-px", "2"},
       "--observer: 'a/b' cannot be a file name"},
      {{"simulate", "s.json", "--observer", "S09", "--out", "new", "--seed", "-3", "--pse-px", "1", "--sigma-px", "2"},
       "--seed: '-3' is not a whole number"},
  };
  for (const Case& c : cases) {
    const Outcome outcome = run(c.args);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_NE(outcome.err.find(c.err), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "new")) << c.err;
  }
}

}  // namespace
}  // namespace yabane::study
