/*
 * Runs the cannon with two routines: one turns it a little each frame toward targetPos, the other
 * sets the shooting trigger every reloadTime seconds. The loop spawns no bullet itself: the
 * animation callback's OnShoot calls Shoot, which picks the aim, stores it in targetPos and sends
 * the bullet off. The turret therefore follows a shot rather than leading it. Aggro starts the
 * loop, and the death of the aggressor, the driver or the archer stops it.
 */
#include "game/bosses/boss_shoot.h"

#include "game/bosses/boss_car.h"
#include "game/enemies/aggressor.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/shot_aim.h"
#include "game/enemies/shot_telegraph.h"
#include "game/player/player.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_presenter.h"
#include "game/projectiles/bullet.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"

namespace math = platform::math;

void BossShoot::SetSettings(const Settings& settings) {
  _hitChance = settings.hitChance;
  _maxMissCount = settings.maxMissCount;
  _bulletSpawn = settings.bulletSpawn;
  reloadTime = settings.reloadTime;
  _cannon = settings.cannon;
  _enemyAnimationCallback = settings.animationCallback;
  _animator = settings.animator;
}

// The animation callback is read here to subscribe Shoot to it, so SetSettings has to come first;
// a callback set later would not be connected.
void BossShoot::Awake() {
  _aggressor = GetComponent<Aggressor>();
  if (Aggressor* aggressor = _aggressor.get()) {
    aggressor->OnStartAggro.Subscribe(this, &BossShoot::StartShoot);
    aggressor->OnDead.Subscribe(this, &BossShoot::StopShoot);
  } else {
    platform::DebugLog::LogError("[BossShoot] " + name() + " has no Aggressor next to it");
  }
  if (EnemyAnimationCallback* callback = _enemyAnimationCallback.get())
    callback->OnShoot.Subscribe(this, &BossShoot::Shoot);
  if (BossCar* car = GetComponent<BossCar>())
    car->OnDriverDead.Subscribe(this, &BossShoot::StopShoot);
}

void BossShoot::Start() {
  // On the first frame, so the archer of the scene is found rather than made up.
  if (Player* player = Player::Instance()) {
    player->OnDead.Subscribe(this, &BossShoot::StopShoot);
    // Gives the turret a point to turn to before the first shot has chosen one.
    targetPos = player->HitPosition();
  }
  StartRoutine(LookAtTargetPos());
}

void BossShoot::StartShoot() {
  // StopShoot leaves this flag set, so a repeated start neither doubles the loop nor revives a
  // stopped one.
  if (_shootStarted) return;
  _shootStarted = true;
  _shootLoop = StartRoutine(ShootLoop());
}

void BossShoot::StopShoot() {
  if (_shootLoop) StopRoutine(_shootLoop);
}

void BossShoot::StopShoot(Aggressor* /*aggressor*/) {
  StopShoot();
}

platform::Routine BossShoot::ShootLoop() {
  for (;;) {
    platform::GameObject* cannon = _cannon.get();
    // Checked before each trigger, so a missing or inactive turret ends the loop at the next
    // round, up to reloadTime seconds later.
    if (!cannon || !cannon->activeInHierarchy()) co_return;
    PrepareShoot();
    co_await platform::WaitForSeconds(reloadTime);
  }
}

void BossShoot::PrepareShoot() {
  platform::Animator* animator = _animator.get();
  if (!animator) return;
  animator->SetTrigger(kShootHash);
  // A disabled animator does not advance to the clip's shot frame, so no warning is given for a
  // shot that would not follow.
  if (animator->enabled()) {
    if (auto* telegraph = GetComponent<ShotTelegraph>()) telegraph->Warn();
  }
}

void BossShoot::Shoot() {
  if (auto* telegraph = GetComponent<ShotTelegraph>()) telegraph->Fired();
  Player* player = Player::Instance();
  PoolPresenter* pools = PoolPresenter::Instance();
  if (!player || !pools) return;
  platform::SoundEmitter::PlayOn(&gameObject(), "shot");
  platform::GameObject* spawn = _bulletSpawn.get();
  const platform::Vector3 from = (spawn ? spawn->transform() : transform()).position();
  Bullet* bullet = nullptr;
  try {
    bullet = pools->SpawnEnemyBullet(from, math::Identity());
  } catch (const KeyNotFoundException& e) {
    // A scene without the level's pools: the shot is decided but nothing flies.
    platform::DebugLog::LogError(std::string("[BossShoot] ") + e.what());
  }
  const ShotAim aim = ShotAim::At(*player, _hitChance, _maxMissCount, _missCount);
  // Reached even when the spawn failed, so the turret still turns to the chosen point although
  // nothing flies.
  targetPos = aim.target;
  if (bullet) bullet->StartFly(aim.target, aim.hit, 1.0f);
}

platform::Routine BossShoot::LookAtTargetPos() {
  for (;;) {
    if (platform::GameObject* cannon = _cannon.get()) {
      platform::Transform& t = cannon->transform();
      // Measured from one unit above the turret's origin: with the turret at height 1 and the
      // target at height 3, the vertical part is 3 - 1 - 1 = 1.
      const platform::Vector3 look = targetPos - t.position() - platform::Vector3(0.0f, 1.0f, 0.0f);
      // A target within 0.0001 units of that point gives no usable direction, so the turret keeps
      // its rotation.
      if (math::SqrMagnitude(look) > 1e-8f) {
        const platform::Quaternion aim = math::LookRotation(look, math::kUp);
        // The share of the remaining turn made this frame: 8 * 0.02 = 0.16 for a 0.02 s frame.
        // From 0.125 s up the clamp holds it at 1, so a long frame ends on the aim and not past
        // it.
        const float step = math::Clamp(8.0f * platform::Time::deltaTime(), 0.0f, 1.0f);
        t.SetRotation(math::Nlerp(t.rotation(), aim, step));
      }
    }
    co_await platform::NextFrame();
  }
}
