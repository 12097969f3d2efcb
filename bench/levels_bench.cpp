// Costs of whole levels: proving one playable (the navigation mesh built from its ground
// and links, then every route, enemy and patrol point looked up), and one frame of
// Courtyard while the archer walks to the second wave past its waiting enemies.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "content/content_directory.h"
#include "content/game_scenes.h"
#include "content/level_check.h"
#include "content/level_file.h"
#include "game/core/aggressor_wave.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/player/player.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace {

// Loads Courtyard, clears its first wave and waits until the archer is on its way.
void StartTheWalk(platform::World& world) {
  world.LoadSceneImmediate("levels/level_01.json");
  world.RunFrames(30);
  auto* first = dynamic_cast<AggressorWave*>(WaveController::Instance()->Waves()[0].get());
  while (first && first->GetAgressorsCount() > 0) {
    auto* enemy = dynamic_cast<Enemy*>(first->Agresses().front().get());
    auto* body = enemy->GetComponent<EnemyBody>();
    static_cast<EnemyPart*>(body->Body().Colliders.front().get())->GetDamage(1, true);
  }
  // The pause and the wait before the first step; from here on every frame walks.
  world.RunFrames(130);
}

void BM_LevelPlayabilityCheck(benchmark::State& state) {
  std::string error;
  auto level = content::LevelFile::Load(content::ContentDirectory() / "levels/level_01.json",
                                        "level_01.json", error);
  if (!level) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto problems = content::CheckPlayable(*level, "level_01.json");
    benchmark::DoNotOptimize(problems);
  }
}
BENCHMARK(BM_LevelPlayabilityCheck)->Unit(benchmark::kMicrosecond);

// `check-levels` on a list of N entries looping over the shipped level files: linear in
// N (the time per thousand entries is the figure to watch).
void BM_CheckLevelsOnALongList(benchmark::State& state) {
  const std::filesystem::path shipped = content::ContentDirectory();
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("archery-bench-list-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "levels");
  for (const auto& entry : std::filesystem::directory_iterator(shipped / "levels"))
    if (entry.path().extension() == ".json" && entry.path().filename() != "levels.json")
      std::filesystem::copy_file(entry.path(), dir / "levels" / entry.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing);
  std::string list = R"({"levels": [)";
  for (int64_t i = 0; i < state.range(0); ++i) {
    char entry[64];
    std::snprintf(entry, sizeof entry, R"(%s{"scene": "levels/level_%02d.json"})", i ? "," : "",
                  static_cast<int>(i % 15 + 1));
    list += entry;
  }
  std::ofstream(dir / "levels" / "levels.json") << list << "]}";
  for (auto _ : state) {
    auto problems = content::CheckLevels(dir);
    benchmark::DoNotOptimize(problems);
  }
  state.counters["entries"] = static_cast<double>(state.range(0));
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_CheckLevelsOnALongList)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_FrameWhileTheArcherWalks(benchmark::State& state) {
  platform::LogCapture quiet;
  platform::World world;
  content::RegisterGameScenes(world);
  StartTheWalk(world);
  int frames = 0;
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    // Long runs start the walk again from the first point.
    if (++frames == 240) {
      state.PauseTiming();
      StartTheWalk(world);
      frames = 0;
      quiet.Clear();
      state.ResumeTiming();
    }
  }
  state.counters["moving"] = Player::Instance()->IsMoving() ? 1 : 0;
}
BENCHMARK(BM_FrameWhileTheArcherWalks)->Unit(benchmark::kMicrosecond);

}  // namespace
