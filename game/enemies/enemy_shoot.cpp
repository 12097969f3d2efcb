/*
 * Makes an enemy shoot in a steady rhythm once it has taken its fight position. Shooting is split
 * in two: ShootLoop only sets the animation trigger and shows the warning, and the clip's own
 * event later calls Shoot, which launches the projectile. The death of the enemy or of the archer
 * stops the loop.
 */
#include "game/enemies/enemy_shoot.h"

#include "game/enemies/enemy.h"
#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/shot_aim.h"
#include "game/enemies/shot_telegraph.h"
#include "game/enemies/weapon.h"
#include "game/player/player.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_presenter.h"
#include "game/projectiles/bullet.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/core/random.h"

void EnemyShoot::SetSettings(const Settings& settings) {
  _bulletType = settings.bulletType;
  _hitChance = settings.hitChance;
  _maxMissCount = settings.maxMissCount;
  _bulletSpawn = settings.bulletSpawn;
  reloadTime = settings.reloadTime;
  _weapon = settings.weapon;
}

void EnemyShoot::Awake() {
  _enemy = GetComponent<Enemy>();
  Enemy* enemy = _enemy.get();
  if (!enemy) {
    platform::DebugLog::LogError("[EnemyShoot] " + name() + " has no Enemy next to it");
    return;
  }
  enemy->OnTookFightPosition.Subscribe(this, &EnemyShoot::StartShoot);
  enemy->OnDead.Subscribe(this, &EnemyShoot::StopShoot);
  if (Weapon* weapon = _weapon.get()) {
    // Remembers the hand and not the weapon, since ShootLoop watches whether the hand is still
    // there. Without a weapon there is no hand, and the loop ends before its first shot.
    if (platform::Transform* parent = weapon->transform().parent()) _hand = &parent->gameObject();
  }
  if (EnemyAnimationCallback* callback = enemy->EnemyAnimationCallback())
    callback->OnShoot.Subscribe(this, &EnemyShoot::Shoot);
}

void EnemyShoot::Start() {
  // On the first frame, so the archer of the scene is found rather than made up.
  if (Player* player = Player::Instance()) player->OnDead.Subscribe(this, &EnemyShoot::StopShoot);
}

void EnemyShoot::StartShoot() {
  // The position can be announced again, for example after a lost hand, and a second loop would
  // double the rate of fire.
  if (_shootStarted) return;
  _shootStarted = true;
  if (Enemy* enemy = _enemy.get())
    enemy->OnTookFightPosition.Unsubscribe(this, &EnemyShoot::StartShoot);
  _shootLoop = StartRoutine(ShootLoop());
}

void EnemyShoot::StopShoot() {
  _shootStarted = false;
  // Also drops the subscription, so an enemy stopped before it reached its position does not start
  // shooting on arrival.
  if (Enemy* enemy = _enemy.get())
    enemy->OnTookFightPosition.Unsubscribe(this, &EnemyShoot::StartShoot);
  if (_shootLoop) StopRoutine(_shootLoop);
}

void EnemyShoot::StopShoot(Aggressor* /*aggressor*/) {
  StopShoot();
}

platform::Routine EnemyShoot::ShootLoop() {
  for (;;) {
    platform::GameObject* hand = _hand.get();
    // The weapon hand has been shot off.
    if (!hand || !hand->activeInHierarchy()) co_return;
    PrepareShoot();
    // The pause runs from trigger to trigger: with a reload time of 2, shots are prepared at 0, 2
    // and 4 seconds, however long the clip takes to fire.
    co_await platform::WaitForSeconds(reloadTime);
  }
}

void EnemyShoot::PrepareShoot() {
  Enemy* enemy = _enemy.get();
  platform::Animator* animator = enemy ? enemy->Animator() : nullptr;
  if (!animator) return;
  animator->SetTrigger(ShootAnimHash);
  // A frozen shooter (its animation stopped) fires nothing, so shows nothing coming.
  if (animator->enabled()) {
    if (auto* telegraph = GetComponent<ShotTelegraph>()) telegraph->Warn();
  }
}

void EnemyShoot::Shoot() {
  // The warning is closed before the early return below, so it ends even when there is no archer
  // or pool.
  if (auto* telegraph = GetComponent<ShotTelegraph>()) telegraph->Fired();
  Player* player = Player::Instance();
  PoolPresenter* pools = PoolPresenter::Instance();
  if (!player || !pools) return;
  platform::SoundEmitter::PlayOn(&gameObject(), "shot");
  platform::GameObject* spawn = _bulletSpawn.get();
  const platform::Vector3 from = (spawn ? spawn->transform() : transform()).position();
  // Stays null when the pool is missing. The aim is still worked out and OnBestShoot still raised
  // for a hit, but no projectile is launched.
  Bullet* bullet = nullptr;
  try {
    bullet = _bulletType == BulletType::Arrow
                 ? pools->SpawnEnemyArrow(from, platform::math::Identity())
                 : pools->SpawnEnemyBullet(from, platform::math::Identity());
  } catch (const KeyNotFoundException& e) {
    // A scene without the level's pools: the shot is decided but nothing flies.
    platform::DebugLog::LogError(std::string("[EnemyShoot] ") + e.what());
  }
  const ShotAim aim = ShotAim::At(*player, _hitChance, _maxMissCount, _missCount);
  if (aim.noMissPoint)
    platform::DebugLog::LogWarning("[EnemyShoot] the archer has no miss points; the shot hits");
  // Raised before the projectile starts, so listeners hear of a hit that is decided but has not
  // landed yet.
  if (aim.hit) OnBestShoot.Raise();
  if (bullet) bullet->StartFly(aim.target, aim.hit, 1.0f);
}
