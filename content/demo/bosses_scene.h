#pragma once
// Demo scene `bosses`: the archer facing the three bosses (the armoured giant, the car and
// the helicopter), with the car and the helicopter already fighting, so their look can be
// judged.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildBossesScene(platform::World& world, platform::Scene& scene);

}  // namespace content
