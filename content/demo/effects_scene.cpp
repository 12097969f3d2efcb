/*
 * Assembles a fixed scene for watching pooled effects: camera, sun, plain ground and a row of
 * posts, then the level pools and the object that fires them. EffectsShowcase finds the pools
 * through static instances and skips its round when either is absent, so the scene has to bring
 * them itself.
 */
#include "content/demo/effects_scene.h"

#include "content/demo/demo_kit.h"
#include "content/demo/effects_showcase.h"
#include "content/prefabs/level_pools_prefab.h"
#include "platform/scene/world.h"

namespace content {

void BuildEffectsScene(platform::World& world, platform::Scene& /*scene*/) {
  using platform::Vector3;
  demo::AddCamera(world, Vector3(0.0f, 2.4f, -5.0f), Vector3(6.0f, 0.0f, 0.0f),
                  demo::Color(0.30f, 0.56f, 0.93f));
  demo::AddSun(world, Vector3(50.0f, -30.0f, 0.0f));
  demo::AddPrimitive(world, "Ground", platform::PrimitiveShape::Plane, Vector3(0.0f),
                     Vector3(60.0f, 1.0f, 60.0f), demo::Color(0.47f, 0.73f, 0.36f));
  // The posts run from x = -3.5 to -3.5 + 1.4 * 5 = 3.5 at z = 8, matching the offsets in
  // FireRound; change both together.
  for (int i = 0; i < 6; ++i) {
    // A post under each effect, so the row reads as a row.
    demo::AddPrimitive(world, "Post", platform::PrimitiveShape::Cylinder,
                       Vector3(-3.5f + 1.4f * static_cast<float>(i), 0.3f, 8.0f),
                       Vector3(0.15f, 0.6f, 0.15f), demo::Color(0.62f, 0.42f, 0.26f));
  }
  world.Instantiate(LevelPoolsPrefab());
  world.CreateGameObject("Showcase")->AddComponent<EffectsShowcase>();
}

}  // namespace content
