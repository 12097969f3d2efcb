#include "content/scene_catalog.h"

#include "content/demo/bosses_scene.h"
#include "content/demo/effects_scene.h"
#include "content/demo/enemies_scene.h"
#include "content/demo/hits_scene.h"
#include "content/demo/interface_scene.h"
#include "content/demo/money_scene.h"
#include "content/demo/range_scene.h"
#include "content/demo/renderer_scene.h"
#include "content/game_scenes.h"
#include "platform/physics/physics_pointer_raycaster.h"
#include "platform/scene/world.h"

namespace content {

void RegisterAllScenes(platform::World& world) {
  // The boot scene (0), the start-up scene (1) and the level files.
  RegisterGameScenes(world);
  // Demo scenes, reachable by name (`--scene renderer`).
  world.RegisterScene("renderer", BuildRendererScene);
  world.RegisterScene("renderer-stress", BuildRendererStressScene);
  world.RegisterScene("effects", BuildEffectsScene);
  world.RegisterScene("enemies", BuildEnemiesScene);
  world.RegisterScene("bosses", BuildBossesScene);
  world.RegisterScene("hits", BuildHitsScene);
  world.RegisterScene("range", BuildRangeScene);
  world.RegisterScene("range-aim", BuildRangeAimScene);
  RegisterInterfaceScenes(world);
  world.RegisterScene("money", BuildMoneyScene);
  // Presses that miss the interface reach scene colliders.
  world.GetSystem<platform::PhysicsPointerRaycaster>();
}

}  // namespace content
