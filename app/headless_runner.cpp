#include <cstdint>
#include <iostream>
#include <memory>

#include "app/app_options.h"
#include "app/autoplay_session.h"
#include "app/save_session.h"
#include "app/stop_signals.h"
#include "content/scene_catalog.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace app {

int RunHeadless(const AppOptions& options) {
  constexpr int kDefaultHeadlessFrames = 600;
  const SaveSession save(options.dataDir);
  platform::WorldOptions worldOptions;
  worldOptions.seed = options.seed;
  worldOptions.dataDir = save.worldDataDirectory();
  platform::World world(worldOptions);
  save.Attach(world);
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
  std::unique_ptr<AutoplaySession> autoplay;
  if (options.autoplay)
    autoplay = std::make_unique<AutoplaySession>(world, options.autoplayLevels, std::cout);
  // --frames 0 and the bot run until the game quits (or the bot is done); without
  // --frames a headless run is a short one.
  const bool untilQuit = options.frames == 0 || (options.frames < 0 && autoplay);
  const int64_t frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
  for (int64_t i = 0;
       (untilQuit || i < frames) && !world.quitRequested() && !StopSignals::Received(); ++i) {
    if (autoplay && !autoplay->Step()) break;
    world.RunFrames(1);
  }
  if (const int signal = StopSignals::Received()) {
    std::cerr << "archery: ran " << world.clock().frameCount << " frames headless\n";
    SaveSession::SaveAfterSignal(world, signal);
    world.Shutdown();
    return 128 + signal;
  }
  if (autoplay) {
    const int code = autoplay->Finish();
    autoplay.reset();
    world.prefs().Save();
    world.Shutdown();
    return code;
  }
  world.Shutdown();
  std::cout << "archery: ran " << world.clock().frameCount << " frames headless in scene '"
            << (world.activeScene() ? world.activeScene()->name() : std::string("?")) << "'\n";
  return 0;
}

}  // namespace app
