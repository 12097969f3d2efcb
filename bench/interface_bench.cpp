// Costs of the level interface: building it (HUD, presenter, fader), one frame of it
// running (the hint's tweens and routine, the HUD's pointer check, the icon row layout),
// and putting up a result screen with its fade and grow tweens.

#include <benchmark/benchmark.h>

#include "content/prefabs/level_interface_prefab.h"
#include "content/prefabs/result_screen_prefabs.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace {

void BM_LevelInterfaceBuild(benchmark::State& state) {
  platform::LogCapture quiet;
  platform::World world;
  for (auto _ : state) {
    platform::GameObject* root = world.Instantiate(content::LevelInterfacePrefab());
    world.DestroyImmediate(root);
    quiet.Clear();
  }
}
BENCHMARK(BM_LevelInterfaceBuild)->Unit(benchmark::kMicrosecond);

void BM_LevelInterfaceFrame(benchmark::State& state) {
  platform::LogCapture quiet;
  platform::World world;
  world.GetSystem<platform::EventSystem>();
  world.Instantiate(content::LevelInterfacePrefab());
  world.RunFrames(30);
  for (auto _ : state)
    world.Frame(1.0f / 60.0f);
  state.counters["objects"] = world.objectCount();
}
BENCHMARK(BM_LevelInterfaceFrame)->Unit(benchmark::kMicrosecond);

void BM_ResultScreenShow(benchmark::State& state) {
  platform::LogCapture quiet;
  platform::World world;
  for (auto _ : state) {
    platform::GameObject* screen = world.Instantiate(content::WinScreenPrefab());
    world.RunFrames(1);
    world.DestroyImmediate(screen);
  }
}
BENCHMARK(BM_ResultScreenShow)->Unit(benchmark::kMicrosecond);

}  // namespace
