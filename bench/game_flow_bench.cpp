// Costs of the game flow: reading and checking a level file, building a level scene
// (ground, solid bodies, navigation mesh, archer), one whole level change through the
// level system, and a frame's haptic gathering.

#include <benchmark/benchmark.h>

#include "content/content_directory.h"
#include "content/game_scenes.h"
#include "content/level_file.h"
#include "game/core/load_system.h"
#include "game/services/my_vibration.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace {

void BM_LevelFileReadAndCheck(benchmark::State& state) {
  const auto file = content::ContentDirectory() / "levels/level_01.json";
  std::string error;
  for (auto _ : state) {
    auto level = content::LevelFile::Load(file, "level_01.json", error);
    if (!level) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(level);
  }
}
BENCHMARK(BM_LevelFileReadAndCheck);

void BM_LevelSceneBuild(benchmark::State& state) {
  platform::World world;
  content::RegisterGameScenes(world);
  for (auto _ : state) {
    if (!world.LoadSceneImmediate("levels/level_01.json")) state.SkipWithError("no level");
  }
  state.counters["objects"] = world.objectCount();
}
BENCHMARK(BM_LevelSceneBuild)->Unit(benchmark::kMicrosecond);

void BM_NextLevelThroughTheLevelSystem(benchmark::State& state) {
  platform::LogCapture quiet;  // keeps the analytics lines off the report
  platform::World world;
  content::RegisterGameScenes(world);
  world.LoadSceneImmediate(0);
  world.RunFrames(3);
  LoadSystem* loadSystem = LoadSystem::Instance();
  for (auto _ : state) {
    loadSystem->CalculateNextLevel();
    world.RunFrames(2);  // the load completes, the new level starts
    quiet.Clear();
  }
  state.counters["level"] = loadSystem->Level();
}
BENCHMARK(BM_NextLevelThroughTheLevelSystem)->Unit(benchmark::kMicrosecond);

class Buzzer : public platform::Component {
 protected:
  void Update() override {
    for (int i = 0; i < 100; ++i)
      Vantorel::MyVibration::Haptic(static_cast<Vantorel::MyHapticTypes>(i % 3));
  }
};

void BM_HapticGatheringOf100RequestsPerFrame(benchmark::State& state) {
  platform::World world;
  world.CreateGameObject("Buzzer")->AddComponent<Buzzer>();
  world.Frame(1.0f / 60.0f);
  for (auto _ : state)
    world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_HapticGatheringOf100RequestsPerFrame);

}  // namespace
