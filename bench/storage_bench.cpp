// Costs of reading and writing what the game keeps on disk: a preference store save by
// its number of keys (linear: the time per key stays flat), the strict JSON reader, and
// a level build by its number of identical, overlapping ground pieces (linear too: each
// piece's area is rasterised into the navmesh once).

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "content/content_directory.h"
#include "content/game_scenes.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/storage/json_text.h"
#include "platform/storage/preference_store.h"

namespace {

// Picks a directory unique to this process and benchmark: the process id keeps parallel runs
// apart, `what` keeps two benchmarks of one run apart. /dev/shm is memory-backed on Linux, which
// takes the disk's speed out of the figures. Callers remove the directory themselves when they
// finish.
std::filesystem::path BenchDir(const char* what) {
  std::error_code ec;
  const std::filesystem::path base =
      std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp";
  auto dir = base / ("archery-bench-" + std::string(what) + "-" + std::to_string(::getpid()));
  // Clears whatever an earlier process with the same id left behind. A failure here is ignored
  // through `ec`, while create_directories below has no error code and throws.
  std::filesystem::remove_all(dir, ec);
  std::filesystem::create_directories(dir);
  return dir;
}

// The keys are set once, ahead of the loop, so only Save is timed.
void BM_PreferenceStoreSave(benchmark::State& state) {
  const auto dir = BenchDir("prefs");
  platform::PreferenceStore store(dir);
  const int keys = static_cast<int>(state.range(0));
  for (int i = 0; i < keys; ++i)
    store.SetInt("Key_" + std::to_string(i), i);
  for (auto _ : state) {
    if (!store.Save()) state.SkipWithError("save failed");
  }
  // The rate is keys times iterations over time, and kInvert turns it into seconds per key: 10
  // saves of 10,000 keys in 0.05 s give 2,000,000 keys per second, shown as 500 ns.
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(keys), benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceStoreSave)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond);

void BM_PreferenceStoreLoad(benchmark::State& state) {
  const auto dir = BenchDir("prefs-load");
  {
    // The writing store sits in its own scope, so it is gone before the store under test opens the
    // same directory.
    platform::PreferenceStore store(dir);
    for (int i = 0; i < state.range(0); ++i)
      store.SetInt("Key_" + std::to_string(i), i);
    store.Save();
  }
  platform::LogCapture quiet;
  platform::PreferenceStore store(dir);
  // One store serves all iterations, which leaves its construction and destruction out of the
  // timing.
  for (auto _ : state) {
    if (!store.Load()) state.SkipWithError("load failed");
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PreferenceStoreLoad)->Arg(10000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_StrictJsonParseOfALevel(benchmark::State& state) {
  std::ifstream in(content::ContentDirectory() / "levels/level_03.json");
  // The extra parentheses round the first iterator are needed: without them the line would declare
  // a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (auto _ : state) {
    // The result dies at the end of each iteration, so freeing the parsed tree is part of the
    // time.
    auto parsed = platform::JsonText::Parse(text, platform::JsonText::Duplicates::Reject);
    benchmark::DoNotOptimize(parsed);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_StrictJsonParseOfALevel);

void BM_LevelBuildWithOverlappingGround(benchmark::State& state) {
  const auto dir = BenchDir("ground");
  std::filesystem::create_directories(dir / "levels");
  {
    std::ofstream out(dir / "levels/big.json");
    out << R"({"name": "Pile", "archer": {"position": [0, 0, 0]}, "singletons": ["GameLoop"],)"
        << R"("ground": [)";
    // A comma goes before each piece but the first, as strict JSON allows no trailing one.
    for (int i = 0; i < state.range(0); ++i)
      out << (i ? "," : "") << R"({"kind": "box", "position": [0, -0.5, 10], "size": [12, 1, 30]})";
    out << "]}";
  }
  platform::LogCapture quiet;
  platform::World world;
  content::RegisterGameScenes(world, dir);
  for (auto _ : state) {
    if (!world.LoadSceneImmediate("levels/big.json")) state.SkipWithError("no level");
  }
  state.counters["per_piece"] = benchmark::Counter(
      static_cast<double>(state.range(0)),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  std::filesystem::remove_all(dir);
}
// A fixed two iterations replace the library's own search for a count, which would repeat the slow
// 1000-piece build many more times.
BENCHMARK(BM_LevelBuildWithOverlappingGround)
    ->Arg(10)
    ->Arg(100)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

}  // namespace
