/*
 * Clears on each enable rather than once, since a pooled copy is switched on again for every
 * flight.
 */
#include "game/projectiles/trail_clear.h"

void TrailClear::Awake() {
  _trailRenderer = GetComponent<platform::TrailRenderer>();
}

void TrailClear::OnEnable() {
  StartRoutine(WaitAndClear());
}

platform::Routine TrailClear::WaitAndClear() {
  co_await platform::WaitForEndOfFrame();
  if (platform::TrailRenderer* trail = _trailRenderer.get()) trail->Clear();
}
