#include <cstdlib>
#include <iostream>

#include "app/app_options.h"
#include "content/scene_catalog.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace app {

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    return std::filesystem::path(xdg) / "archery";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share" / "archery";
  }
  return std::filesystem::path("archery-data");
}

int RunHeadless(const AppOptions& options) {
  constexpr int kDefaultHeadlessFrames = 600;
  platform::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.dataDir = options.dataDir;
  platform::World world(worldOptions);
  content::RegisterAllScenes(world);
  InstallServices(world, options);
  // Scripted and bot touches reach the interface as a player's would.
  world.GetSystem<platform::EventSystem>();

  const bool loaded =
      options.scene.empty() ? world.LoadSceneImmediate(0) : world.LoadSceneImmediate(options.scene);
  if (!loaded) {
    std::cerr << "archery: the scene '" << (options.scene.empty() ? "boot" : options.scene)
              << "' could not be loaded\n";
    return 1;
  }
  const int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
  world.RunFrames(frames);
  world.Shutdown();
  std::cout << "archery: ran " << world.clock().frameCount << " frames headless in scene '"
            << (world.activeScene() ? world.activeScene()->name() : std::string("?")) << "'\n";
  return 0;
}

}  // namespace app
