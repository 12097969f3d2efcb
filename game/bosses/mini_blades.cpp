/*
 * Spins the rotor one step per frame between Activate and Deactivate, about the pivot that Awake
 * has to find first.
 */
#include "game/bosses/mini_blades.h"

#include "game/bosses/rotor_spin.h"
#include "platform/core/time.h"

void MiniBlades::Awake() {
  center = RotorCenter(gameObject(), startPos);
}

void MiniBlades::Activate() {
  // Ends the running routine first, since two would double the turning speed.
  if (_rotate) StopRoutine(_rotate);
  _rotate = StartRoutine(BladesRotate());
}

void MiniBlades::Deactivate() {
  if (_rotate) StopRoutine(_rotate);
}

platform::Routine MiniBlades::BladesRotate() {
  for (;;) {
    platform::Transform& t = transform();
    SpinAbout(t, center.get(), t.right(), speed * platform::Time::deltaTime());
    co_await platform::NextFrame();
  }
}
