// Whole frames of the demo scenes drawn with the desktop renderer into its offscreen
// buffer at 540x960: the game's frame, gathering the frame data, the 3D view and the
// interface, waiting for the GL to finish. Runs where SDL can make a GL context: under
// `xvfb-run -a` (Mesa's software renderer), on a desktop, or through SDL's offscreen
// driver; without any it is skipped.

#include <benchmark/benchmark.h>

#include "content/scene_catalog.h"
#include "platform/desktop/desktop_window.h"
#include "platform/desktop/frame_renderer.h"
#include "platform/desktop/gl.h"
#include "platform/frame/scene_collector.h"
#include "platform/scene/world.h"

namespace {

namespace desktop = platform::desktop;

void DrawFrames(benchmark::State& state, const char* scene) {
  desktop::DesktopWindow window;
  desktop::WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.allowWithoutDisplay = true;
  if (!window.Open(options)) {
    state.SkipWithError("no display (run under xvfb-run -a)");
    return;
  }
  {
    desktop::FrameRenderer renderer;
    if (!renderer.Initialize()) {
      state.SkipWithError("the renderer did not start");
      return;
    }
    platform::WorldOptions worldOptions;
    worldOptions.screenWidth = options.width;
    worldOptions.screenHeight = options.height;
    platform::World world(worldOptions);
    content::RegisterAllScenes(world);
    world.LoadSceneImmediate(scene);
    world.RunFrames(30);
    platform::SceneCollector collector;
    platform::RenderFrame frame;
    platform::UiDrawList ui;
    for (auto _ : state) {
      world.Frame(1.0f / 60.0f);
      collector.Collect(world, options.width, options.height, frame, ui);
      renderer.Render(frame, ui, options.width, options.height, {});
      glFinish();
    }
    state.counters["draw_calls"] = renderer.stats().drawCalls;
    state.counters["triangles"] = renderer.stats().triangles;
    state.counters["meshes"] = renderer.stats().meshInstances;
    state.counters["particles"] = renderer.stats().particles;
  }
  window.Close();
}

void BM_DrawRendererDemo(benchmark::State& state) {
  DrawFrames(state, "renderer");
}
void BM_DrawStressScene(benchmark::State& state) {
  DrawFrames(state, "renderer-stress");
}

BENCHMARK(BM_DrawRendererDemo)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawStressScene)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
