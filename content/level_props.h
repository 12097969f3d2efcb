#pragma once
// Places a wave's props (arrow boxes, crates, barrels, dynamite) below the wave, so that
// touching one starts the wave's fight.

#include "content/level_file.h"

namespace platform {
class GameObject;
class World;
}  // namespace platform

namespace content {

// The prop made from its template, standing at its place as a child of `wave`.
platform::GameObject* PlaceProp(platform::World& world, platform::GameObject& wave,
                                const PropDef& prop);

}  // namespace content
