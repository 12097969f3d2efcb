#pragma once
// The helicopter's own gun: once started it fires at the archer at a fixed rhythm, each
// shot decided to hit or to miss with misses rationed. Once stopped it never starts again.

#include "platform/scene/component.h"

class HelicopterShoot : public platform::Component {
 public:
  struct Settings {
    platform::GameObject* bulletSpawn = nullptr;
    float hitChance = 0.1f;
    int maxMissCount = 5;
    float reloadTime = 3.0f;
    float timeBeforeFirstShoot = 1.0f;
    float fxScaleMult = 2.0f;
  };
  void SetSettings(const Settings& settings);

  bool ShootStarted() const { return _shootStarted; }
  bool Shooting() const { return static_cast<bool>(_shootLoop); }
  int MissCount() const { return _missCount; }
  int Shots() const { return _shots; }

  void StartShoot();
  void StopShoot();
  void Shoot();

 protected:
  platform::Routine ShootLoop();

 private:
  platform::Ref<platform::GameObject> _bulletSpawn;
  float _hitChance = 0.1f;
  int _maxMissCount = 5;
  float _reloadTime = 3.0f;
  float _timeBeforeFirstShoot = 1.0f;
  float _fxScaleMult = 2.0f;
  platform::RoutineHandle _shootLoop;
  bool _shootStarted = false;
  int _missCount = 0;
  int _shots = 0;
};
