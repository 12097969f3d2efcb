/*
 * Registers five named scenes that share one builder and differ in the mode passed to
 * InterfaceShowcase. Four of them hold just the showcase object, which then loads the real game.
 * The advert scene instead reads the first level's file, builds that level in place and adds the
 * showcase to it.
 */
#include "content/demo/interface_scene.h"

#include "content/content_directory.h"
#include "content/demo/interface_showcase.h"
#include "content/level_file.h"
#include "content/level_scene_builder.h"
#include "platform/core/debug_log.h"

namespace content {
namespace {

void Build(platform::World& world, InterfaceShowcase::Mode mode) {
  if (mode != InterfaceShowcase::Mode::Advert) {
    // The showcase starts the game itself and waits for its first level.
    world.CreateGameObject("Showcase")->AddComponent<InterfaceShowcase>(mode);
    // Stops here because the showcase's own LoadScene call brings the level; one built now would
    // only be replaced.
    return;
  }
  std::string error;
  const auto level = LevelFile::Load(ContentDirectory() / "levels" / "level_01.json",
                                     "content/levels/level_01.json", error);
  // A level that fails to load leaves the scene without a level or a showcase, and the log line
  // carries the reason Load put in `error`.
  if (!level) {
    platform::DebugLog::LogError("interface demo: " + error);
    return;
  }
  BuildLevelScene(world, *level);
  world.CreateGameObject("Showcase")->AddComponent<InterfaceShowcase>(mode);
}

}  // namespace

void RegisterInterfaceScenes(platform::World& world) {
  using Mode = InterfaceShowcase::Mode;
  // The lambdas capture nothing and build in the world passed to them, so they keep no reference
  // to this function's argument.
  world.RegisterScene("interface-win",
                      [](platform::World& w, platform::Scene&) { Build(w, Mode::Win); });
  world.RegisterScene("interface-lose",
                      [](platform::World& w, platform::Scene&) { Build(w, Mode::Lose); });
  world.RegisterScene("interface-settings",
                      [](platform::World& w, platform::Scene&) { Build(w, Mode::Settings); });
  world.RegisterScene("interface-hurt",
                      [](platform::World& w, platform::Scene&) { Build(w, Mode::Hurt); });
  world.RegisterScene("interface-advert",
                      [](platform::World& w, platform::Scene&) { Build(w, Mode::Advert); });
}

}  // namespace content
