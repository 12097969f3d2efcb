#pragma once
// The interface parts that make hits read on a phone: the hit marker on the crosshair,
// the red edge of a hit on the archer, the white flash of a blast and the boss's name
// and hits bar. Built into the level interface above the HUD.

#include "platform/scene/world.h"

namespace content {

void AddHitFeedback(platform::World& world, platform::GameObject& root);

}  // namespace content
