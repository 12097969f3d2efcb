#pragma once
// The aim mark of the first levels: a glowing crosshair over what the player should shoot,
// removed when its wave is cleared.

#include "game/core/wave.h"
#include "platform/scene/world.h"

namespace content {

platform::GameObject* PlaceTutorialAim(platform::World& world, Wave& wave,
                                       const platform::Vector3& position);

}  // namespace content
