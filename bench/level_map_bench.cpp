// Cost of drawing one level's map in software (level 8: 612 ground boxes, three waves),
// the check that feeds it done once beforehand, and of encoding the picture as PNG.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "content/content_directory.h"
#include "content/level_check.h"
#include "content/level_file.h"
#include "content/maps/level_map.h"

namespace {

// Times drawing the map and encoding it separately, with the level file read and checked in the
// MapFixture constructor, outside both timed loops. A failed load leaves level empty and the
// reason in error, so both benchmarks test level before using it and skip with that text.
struct MapFixture {
  std::optional<content::LevelFile> level;
  content::PlayCheck check;
  std::string error;
  MapFixture() {
    level = content::LevelFile::Load(content::ContentDirectory() / "levels/level_08.json",
                                     "level_08.json", error);
    if (level) check = content::CheckPlay(*level);
  }
};

void BM_LevelMapDraw(benchmark::State& state) {
  const MapFixture fixture;
  if (!fixture.level) {
    state.SkipWithError(fixture.error.c_str());
    return;
  }
  for (auto _ : state) {
    // Built anew each iteration, since the constructor is the work being timed.
    const content::LevelMap map(*fixture.level, fixture.check, "level_08.json");
    benchmark::DoNotOptimize(map.canvas().pixels().data());
  }
}
BENCHMARK(BM_LevelMapDraw)->Unit(benchmark::kMillisecond);

void BM_LevelMapWritePng(benchmark::State& state) {
  const MapFixture fixture;
  if (!fixture.level) {
    state.SkipWithError(fixture.error.c_str());
    return;
  }
  const content::LevelMap map(*fixture.level, fixture.check, "level_08.json");
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "archery-bench-map.png";
  std::string error;
  for (auto _ : state) {
    if (!map.canvas().WritePng(file, error)) {
      state.SkipWithError(error.c_str());
      // Leaves only the loop, so the clean-up below still runs; remove just returns false if no
      // file was created.
      break;
    }
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_LevelMapWritePng)->Unit(benchmark::kMillisecond);

}  // namespace
