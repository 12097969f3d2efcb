#pragma once
// The first-play overlay of a level's interface: how aiming works and the button that
// lets the player start ("TutorialButton", which the autoplay bot presses too).

#include "platform/scene/world.h"

namespace content {

inline constexpr const char* kTutorialButtonName = "TutorialButton";

// Builds the overlay (hidden) under `root` with its Tutorial component; `hud` is what it
// hides while it is up.
platform::GameObject* AddTutorialOverlay(platform::World& world, platform::GameObject* root,
                                         platform::GameObject* hud);

}  // namespace content
