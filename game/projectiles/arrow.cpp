#include "game/projectiles/arrow.h"

#include "game/core/i_damagable.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/world.h"

void Arrow::Awake() {
  if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(false);
}

void Arrow::StartFly(const platform::Vector3& targetPosition) {
  transform().SetParent(nullptr);
  if (auto* collider = GetComponent<platform::Collider>()) collider->SetEnabled(true);
  const platform::Vector3 toTarget = targetPosition - transform().position();
  if (glm::length(toTarget) > 1e-6f) transform().SetForward(toTarget);
  if (auto* rb = GetComponent<platform::RigidBody>()) {
    rb->AddForce(transform().forward() * _speed, platform::ForceMode::Impulse);
  }
  _waitFly = StartRoutine(WaitFly());
}

platform::Routine Arrow::WaitFly() {
  co_await platform::WaitForSeconds(_lifeTime);
  EndFly(false);
}

void Arrow::OnContactBegin(const platform::Contact& contact) {
  if (_giveDamage) return;
  _giveDamage = true;
  if (contact.otherObject) {
    if (auto* damagable = contact.otherObject->GetComponent<IDamagable>()) {
      GiveDamage(damagable, false, false);
    }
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
  if (_flyEnded) return;
  _flyEnded = true;
  OnEndFly.Raise(_headshot, explodeReward);
  world().Destroy(&gameObject());
}
