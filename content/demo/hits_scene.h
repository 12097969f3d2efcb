#pragma once
// The `hits` demo scene: the archer at the origin with the level's interface, and four
// enemies in front of it that HitsShowcase hits, blasts and lets shoot.

namespace platform {
class World;
class Scene;
}  // namespace platform

namespace content {

void BuildHitsScene(platform::World& world, platform::Scene& scene);

}  // namespace content
