// Costs of hot reload (--watch): a look at the running level's files when nothing changed
// (paid every second frame of a watched run), and a whole reload of a level after an edit
// (read, playability check, layout rebuilt and the next frame's navigation mesh), the stall
// a developer sees when saving.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/content_directory.h"
#include "content/game_scenes.h"
#include "content/level_watch.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace {

namespace fs = std::filesystem;

// A copy of the game's levels and variants to edit, removed at the end.
class EditableContent {
 public:
  EditableContent() {
    dir_ = fs::temp_directory_path() / ("archery-bench-watch-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(content::ContentDirectory() / "levels", dir_ / "levels", fs::copy_options::recursive);
    fs::copy_file(content::ContentDirectory() / "variants.json", dir_ / "variants.json");
  }
  // Dates the files an hour back: files not written in the last seconds are judged by
  // their size and time alone (a freshly written one is hashed too).
  void Age() const {
    const auto then = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const auto& entry : fs::recursive_directory_iterator(dir_))
      if (entry.is_regular_file()) fs::last_write_time(entry.path(), then);
  }
  ~EditableContent() {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

std::string LevelPath(int64_t number) {
  const std::string n = std::to_string(number);
  return "levels/level_" + std::string(n.size() < 2 ? "0" : "") + n + ".json";
}

// Arguments: the level, and whether its files were written just now (1) or long ago (0).
void BM_LevelWatchLookWithNothingChanged(benchmark::State& state) {
  platform::LogCapture log;
  EditableContent content;
  if (state.range(1) == 0) content.Age();
  platform::World world;
  content::RegisterGameScenes(world, content.dir());
  world.LoadSceneImmediate(LevelPath(state.range(0)));
  content::LevelWatch watch(world, content.dir(), 1);
  watch.Poll();
  for (auto _ : state) {
    auto report = watch.Poll();
    benchmark::DoNotOptimize(report);
  }
}
BENCHMARK(BM_LevelWatchLookWithNothingChanged)
    ->Args({1, 0})
    ->Args({15, 0})
    ->Args({15, 1})
    ->Unit(benchmark::kMicrosecond);

void BM_LevelWatchReloadAfterAnEdit(benchmark::State& state) {
  platform::LogCapture log;
  EditableContent content;
  platform::World world;
  content::RegisterGameScenes(world, content.dir());
  const std::string path = LevelPath(state.range(0));
  world.LoadSceneImmediate(path);
  world.RunFrames(10);
  content::LevelWatch watch(world, content.dir(), 1);
  watch.Poll();
  std::ifstream in(content.dir() / path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool rebuilt = true;
  int64_t edits = 0;
  for (auto _ : state) {
    // A save that changes the file (a trailing space more or less), then the looks that
    // see it settle and the reload, then the frame that bakes the new mesh.
    std::ofstream(content.dir() / path, std::ios::binary | std::ios::trunc)
        << text << std::string(static_cast<size_t>(++edits % 2), ' ');
    watch.Poll();
    rebuilt = rebuilt && watch.Poll().outcome == content::LevelWatchReport::Outcome::Rebuilt;
    world.Frame(1.0f / 60.0f);
  }
  if (!rebuilt) state.SkipWithError("an edit was not rebuilt");
}
BENCHMARK(BM_LevelWatchReloadAfterAnEdit)->Arg(1)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace
