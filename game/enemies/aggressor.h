#pragma once
// Base of everything that fights the archer: the dead, attacked and active facts, the
// events the waves and shooters listen to, and the life cycle subclasses fill in.

#include "game/core/wave.h"
#include "platform/core/ref.h"
#include "platform/events/event.h"
#include "platform/scene/component.h"

class Aggressor : public platform::Component {
 public:
  // Raised once, when the aggressor dies.
  platform::Event<Aggressor*> OnDead;
  // Raised when the fight starts for a living aggressor.
  platform::Event<> OnStartAggro;
  // Raised on every hit, before its consequences.
  platform::Event<> OnGetDamage;

  bool IsDead() const { return _isDead; }
  bool IsAttacked() const { return _isAttacked; }
  bool IsActive() const { return _isActive; }
  // The wave the aggressor belongs to, recorded by that wave at its creation.
  Wave* CurrentWave() const { return _currentWave.get(); }
  void InitWave(Wave* wave) { _currentWave = wave; }

  virtual void DeactiveAggressor();
  virtual void StartFight() {}
  virtual void StartAggro();
  virtual void Attack() {}
  virtual void Dead();
  virtual void DeadFinish() {}
  virtual void GetDamage();

  // Starts the fight now and the aggro after a random wait in [0, time].
  void WaitAndStartAggro(float time);

 protected:
  platform::Routine WaitForStartAggro(float time);

  bool _isDead = false;
  bool _isAttacked = false;
  bool _isActive = true;
  platform::Ref<Wave> _currentWave;
};
