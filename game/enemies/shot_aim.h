#pragma once
// Where a shot at the archer goes. A shot hits with the shooter's chance, and surely once
// it has missed `maxMissCount` times in a row or when the archer has no miss point left;
// otherwise it flies at one of the archer's miss points, picked at random. Shared by the
// enemies' guns and bows and the bosses' cannons and guns.

#include "platform/math/math.h"

class Player;

struct ShotAim {
  platform::Vector3 target{0.0f};
  bool hit = false;
  // The shot was meant to miss but the archer had no miss point to miss by.
  bool noMissPoint = false;

  // Decides one shot (drawing from the shared random source) and keeps `missCount`, the
  // misses in a row.
  static ShotAim At(const Player& player, float hitChance, int maxMissCount, int& missCount);
};
