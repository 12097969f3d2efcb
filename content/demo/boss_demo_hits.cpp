/*
 * Lands one counted hit on each boss in Start, skipping a reference that is empty.
 */
#include "content/demo/boss_demo_hits.h"

#include "game/bosses/boss_body.h"
#include "game/bosses/boss_car.h"

namespace content {

void BossDemoHits::Start() {
  if (BossBody* giant = _giant.get()) giant->GetDamage();
  if (BossCar* car = _car.get()) car->GetDamage(1, true);
}

}  // namespace content
