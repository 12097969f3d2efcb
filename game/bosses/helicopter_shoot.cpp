/*
 * Fires from a routine that waits once, then shoots every _reloadTime seconds until StopShoot.
 * Each shot takes a bullet from the pools, has ShotAim choose the target point and whether it
 * hits, and sends the bullet there.
 */
#include "game/bosses/helicopter_shoot.h"

#include "game/enemies/shot_aim.h"
#include "game/player/player.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_presenter.h"
#include "game/projectiles/bullet.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/core/random.h"

void HelicopterShoot::SetSettings(const Settings& settings) {
  _bulletSpawn = settings.bulletSpawn;
  _hitChance = settings.hitChance;
  _maxMissCount = settings.maxMissCount;
  _reloadTime = settings.reloadTime;
  _timeBeforeFirstShoot = settings.timeBeforeFirstShoot;
  _fxScaleMult = settings.fxScaleMult;
}

void HelicopterShoot::StartShoot() {
  // The flag stays set after StopShoot, which is what keeps a stopped gun from starting again.
  if (_shootStarted) return;
  _shootStarted = true;
  _shootLoop = StartRoutine(ShootLoop());
}

void HelicopterShoot::StopShoot() {
  if (_shootLoop) StopRoutine(_shootLoop);
}

platform::Routine HelicopterShoot::ShootLoop() {
  // With the default settings the shots come about 1, 4 and 7 seconds after the start.
  co_await platform::WaitForSeconds(_timeBeforeFirstShoot);
  for (;;) {
    Shoot();
    co_await platform::WaitForSeconds(_reloadTime);
  }
}

void HelicopterShoot::Shoot() {
  Player* player = Player::Instance();
  PoolPresenter* pools = PoolPresenter::Instance();
  // Without an archer or pools the round passes with no sound and no count, and the loop tries
  // again after the next reload.
  if (!player || !pools) return;
  platform::SoundEmitter::PlayOn(&gameObject(), "shot");
  ++_shots;
  platform::GameObject* spawn = _bulletSpawn.get();
  const platform::Vector3 from = (spawn ? spawn->transform() : transform()).position();
  Bullet* bullet = nullptr;
  try {
    bullet = pools->SpawnEnemyBullet(from, platform::math::Identity());
  } catch (const KeyNotFoundException& e) {
    // The shot has already been heard and counted, and it is still aimed below; just the flight is
    // left out.
    platform::DebugLog::LogError(std::string("[HelicopterShoot] ") + e.what());
  }
  const ShotAim aim = ShotAim::At(*player, _hitChance, _maxMissCount, _missCount);
  if (bullet) bullet->StartFly(aim.target, aim.hit, _fxScaleMult);
}
