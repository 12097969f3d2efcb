#pragma once
// What the autoplay bot records about one attempt at a level.

#include <cstdint>
#include <string>

namespace content {

struct AutoplayLevelResult {
  // The level number as the game counts it (1 for the first level ever played).
  int level = 0;
  // The level's scene path and the name its file gives it.
  std::string scene;
  std::string name;
  // 1 for the first attempt at this level, 2 after one loss, ...
  int attempt = 1;
  bool won = false;
  // Neither won nor lost within the bot's patience: the level strands the player.
  bool stuck = false;
  float seconds = 0.0f;
  int shots = 0;
  // Arrows whose first contact was an enemy's body part or a prop that reacts to hits.
  int hits = 0;
  int health = 0;
  // The world's frame count when the attempt began (where a watched replay of it starts).
  int64_t startFrame = 0;
};

}  // namespace content
