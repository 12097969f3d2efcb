/*
 * Settles one shot from a random draw and the caller's miss counter, which a hit clears and a miss
 * raises.
 */
#include "game/enemies/shot_aim.h"

#include "game/player/player.h"
#include "platform/core/random.h"

ShotAim ShotAim::At(const Player& player, float hitChance, int maxMissCount, int& missCount) {
  ShotAim aim;
  const float r = platform::Random::Shared().Value();
  // With a limit of 5, five misses bring missCount to 5 and the sixth shot hits whatever r is.
  aim.hit = r <= hitChance || missCount >= maxMissCount;
  const int missPoints = player.LiveMissPointCount();
  if (!aim.hit && missPoints == 0) {
    aim.hit = true;
    aim.noMissPoint = true;
  }
  if (aim.hit) {
    aim.target = player.HitPosition();
    missCount = 0;
  } else {
    aim.target = player.LiveMissPoint(platform::Random::Shared().Range(0, missPoints))
                     ->transform()
                     .position();
    ++missCount;
  }
  return aim;
}
