/*
 * Turns the rotor a step each frame in a routine that runs from Activate to Deactivate, with the
 * particles shown for the same span. Awake finds the pivot and hides the particles, so it has to
 * run before Activate.
 */
#include "game/bosses/helicopter_blades.h"

#include "game/bosses/rotor_spin.h"
#include "platform/core/time.h"
#include "platform/render/renderer.h"

void HelicopterBlades::Awake() {
  center = RotorCenter(gameObject(), startPos);
  if (platform::GameObject* particles = _particles.get()) particles->SetActive(false);
}

void HelicopterBlades::Activate() {
  // Two routines at once would turn the rotor twice per frame, so a repeated Activate replaces the
  // first.
  if (_rotate) StopRoutine(_rotate);
  _rotate = StartRoutine(BladesRotate());
  if (platform::GameObject* particles = _particles.get()) particles->SetActive(true);
}

void HelicopterBlades::Deactivate() {
  if (_rotate) StopRoutine(_rotate);
  if (platform::GameObject* particles = _particles.get()) particles->SetActive(false);
}

platform::Routine HelicopterBlades::BladesRotate() {
  for (;;) {
    platform::Transform& t = transform();
    // The speed is in degrees per second: 20 over a 0.05 s frame turns it 1 degree.
    SpinAbout(t, center.get(), right ? t.right() : t.up(), speed * platform::Time::deltaTime());
    co_await platform::NextFrame();
  }
}
