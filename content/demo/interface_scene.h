#pragma once
// Demo scenes `interface-win`, `interface-lose`, `interface-settings`, `interface-hurt` and
// `interface-advert` (with `--ads test`): the game started as usual and, a second into its
// level, brought into one state of the interface (the advert scene builds the first level
// directly, with an ads facade that is due at once).

namespace platform {
class World;
}  // namespace platform

namespace content {

void RegisterInterfaceScenes(platform::World& world);

}  // namespace content
