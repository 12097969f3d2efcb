#pragma once
// Demo scenes `interface-win`, `interface-lose`, `interface-settings`, `interface-hurt` and
// `interface-advert` (with `--ads test`): the first level with its interface, brought into
// one state of the interface.

namespace platform {
class World;
}  // namespace platform

namespace content {

void RegisterInterfaceScenes(platform::World& world);

}  // namespace content
