#include "content/scene_catalog.h"

#include "content/game_scenes.h"
#include "platform/scene/world.h"

namespace content {

void RegisterAllScenes(platform::World& world) {
  // The boot scene (0), the start-up scene (1) and the level files.
  RegisterGameScenes(world);
}

}  // namespace content
