/*
 * Gathers the bone bodies at Awake and holds them still, then releases them together in a one-way
 * switch to physics.
 */
#include "game/enemies/ragdoll.h"

#include "game/enemies/armor.h"
#include "game/enemies/weapon.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_emitter.h"
#include "platform/physics/rigid_body.h"

void Ragdoll::Awake() {
  _animator = GetComponent<platform::Animator>();
  rbParts.clear();
  for (platform::RigidBody* rb : GetComponentsInChildren<platform::RigidBody>()) {
    // Worn armour and held weapons ride on the bones but drop by their own rules.
    if (rb->GetComponent<Armor>() || rb->GetComponent<Weapon>()) continue;
    rb->SetKinematic(true);
    rb->SetUseGravity(false);
    rbParts.emplace_back(rb);
  }
}

void Ragdoll::TurnOnRagdoll() {
  // Makes the fall one-shot: a second call neither replays the sound nor pushes the body again.
  if (_dead) return;
  _dead = true;
  platform::SoundEmitter::PlayOn(&gameObject(), "fall");
  for (const auto& part : rbParts) {
    if (platform::RigidBody* rb = part.get()) {
      rb->SetUseGravity(true);
      rb->SetKinematic(false);
    }
  }
  // An animator left running would keep writing its poses over the bones that physics now moves.
  if (platform::Animator* a = _animator.get()) a->SetEnabled(false);
  // The push follows the release because a kinematic body does not respond to forces.
  if (!rbParts.empty() && platform::math::SqrMagnitude(_fallPush) > 0.0f) {
    if (platform::RigidBody* first = rbParts.front().get())
      first->AddForce(transform().TransformDirection(_fallPush), platform::ForceMode::Impulse);
  }
}
