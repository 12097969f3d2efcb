#pragma once
// The car boss: three counted hits on its body or its driver, each followed by half a
// second in which it ignores hits. The first swaps in the damaged model, the second lights
// the smoke, the third kills the driver, stops the cannon and blows the car up, hurting
// whatever stands around it but not the car.

#include "game/bosses/boss.h"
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
  bool Invulnerable() const { return _invulnerability; }
  bool Explosed() const { return _explosed; }
  ::Driver* Driver() const { return _driver.get(); }
  platform::ParticleSystem* Smoke() const { return _smoke.get(); }
  platform::GameObject* NormalModel() const { return normalModel.get(); }
  platform::GameObject* DestroyModel() const { return destroyModel.get(); }

  void Dead() override;
  void DeadFinish() override;
  using Boss::GetDamage;
  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;

  void DriverDead();
  void ChangeModel();

  static constexpr float kInvulnerabilityTime = 0.5f;
  static constexpr float kDriverFreezeTime = 3.0f;

 protected:
  platform::Routine ChangeModelWait(float time);
  platform::Routine StartSmoke();
  platform::Routine ReturnVulnerability();

 private:
  float _timeBeforeSmoke = 0.5f;
  platform::Ref<::Driver> _driver;
  platform::Prefab _explose;
  int _damage = 5;
  float _radius = 5.0f;
  bool _explosed = false;
  bool _invulnerability = false;
  platform::Ref<platform::ParticleSystem> _smoke;
  platform::Ref<platform::GameObject> normalModel;
  platform::Ref<platform::GameObject> destroyModel;
  int hitCount = 0;
  platform::RoutineHandle _smokeCor;
};
