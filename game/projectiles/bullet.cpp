/*
 * Runs an enemy projectile's flight from launch to its return to the pool. StartFly turns and
 * launches the copy and picks how the flight ends: WaitFly for a miss, FlyToPlayer for a hit. The
 * hit test uses no colliders; it measures the distance to the target point frame by frame, and
 * DeliverHit then hurts the player without checking where they stand. Both ways meet in EndFly,
 * which acts once per launch. Copies are reused, so StartFly has to reset what the last flight
 * left behind.
 */
#include "game/projectiles/bullet.h"

#include <algorithm>

#include "game/player/player.h"
#include "game/pools/fx_presenter.h"
#include "game/pools/pool_manager.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/physics/rigid_body.h"

namespace {

// Distance changes below this are noise, not progress (frames without a physics step).
constexpr float kProgressEpsilon = 1e-4f;
// A projectile aimed to hit that gets no nearer for this long (stuck against something)
// is as near as it will ever get.
constexpr float kStallSeconds = 0.25f;

// Nearest distance from `point` to the stretch flown from `from` to `to`.
float DistanceToStretch(const platform::Vector3& from, const platform::Vector3& to,
                        const platform::Vector3& point) {
  const platform::Vector3 step = to - from;
  const float lengthSq = glm::dot(step, step);
  float t = 0.0f;
  // The clamp makes a point before or beyond the step count from its nearer end. From (0,0,0) to
  // (2,0,0) with the point at (1,0.3,0), t is 0.5 and the result 0.3, although both ends are more
  // than 1 away. A step of almost no length keeps t at 0, which avoids dividing by zero.
  if (lengthSq > 1e-12f) t = std::clamp(glm::dot(point - from, step) / lengthSq, 0.0f, 1.0f);
  return glm::length(from + step * t - point);
}

}  // namespace

Bullet::Bullet(const Settings& settings)
    : _bulletType(settings.bulletType),
      _speed(settings.speed),
      _damage(settings.damage),
      _existTime(settings.existTime),
      _fxScale(settings.fxScale) {}

void Bullet::Awake() {
  _rb = GetComponent<platform::RigidBody>();
}

PoolType Bullet::HomePool() const {
  return _bulletType == BulletType::Arrow ? PoolType::EnemyArrow : PoolType::EnemyBullet;
}

void Bullet::StartFly(const platform::Vector3& targetPosition, bool isHit, float scale) {
  if (!gameObject().activeInHierarchy()) {
    platform::DebugLog::LogWarning("Bullet '" + gameObject().name() +
                                   "': StartFly on a copy that is not out of its pool");
    return;
  }
  _flyEnded = false;
  platform::Transform& t = transform();
  _firedFrom = t.position();
  const platform::Vector3 toTarget = targetPosition - t.position();
  if (glm::length(toTarget) > 1e-6f) t.SetRotation(platform::math::LookRotation(toTarget));
  if (_bulletType == BulletType::Bullet) ShowMuzzleFlash(scale);
  if (platform::RigidBody* rb = _rb.get()) {
    // A reused body may still carry the last flight's speed, and the impulse would add to it.
    rb->SetVelocity(platform::Vector3(0.0f));
    rb->AddForce(t.forward() * _speed, platform::ForceMode::Impulse);
  }
  StopRoutine(_waitFlyEnd);
  StopRoutine(_flyToPlayer);
  // Stored before FlyToPlayer starts, because that routine cancels the timeout through this
  // handle.
  _waitFlyEnd = StartRoutine(WaitFly());
  if (isHit) _flyToPlayer = StartRoutine(FlyToPlayer(targetPosition));
}

void Bullet::ShowMuzzleFlash(float scale) {
  _lastFlash = nullptr;
  FxPresenter* fx = FxPresenter::Instance();
  if (!fx) return;
  platform::GameObject* flash = nullptr;
  try {
    flash = fx->SpawnGunShootFx(transform().position(), platform::math::Identity());
  } catch (const KeyNotFoundException& e) {
    platform::DebugLog::LogError(std::string(e.what()) + "; the shot shows no flash");
  }
  if (!flash) return;
  flash->transform().SetLocalScale(_fxScale * scale);
  flash->transform().SetRotation(platform::math::LookRotation(-transform().forward()));
  _lastFlash = flash;
}

platform::Routine Bullet::WaitFly() {
  co_await platform::WaitForSeconds(_existTime);
  EndFly();
}

platform::Routine Bullet::FlyToPlayer(platform::Vector3 targetPosition) {
  // Aimed to hit: no timeout, the hit itself ends the flight.
  StopRoutine(_waitFlyEnd);
  platform::Vector3 last = transform().position();
  float closest = glm::length(last - targetPosition);
  float stalled = 0.0f;
  for (;;) {
    const platform::Vector3 now = transform().position();
    const float distance = glm::length(now - targetPosition);
    if (distance <= kHitDistance) break;
    // Flew through the hit radius between two frames.
    if (DistanceToStretch(last, now, targetPosition) <= kHitDistance) break;
    // Moving away again: the closest approach is behind it (bent or knocked aside).
    if (distance > closest + kProgressEpsilon) break;
    if (distance < closest - kProgressEpsilon) {
      closest = distance;
      stalled = 0.0f;
    } else {
      // Frames without progress add up until one brings the target nearer: at 0.02 s a frame, the
      // 13th in a row reaches 0.26 and ends the wait.
      stalled += world().clock().deltaTime;
      if (stalled >= kStallSeconds) break;
    }
    last = now;
    co_await platform::NextFrame();
  }
  DeliverHit();
}

void Bullet::DeliverHit() {
  platform::SoundEmitter::PlayOn(&gameObject(), "pass");
  platform::SoundEmitter::PlayOn(&gameObject(), "hit");
  if (Player* player = Player::Instance()) player->Hit(_damage, _firedFrom);
  EndFly();
}

void Bullet::EndFly() {
  if (_flyEnded) return;
  _flyEnded = true;
  try {
    if (PoolManager* manager = PoolManager::Instance()) {
      manager->Despawn(HomePool(), &gameObject());
      return;
    }
  } catch (const KeyNotFoundException& e) {
    platform::DebugLog::LogError(std::string(e.what()) + "; the projectile '" +
                                 gameObject().name() + "' is only switched off");
  }
  // Reached without a pool manager or after a failed despawn; the copy must still leave the scene.
  gameObject().SetActive(false);
}
