#pragma once
// Demo scene `effects`: the level's pools with the seven effects and both enemy
// projectiles going off in turn in front of the camera.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildEffectsScene(platform::World& world, platform::Scene& scene);

}  // namespace content
