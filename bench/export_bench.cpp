// What exporting a stimulus set of 1,000 conditions costs, against two
// floors that write the same 1,000 files' bytes, already made: one write()
// per file, and one write(), fsync() and rename() per file, which is what a
// file that survives a crash needs (the export's saveFile does that too).
// The floors and the export each run on one thread and on every core.
//
// Target: the export on every core within 1.5x of the floor it is measured
// against (see the report for which one that is and why).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "extended.h"
#include "parallel.h"
#include "stimulus_set.h"

namespace {

using namespace yabane;
using namespace yabane::study;

constexpr int conditionCount = 1000;

// 1,000 conditions of every kind, each with its own shaft and fins.
const Design& design() {
  static const Design d = [] {
    Design made;
    for (int i = 0; i < conditionCount; ++i) {
      Condition c{"c" + std::to_string(i), std::nullopt, {}};
      c.parameters[Parameter::Kind] = i % 4;
      c.parameters[Parameter::ShaftLength] = 100 + i % 150;
      c.parameters[Parameter::FinAngle] = 10 + i % 70;
      c.parameters[Parameter::FinThickness] = 1 + i % 3;
      made.conditions.push_back(c);
    }
    return made;
  }();
  return d;
}

// The files' bytes, made once: what the floors write.
const std::vector<std::vector<std::uint8_t>>& files() {
  static const auto all = [] {
    ensureExtendedMode();
    std::vector<std::vector<std::uint8_t>> bytes;
    for (const Condition& c : design().conditions) bytes.push_back(testImageFile(c.parameters));
    return bytes;
  }();
  return all;
}

// A folder on the same file system as the build, emptied after the run.
class Folder {
 public:
  Folder() {
    std::string pattern = std::filesystem::current_path() / "yabane-bench-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~Folder() { std::filesystem::remove_all(path_); }
  std::string file(int i) const { return path_ / ("c" + std::to_string(i) + ".bmp"); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

void writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("short write");
}

// Writes every file's bytes with one write() each, from `threads` threads;
// with `sync`, to a temporary that is fsync()ed and renamed into place.
void writeFiles(const Folder& folder, unsigned threads, bool sync) {
  forEachInParallel(conditionCount, threads, [&](std::size_t i) {
    const std::string target = folder.file(static_cast<int>(i));
    const std::string path = sync ? target + ".tmp" : target;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    writeAll(fd, files()[i]);
    if (sync) ::fsync(fd);
    ::close(fd);
    if (sync) std::rename(path.c_str(), target.c_str());
  });
}

// Arguments: threads (1, or 0 for every core), then 1 to sync.
void BM_Floor(benchmark::State& state) {
  files();
  const Folder folder;
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) writeFiles(folder, threads, state.range(1) == 1);
  state.SetLabel(std::string(state.range(1) == 1 ? "write+fsync+rename, " : "write, ") +
                 std::to_string(threads == 0 ? everyCore() : threads) + " threads");
}

void BM_Export(benchmark::State& state) {
  ensureExtendedMode();
  const Folder folder;
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(exportStimulusSet(design(), folder.path().string(), threads));
  }
  state.SetLabel(std::to_string(threads == 0 ? everyCore() : threads) + " threads");
}

BENCHMARK(BM_Floor)->Args({1, 0})->Args({0, 0})->Args({1, 1})->Args({0, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// 1: one thread; 0: every core.
BENCHMARK(BM_Export)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
