/*
 * Runs the helicopter fight as a chain in which each step starts the next. StartAggro starts
 * FlyUp, which ends in a turn towards a living passenger and in Wiggle; a passenger's death starts
 * the next turn, and the turn to the front opens the boss to damage and starts its gun. GetDamage
 * then counts hits until the third calls Fall, and CheckPosition calls Dead once the body is below
 * the floor height. The movement routines fetch the body again each frame and end when it is gone.
 */
#include "game/bosses/boss_helicopter.h"

#include "game/bosses/helicopter_blades.h"
#include "game/bosses/helicopter_shoot.h"
#include "game/enemies/enemy.h"
#include "game/pools/explose.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/particle_system.h"
#include "platform/scene/world.h"

namespace math = platform::math;
using platform::Vector3;

void BossHelicopter::SetSceneReferences(const SceneReferences& refs) {
  _flyPosition = refs.flyPosition;
  _destroyPosition = refs.destroyPosition;
  _flySpeed = refs.flySpeed;
  _speedRotate = refs.speedRotate;
  _explose = refs.explose;
  _damage = refs.damage;
  _radius = refs.radius;
  _helicopterShoot = refs.helicopterShoot;
  _blades = refs.blades;
  _miniBlades = refs.miniBlades;
  _helicopter = refs.helicopter;
  _leftPassanger = refs.leftPassanger;
  _rightPassanger = refs.rightPassanger;
  _wreck.Set(refs.timeBeforeSmoke, refs.smoke, refs.normalModel, refs.destroyModel);
}

void BossHelicopter::StartAggro() {
  if (!_isDead) OnStartAggro.Raise();
  platform::GameObject* body = _helicopter.get();
  if (!body) {
    platform::DebugLog::LogError("[BossHelicopter] " + name() + " has no body to fly");
    return;
  }
  // The directions are read once, before any turn, and stay fixed for the whole fight; read later,
  // right and forward would already have turned with the body.
  const platform::Transform& t = body->transform();
  rightPosition = t.right();
  leftPosition = -rightPosition;
  forwardPosition = t.forward();
  StartRoutine(FlyUp());
  if (Enemy* left = _leftPassanger.get())
    left->OnDead.Subscribe(this, &BossHelicopter::LeftPassangerDied);
  if (Enemy* right = _rightPassanger.get())
    right->OnDead.Subscribe(this, &BossHelicopter::RightPassangerDied);
  _rb = body->GetComponent<platform::RigidBody>();
}

platform::Routine BossHelicopter::FlyUp() {
  if (HelicopterBlades* blades = _blades.get()) blades->Activate();
  if (HelicopterBlades* blades = _miniBlades.get()) blades->Activate();
  for (;;) {
    platform::GameObject* body = _helicopter.get();
    platform::GameObject* point = _flyPosition.get();
    // Both references are needed: without them the routine ends here, and neither the turn nor
    // Wiggle follows.
    if (!body || !point) co_return;
    platform::Transform& t = body->transform();
    const Vector3 to = point->transform().position();
    // Within 0.1 units counts as arrived. MoveTowards does not pass its goal, so a long frame
    // cannot carry the body beyond the point.
    if (math::Distance(t.position(), to) <= 0.1f) break;
    t.SetPosition(math::MoveTowards(t.position(), to, _flySpeed * platform::Time::deltaTime()));
    co_await platform::NextFrame();
  }
  // Its left side goes over first. A left passenger already dead would leave the right one
  // hidden on the far side and never fighting, and the helicopter never vulnerable, so the
  // turn goes on to whoever is still alive.
  const Enemy* left = _leftPassanger.get();
  const Enemy* right = _rightPassanger.get();
  const bool leftAlive = left && !left->IsDead();
  const bool rightAlive = right && !right->IsDead();
  TurnTo(leftAlive ? 1.0f : rightAlive ? -1.0f : 0.0f);
  StartRoutine(Wiggle());
}

void BossHelicopter::TurnTo(float sign) {
  // A turn still running is stopped first, or two routines would write the rotation against each
  // other and both reach their closing step.
  if (_rotationCor) StopRoutine(_rotationCor);
  _rotationCor = StartRoutine(RotateToDirection(sign));
}

platform::Routine BossHelicopter::RotateToDirection(float sign) {
  // With the nose to the starting right, the left side faces where the nose first pointed, which
  // brings the left passenger to the front; -1 does the same for the right one. Exact comparison
  // works because callers pass the literals 1, -1 and 0.
  const Vector3 target = sign == 1.0f    ? rightPosition
                         : sign == -1.0f ? leftPosition
                                         : forwardPosition;
  for (;;) {
    platform::GameObject* body = _helicopter.get();
    if (!body) co_return;
    platform::Transform& t = body->transform();
    const Vector3 forward = t.forward();
    if (math::Angle(forward, target) <= 1.0f) break;
    // _speedRotate is in radians per second: at 1 and a frame of 0.02 s the step is 0.02 radians,
    // about 1.15 degrees.
    const float maxRadians = _speedRotate * platform::Time::deltaTime();
    Vector3 turned;
    // Going from rightPosition to leftPosition is such a half turn, where the shortest way round
    // has no single axis.
    if (math::Angle(forward, target) > 179.0f) {
      // Straight behind: turn about the vertical, so the helicopter stays level.
      turned = math::AngleAxis(maxRadians * math::kRad2Deg, math::kUp) * forward;
    } else {
      turned = math::RotateTowards(forward, target, maxRadians, 0.0f);
    }
    t.SetRotation(math::LookRotation(turned, math::kUp));
    co_await platform::NextFrame();
  }
  // Reached only when a turn is completed, so a turn replaced through TurnTo starts nobody's
  // attack.
  if (sign == 1.0f) {
    if (Enemy* left = _leftPassanger.get()) left->StartAttackInFight();
  } else if (sign == -1.0f) {
    if (Enemy* right = _rightPassanger.get()) right->StartAttackInFight();
  } else {
    // Until this is set, GetDamage ignores all hits on the helicopter.
    _canGetDamage = true;
    if (HelicopterShoot* gun = _helicopterShoot.get()) gun->StartShoot();
  }
}

