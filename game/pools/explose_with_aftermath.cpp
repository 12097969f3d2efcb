/*
 * Plays a second effect and keeps the blast for the longer of both durations plus one second.
 */
#include "game/pools/explose_with_aftermath.h"

#include <algorithm>

#include "platform/scene/world.h"

float ExploseWithAftermath::Lifetime() const {
  return std::max(DurationOf(_particleSystem.get()), DurationOf(_aftermath.get())) + 1.0f;
}

platform::Routine ExploseWithAftermath::WaitAndDestroy() {
  if (platform::ParticleSystem* aftermath = _aftermath.get()) aftermath->Play();
  // Must match Lifetime(): 2 and 3.5 seconds give 4.5.
  co_await platform::WaitForSeconds(
      std::max(DurationOf(_particleSystem.get()), DurationOf(_aftermath.get())) + 1.0f);
  world().Destroy(&gameObject());
}
