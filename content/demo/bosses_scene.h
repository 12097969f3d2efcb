#pragma once
// Demo scene `bosses`: the archer facing the three bosses (the armoured giant, the car and
// the helicopter) in mid-fight: the giant has lost its shield, the car is wrecked and
// turning its cannon, the helicopter is climbing with its rotors turning.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildBossesScene(platform::World& world, platform::Scene& scene);

}  // namespace content
