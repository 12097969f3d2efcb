#include "game/bosses/boss_car.h"

#include "game/bosses/driver.h"
#include "game/pools/explose.h"
#include "platform/core/debug_log.h"
#include "platform/physics/collider.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"

void BossCar::SetSceneReferences(const SceneReferences& refs) {
  _timeBeforeSmoke = refs.timeBeforeSmoke;
  _driver = refs.driver;
  _explose = refs.explose;
  _damage = refs.damage;
  _radius = refs.radius;
  _smoke = refs.smoke;
  normalModel = refs.normalModel;
  destroyModel = refs.destroyModel;
}

void BossCar::GetDamage(int /*damage*/, bool /*byArrow*/) {
  if (_invulnerability) return;
  _invulnerability = true;
  const int n = hitCount++;
  switch (n) {
    case 0:
      ShowHit();
      if (::Driver* driver = _driver.get()) driver->GetHit();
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
  if (IsDead()) return;
  _invulnerability = true;
  if (gameObject().activeInHierarchy()) StartRoutine(ReturnVulnerability());
}

void BossCar::Freeze(float /*time*/, bool byArrow) {
  // The driver freezes even when the hit itself falls inside the window.
  if (::Driver* driver = _driver.get()) driver->Freeze(kDriverFreezeTime);
  GetDamage(1, byArrow);
}

void BossCar::DriverDead() {
  if (::Driver* driver = _driver.get()) driver->Dead();
  StartRoutine(StartSmoke());
}

void BossCar::ChangeModel() {
  if (platform::GameObject* model = normalModel.get()) model->SetActive(false);
  if (platform::GameObject* model = destroyModel.get()) model->SetActive(true);
}

platform::Routine BossCar::ChangeModelWait(float time) {
  co_await platform::WaitForSeconds(time);
  ChangeModel();
}

platform::Routine BossCar::StartSmoke() {
  co_await platform::WaitForSeconds(_timeBeforeSmoke);
  if (platform::ParticleSystem* smoke = _smoke.get()) smoke->gameObject().SetActive(true);
}

platform::Routine BossCar::ReturnVulnerability() {
  co_await platform::WaitForSeconds(kInvulnerabilityTime);
  _invulnerability = false;
}

void BossCar::Dead() {
  Aggressor::Dead();
  if (_explosed) return;
  _explosed = true;
  if (_smokeCor) StopRoutine(_smokeCor);
  if (platform::ParticleSystem* smoke = _smoke.get()) smoke->gameObject().SetActive(false);
  ::Explose::SetOff(*this, "BossCar", _explose, transform().position(), _damage, _radius,
                    GetComponent<platform::Collider>());
  DeadFinish();
}

void BossCar::DeadFinish() {
  gameObject().SetActive(false);
}
