#pragma once
// Demo scene `enemies`: the archer with a gunman and an enemy archer in each of the three
// outfits standing around it, so their look can be judged.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildEnemiesScene(platform::World& world, platform::Scene& scene);

}  // namespace content
