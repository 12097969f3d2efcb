#include "content/game_physics.h"

#include "content/prefabs/enemy_prefabs.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/world.h"

namespace content {

void SetUpGamePhysics(platform::World& world) {
  auto& physics = world.GetSystem<platform::PhysicsWorld>();
  // An enemy's worn gear sits inside its bones' bodies and must never push them; gear that
  // drops still lands on the ground.
  physics.IgnoreLayerCollision(kEnemyBoneLayer, kEnemyGearLayer, true);
}

}  // namespace content
