/*
 * Carries an arrow from the bow to its end. Awake keeps it kinematic with its collider off, and
 * StartFly releases it with an impulse and starts a lifetime routine. The first contact decides
 * the rest: an enemy part takes damage at once while the arrow lingers for a delayed end, and
 * other contacts end it immediately. All paths finish in EndFly, which reports the result and
 * destroys the object. _giveDamage and _flyEnded are one-way flags that keep the hit and the end
 * from happening twice.
 */
#include "game/projectiles/arrow.h"

#include "game/core/fight_signals.h"
#include "game/core/i_damagable.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/player/player.h"
#include "game/pools/fx_presenter.h"
#include "game/services/my_vibration.h"
#include "platform/audio/sound_emitter.h"
#include "platform/core/debug_log.h"
#include "platform/render/trail_renderer.h"
#include "platform/scene/world.h"

using Vantorel::MyHapticTypes;
using Vantorel::MyVibration;

void Arrow::Awake() {
  _rb = GetComponent<platform::RigidBody>();
  _collider = GetComponent<platform::Collider>();
  if (!_rb || !_collider)
    platform::DebugLog::LogError("[Arrow] " + name() +
                                 " needs a rigid body and a collider on its own object");
  if (platform::Collider* collider = _collider.get()) collider->SetEnabled(false);
  // Held on the bow until it is loosed.
  if (platform::RigidBody* rb = _rb.get()) rb->SetKinematic(true);
}

void Arrow::StartFly(const platform::Vector3& targetPosition) {
  // Detached before aiming, so the bow's movement no longer carries the arrow.
  transform().SetParent(nullptr, true);
  if (platform::Collider* collider = _collider.get()) collider->SetEnabled(true);
  const platform::Vector3 toTarget = targetPosition - transform().position();
  // A target practically at the arrow's own position gives no usable direction, so the arrow keeps
  // the way it already faces.
  if (platform::math::Magnitude(toTarget) > 1e-5f) transform().SetForward(toTarget);
  // Trails start at the launch point, not where the bow carried the arrow while aiming.
  for (platform::TrailRenderer* trail : GetComponentsInChildren<platform::TrailRenderer>()) {
    trail->Clear();
    trail->emitting = true;
  }
  if (platform::RigidBody* rb = _rb.get()) {
    // Must precede the impulse, because a kinematic body does not respond to forces.
    rb->SetKinematic(false);
    rb->AddForce(transform().forward() * _speed, platform::ForceMode::Impulse);
  }
  _waitFly = StartRoutine(WaitFly());
}

platform::Routine Arrow::WaitFly() {
  co_await platform::WaitForSeconds(_lifeTime);
  EndFly(false);
}

platform::Routine Arrow::WaitEndFly(float time) {
  co_await platform::WaitForSeconds(time);
  bool explodeReward = false;
  if (::EnemyPart* part = _enemyPart.get()) {
    // Read after the wait, not at the hit, so it reflects the enemy's state at the end. If the
    // part, body or enemy is gone by then, the reward stays false.
    if (EnemyBody* body = part->EnemyBody()) {
      if (Enemy* enemy = body->Enemy()) explodeReward = enemy->ExplodeReward;
    }
  }
  EndFly(explodeReward);
}

// What the hit sounds like: the struck object's own "struck" cue when it has one (wood,
// metal), otherwise the arrow's for a head, a body or the ground.
void Arrow::PlayHitSound(platform::GameObject* struck, bool enemyPart, bool head) {
  platform::SoundEmitter::StopOn(&gameObject(), "flight");
  if (struck) {
    platform::SoundEmitter* own = platform::SoundEmitter::Of(*struck);
    if (own && own->Cue("struck")) {
      own->Play("struck");
      return;
    }
  }
  // Head is tested before enemyPart, since a head hit passes both as true.
  platform::SoundEmitter::PlayOn(&gameObject(), head        ? "head_shot"
                                                : enemyPart ? "hit_flesh"
                                                            : "hit_ground");
}

void Arrow::OnContactBegin(const platform::Contact& contact) {
  // One arrow deals damage at most once; further contacts, even in the same physics step, stop
  // here.
  if (_giveDamage) return;
  _giveDamage = true;
  if (platform::Collider* collider = _collider.get()) collider->SetEnabled(false);
  // Hides whichever child comes first, so the order of children in the arrow's template matters.
  if (transform().childCount() > 0) transform().GetChild(0)->gameObject().SetActive(false);

  IDamagable* damagable =
      contact.otherObject ? contact.otherObject->GetComponent<IDamagable>() : nullptr;
  ::EnemyPart* part =
      contact.otherObject ? contact.otherObject->GetComponent<::EnemyPart>() : nullptr;
  const platform::Vector3 at = transform().position();
  const platform::Quaternion neutral = platform::math::Identity();
  // Needs both components on the struck object. A damagable without a part takes the shorter path
  // below, and a part without a damagable is treated like plain ground.
  if (damagable && part) {
    _enemyPart = part;
    // The lifetime routine has to stop before its handle is replaced; otherwise it could end the
    // arrow during the wait, with no reward reported.
    if (_waitFly) StopRoutine(_waitFly);
    FxPresenter* fx = FxPresenter::Instance();
    if (part->PartType() == EnemyPartType::Head) {
      _headshot = true;
      if (fx) fx->SpawnEnemyHeadshotFx(at, neutral);
    } else if (fx) {
      fx->SpawnEnemyHitFx(at, neutral);
    }
    world().GetSystem<FightSignals>().OnArrowStruck.Raise(_headshot);
    PlayHitSound(contact.otherObject, true, _headshot);
    Player* player = Player::Instance();
    // Without a player the arrow stays for 0.75 seconds before it ends.
    _waitFly = StartRoutine(WaitEndFly(player ? player->TimeLookAtEnemyDie() : 0.75f));
    GiveDamage(damagable, true, _headshot);
    MyVibration::Haptic(MyHapticTypes::Selection);
    EffectBeforeDie();
    GetCollision(contact);
    return;
  }
  PlayHitSound(contact.otherObject, false, false);
  if (damagable) {
    if (FxPresenter* fx = FxPresenter::Instance()) fx->SpawnEnemyHitFx(at, neutral);
    world().GetSystem<FightSignals>().OnArrowStruck.Raise(false);
    GiveDamage(damagable, false, false);
    MyVibration::Haptic(MyHapticTypes::Selection);
  } else {
    MyVibration::Haptic(MyHapticTypes::LightImpact);
  }
  EffectBeforeDie();
  GetCollision(contact);
  EndFly(false);
}

void Arrow::GiveDamage(IDamagable* damagable, bool /*enemy*/, bool /*headshot*/) {
  damagable->GetDamage(damage, true);
}

void Arrow::GetCollision(const platform::Contact& /*other*/) {}

void Arrow::EffectBeforeDie() {}

void Arrow::EndFly(bool explodeReward) {
  // A hit that ends the arrow at once does not stop the lifetime routine, so a second call must do
  // nothing.
  if (_flyEnded) return;
  _flyEnded = true;
  // Raised before the destroy call, so listeners run while the arrow still exists. An arrow that
  // timed out without a hit reports false for both values.
  OnEndFly.Raise(_headshot, explodeReward);
  world().Destroy(&gameObject());
}
