#pragma once
// The car boss: three counted hits on its body or its driver, each followed by half a
// second in which it ignores hits. The first swaps in the damaged model, the second lights
// the smoke, the third kills the driver, stops the cannon and blows the car up, hurting
// whatever stands around it but not the car.

#include "game/bosses/boss.h"
#include "game/bosses/vehicle_wreck.h"
#include "game/core/i_damagable.h"
#include "platform/scene/prefab.h"

#include "game/bosses/driver.h"
#include "platform/render/particle_system.h"

class BossCar : public Boss, public IDamagable {
 public:
  struct SceneReferences {
    float timeBeforeSmoke = 0.5f;
    Driver* driver = nullptr;
    platform::Prefab explose;
    int damage = 5;
    float radius = 5.0f;
    platform::ParticleSystem* smoke = nullptr;
    platform::GameObject* normalModel = nullptr;
    platform::GameObject* destroyModel = nullptr;
  };
  void SetSceneReferences(const SceneReferences& refs);

  // Raised when the third hit kills the driver.
  platform::Event<> OnDriverDead;

  int HitCount() const { return hitCount; }
  bool Invulnerable() const { return _wreck.invulnerable; }
  bool Explosed() const { return _explosed; }
  ::Driver* Driver() const { return _driver.get(); }
  platform::ParticleSystem* Smoke() const { return _wreck.Smoke(); }
  platform::GameObject* NormalModel() const { return _wreck.NormalModel(); }
  platform::GameObject* DestroyModel() const { return _wreck.DestroyModel(); }

  void Dead() override;
  void DeadFinish() override;
  using Boss::GetDamage;
  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;

  void DriverDead();
  void ChangeModel() { _wreck.ChangeModel(); }

  static constexpr float kInvulnerabilityTime = VehicleWreck::kInvulnerabilityTime;
  static constexpr float kDriverFreezeTime = 3.0f;

 protected:
  platform::Routine ChangeModelWait(float time) { return _wreck.ChangeModelWait(time); }
  platform::Routine StartSmoke() { return _wreck.StartSmoke(); }
  platform::Routine ReturnVulnerability() { return _wreck.ReturnVulnerability(); }

 private:
  platform::Ref<::Driver> _driver;
  platform::Prefab _explose;
  int _damage = 5;
  float _radius = 5.0f;
  bool _explosed = false;
  int hitCount = 0;
  VehicleWreck _wreck;
  platform::RoutineHandle _smokeCor;
};
