#pragma once
// Registers every scene the game knows: the boot scene at build index 0, the game's
// scenes after it, and the demo scenes by name.

namespace platform {
class World;
}

namespace content {

void RegisterAllScenes(platform::World& world);

}  // namespace content
