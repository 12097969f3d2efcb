// Cost of reading a busy scene into the renderer's frame data (the CPU side of drawing):
// the stress scene has 200 primitives, 10 particle effects and a full interface canvas.
// GPU frame times come from `archery --screenshot ... --scene renderer-stress`, which
// prints them.

#include <benchmark/benchmark.h>

#include "content/scene_catalog.h"
#include "platform/frame/scene_collector.h"
#include "platform/scene/world.h"

namespace {

void CollectScene(benchmark::State& state, const char* scene) {
  platform::WorldOptions options;
  options.screenWidth = 540;
  options.screenHeight = 960;
  platform::World world(options);
  content::RegisterAllScenes(world);
  if (!world.LoadSceneImmediate(scene)) {
    state.SkipWithError("scene not found");
    return;
  }
  world.RunFrames(30);  // let the effects fill up
  platform::SceneCollector collector;
  platform::RenderFrame frame;
  platform::UiDrawList ui;
  for (auto _ : state) {
    collector.Collect(world, 540, 960, frame, ui);
    benchmark::DoNotOptimize(frame.meshes.data());
  }
  state.counters["meshes"] = static_cast<double>(frame.meshes.size());
  state.counters["particles"] = static_cast<double>(frame.particles.size());
  state.counters["ui"] = static_cast<double>(ui.items.size());
}

void BM_CollectRendererDemo(benchmark::State& state) {
  CollectScene(state, "renderer");
}
void BM_CollectStressScene(benchmark::State& state) {
  CollectScene(state, "renderer-stress");
}

BENCHMARK(BM_CollectRendererDemo);
BENCHMARK(BM_CollectStressScene);

}  // namespace
