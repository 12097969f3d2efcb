/*
 * Counts hits on the car and picks the damage stage from the count, while _wreck holds the
 * invulnerable flag, the models and the smoke. Freezes come in through GetDamage too. The third
 * hit runs DriverDead and then Dead, which sets off the explosion and switches the object off.
 */
#include "game/bosses/boss_car.h"

#include "game/bosses/driver.h"
#include "game/pools/explose.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"

void BossCar::SetSceneReferences(const SceneReferences& refs) {
  _driver = refs.driver;
  _explose = refs.explose;
  _damage = refs.damage;
  _radius = refs.radius;
  _wreck.Set(refs.timeBeforeSmoke, refs.smoke, refs.normalModel, refs.destroyModel);
}

void BossCar::GetDamage(int /*damage*/, bool /*byArrow*/) {
  if (_wreck.invulnerable) return;
  _wreck.invulnerable = true;
  const int n = hitCount++;
  switch (n) {
    case 0:
      ShowHit();
      if (::Driver* driver = _driver.get()) driver->GetHit();
      // Given the length of the flash, so the model swap is timed to the flash's end.
      StartRoutine(ChangeModelWait(hitColorTime));
      break;
    case 1:
      ShowHit();
      if (::Driver* driver = _driver.get()) driver->GetHit();
      _smokeCor = StartRoutine(StartSmoke());
      break;
    case 2:
      OnDriverDead.Raise();
      DriverDead();
      Dead();
      break;
    default:
      break;
  }
  // Once the car is dead the flag stays set and no routine clears it, so later hits return at the
  // top.
  if (IsDead()) return;
  _wreck.invulnerable = true;
  if (gameObject().activeInHierarchy()) StartRoutine(ReturnVulnerability());
}

// The given time is not used: the driver freezes for kDriverFreezeTime, and the freeze counts as
// one hit.
void BossCar::Freeze(float /*time*/, bool byArrow) {
  // The driver freezes even when the hit itself falls inside the window.
  if (::Driver* driver = _driver.get()) driver->Freeze(kDriverFreezeTime);
  GetDamage(1, byArrow);
}

void BossCar::DriverDead() {
  if (::Driver* driver = _driver.get()) driver->Dead();
  StartRoutine(StartSmoke());
}

void BossCar::Dead() {
  platform::SoundEmitter::StopOn(&gameObject(), "engine");
  Aggressor::Dead();
  if (_explosed) return;
  // Set before the blast, so a repeated call to Dead cannot set off a second one.
  _explosed = true;
  if (_smokeCor) StopRoutine(_smokeCor);
  _wreck.HideSmoke();
  ::Explose::SetOff(*this, "BossCar", _explose, transform().position(), _damage, _radius,
                    GetComponent<platform::Collider>());
  DeadFinish();
}

void BossCar::DeadFinish() {
  gameObject().SetActive(false);
}
