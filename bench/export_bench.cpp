// What exporting a stimulus set of 1,000 conditions costs, against two
// floors that write the same 1,000 files' bytes, already made: one write()
// per file, and one write(), fsync(), rename() and fsync() of the folder per
// file, which is what a file that survives a crash and a power cut needs
// (the export's saveFile does that too).
// The floors and the export each run on one thread and on more.
//
// Target: the export with its own thread count (four per core) within 1.5x
// of the durable floor at the same count of threads. The plain-write floor
// shows what durability costs: a file that is fsync()ed cannot be written as
// fast as one left in the page cache.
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
      Condition c{"c" + std::to_string(i), std::nullopt, {}, {}, {}};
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
// with `sync`, to a temporary that is fsync()ed and renamed into place, and
// then the folder is fsync()ed so that the new name is on disk too.
void writeFiles(const Folder& folder, unsigned threads, bool sync) {
  const int dir = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  forEachInParallel(conditionCount, threads, [&](std::size_t i) {
    const std::string target = folder.file(static_cast<int>(i));
    const std::string path = sync ? target + ".tmp" : target;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    writeAll(fd, files()[i]);
    if (sync) ::fsync(fd);
    ::close(fd);
    if (sync) std::rename(path.c_str(), target.c_str());
    if (sync) ::fsync(dir);
  });
  ::close(dir);
}

// Arguments: threads, then 1 to sync.
void BM_Floor(benchmark::State& state) {
  files();
  const Folder folder;
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) writeFiles(folder, threads, state.range(1) == 1);
  state.SetLabel(std::string(state.range(1) == 1 ? "write+fsync+rename+fsync folder, " : "write, ") +
                 std::to_string(threads) + " threads");
}

void BM_Export(benchmark::State& state) {
  ensureExtendedMode();
  const Folder folder;
  const auto threads = static_cast<unsigned>(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(exportStimulusSet(design(), folder.path().string(), threads));
  }
  state.SetLabel(threads == 0 ? "4 threads per core" : std::to_string(threads) + " threads");
}

BENCHMARK(BM_Floor)->Args({1, 0})->Args({2, 0})->Args({1, 1})->Args({2, 1})->Args({8, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// One thread, two, and the export's own choice (0: four per core).
BENCHMARK(BM_Export)->Arg(1)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
