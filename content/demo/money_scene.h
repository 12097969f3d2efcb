#pragma once
// Demo scene `money`: the HUD coin counter, a counter that coin bursts fly to, and the
// multiplier gauge, with money added now and then.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildMoneyScene(platform::World& world, platform::Scene& scene);

}  // namespace content
