#pragma once
// The game's physics set-up for a world it runs in: which layers never collide. Made once
// per world, before any level or template needs it.

namespace platform {
class World;
}

namespace content {

void SetUpGamePhysics(platform::World& world);

}  // namespace content
