#pragma once
// How a boss vehicle (the car, the helicopter) shows the hits it takes: the damaged model in
// place of the whole one a moment after the first, smoke lit a moment after the second,
// and after every counted hit half a second in which it takes none. The vehicle starts the
// routines on itself, so they end with it.

#include "platform/core/ref.h"
#include "platform/render/particle_system.h"
#include "platform/routines/routine.h"
#include "platform/scene/game_object.h"

class VehicleWreck {
 public:
  static constexpr float kInvulnerabilityTime = 0.5f;

  void Set(float timeBeforeSmoke, platform::ParticleSystem* smoke,
           platform::GameObject* normalModel, platform::GameObject* destroyModel);

  // Hits inside the window after a counted one do not count.
  bool invulnerable = false;

  platform::ParticleSystem* Smoke() const { return _smoke.get(); }
  platform::GameObject* NormalModel() const { return _normalModel.get(); }
  platform::GameObject* DestroyModel() const { return _destroyModel.get(); }

  void ChangeModel();
  platform::Routine ChangeModelWait(float time);
  platform::Routine StartSmoke();
  void HideSmoke();
  platform::Routine ReturnVulnerability();

 private:
  float _timeBeforeSmoke = 0.5f;
  platform::Ref<platform::ParticleSystem> _smoke;
  platform::Ref<platform::GameObject> _normalModel;
  platform::Ref<platform::GameObject> _destroyModel;
};
