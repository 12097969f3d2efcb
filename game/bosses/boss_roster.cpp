/*
 * Keeps the boss list free of duplicates; removing a boss that is not listed changes nothing.
 */
#include "game/bosses/boss_roster.h"

#include <algorithm>

void BossRoster::Add(BossHealth* boss) {
  if (std::find(bosses_.begin(), bosses_.end(), boss) == bosses_.end()) bosses_.push_back(boss);
}

void BossRoster::Remove(BossHealth* boss) {
  std::erase(bosses_, boss);
}
