#include "content/scene_catalog.h"

#include "content/demo/renderer_scene.h"
#include "platform/scene/world.h"

namespace content {

void RegisterAllScenes(platform::World& world) {
  // The boot scene: empty until the game's loader moves in.
  world.RegisterScene(0, "Boot", [](platform::World&, platform::Scene&) {});
  world.RegisterScene("renderer", BuildRendererScene);
  world.RegisterScene("renderer-stress", BuildRendererStressScene);
}

}  // namespace content
