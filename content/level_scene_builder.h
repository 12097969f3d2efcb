#pragma once
// Builds a level scene from a checked level file: the ground (drawn, solid, and walkable
// or blocking for the navigation mesh built when the scene has loaded), the level's
// managers and the archer at its start.

#include "content/level_file.h"
#include "platform/scene/world.h"

namespace content {

void BuildLevelScene(platform::World& world, const LevelFile& level);

}  // namespace content