void BossHelicopter::LeftPassangerDied(Aggressor* /*aggressor*/) {
  if (Enemy* left = _leftPassanger.get()) left->transform().SetParent(nullptr, true);
  TurnTo(-1.0f);
}

void BossHelicopter::RightPassangerDied(Aggressor* /*aggressor*/) {
  if (Enemy* right = _rightPassanger.get()) right->transform().SetParent(nullptr, true);
  TurnTo(0.0f);
}

platform::Routine BossHelicopter::Wiggle() {
  if (platform::GameObject* body = _helicopter.get())
    StartRoutine(WigglePosition(body->transform().position()));
  for (;;) {
    platform::GameObject* body = _helicopter.get();
    if (!body) co_return;
    platform::Transform& t = body->transform();
    // The share of the remaining way covered in this frame, capped at 1 so a long frame cannot
    // overshoot. With a _wiggleSpeed of 2 and a frame of 0.02 s it is 0.04, so a gap of 1 unit
    // shrinks to 0.96.
    const float f = math::Clamp(platform::Time::deltaTime() * _wiggleSpeed, 0.0f, 1.0f);
    t.SetPosition(t.position() + (_targetPosition - t.position()) * f);
    co_await platform::NextFrame();
  }
}

platform::Routine BossHelicopter::WigglePosition(Vector3 start) {
  float s = 1.0f;
  for (;;) {
    // Flipped before use, so the first target lies below the start if the amplitudes are positive:
    // from a height of 10 with r at 0.5 the targets are 9.5, then 10.5.
    s = -s;
    const float r = platform::Random::Shared().Range(minAmplitude, maxAmplitude);
    _targetPosition = start + Vector3(0.0f, s * r, 0.0f);
    co_await platform::WaitForSeconds(1.0f);
  }
}

void BossHelicopter::GetDamage(int /*damage*/, bool /*byArrow*/) {
  if (!_canGetDamage || _wreck.invulnerable) return;
  _wreck.invulnerable = true;
  const int n = hitCount++;
  switch (n) {
    case 0:
      ShowHit();
      StartRoutine(ChangeModelWait(hitColorTime));
      break;
    case 1:
      ShowHit();
      _smokeCor = StartRoutine(StartSmoke());
      break;
    case 2:
      if (HelicopterShoot* gun = _helicopterShoot.get()) gun->StopShoot();
      ShowHit();
      Fall();
      break;
    default:
      break;
  }
  // The third hit only starts the fall, so the window can end as usual after it; a further hit
  // then has n at 3 and matches no stage.
  if (gameObject().activeInHierarchy()) StartRoutine(ReturnVulnerability());
}

void BossHelicopter::Freeze(float /*time*/, bool byArrow) {
  GetDamage(1, byArrow);
}

void BossHelicopter::Fall() {
  _falling = true;
  StartRoutine(CheckPosition());
  if (platform::RigidBody* rb = _rb.get()) {
    rb->SetUseGravity(true);
    rb->SetKinematic(false);
  }
}

platform::Routine BossHelicopter::CheckPosition() {
  for (;;) {
    platform::GameObject* body = _helicopter.get();
    platform::GameObject* floor = _destroyPosition.get();
    if (!body || !floor) co_return;
    // Compares heights instead of waiting for a contact, so the end of the fall does not depend on
    // a collision.
    if (body->transform().position().y < floor->transform().position().y) {
      Dead();
      co_return;
    }
    co_await platform::NextFrame();
  }
}

void BossHelicopter::Dead() {
  Aggressor::Dead();
  if (_explosed) return;
  // Set before the blast, so Dead explodes the helicopter once even if it is called again.
  _explosed = true;
  if (_smokeCor) StopRoutine(_smokeCor);
  _wreck.HideSmoke();
  // The blast goes off on the ground under the helicopter.
  const Vector3 own = transform().position();
  const platform::GameObject* floor = _destroyPosition.get();
  // The blast keeps its own x and z and takes the floor's height: at (4, 7, 2) over a floor at 0
  // it goes off at (4, 0, 2). Without a floor object it stays at 7.
  const float height = floor ? floor->transform().position().y : own.y;
  ::Explose::SetOff(*this, "BossHelicopter", _explose, Vector3(own.x, height, own.z), _damage,
                    _radius, GetComponent<platform::Collider>());
  DeadFinish();
}

void BossHelicopter::DeadFinish() {
  platform::SoundEmitter::StopOn(&gameObject(), "rotor");
  gameObject().SetActive(false);
}
