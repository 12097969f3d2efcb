#pragma once
// Demo scenes of the renderer: `renderer` shows each kind of thing it draws in a small
// archery-range setting; `renderer-stress` fills the screen for speed measurements.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildRendererScene(platform::World& world, platform::Scene& scene);
// 200 primitives, 10 particle effects and a full interface canvas.
void BuildRendererStressScene(platform::World& world, platform::Scene& scene);

}  // namespace content
