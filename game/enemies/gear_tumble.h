#pragma once
// A weapon that comes off an enemy drops as a loose body at once: awake, and turning a
// little about its own sideways axis, so that a long piece like a bow tips over as it
// falls instead of landing on its end and staying there.

#include "platform/physics/rigid_body.h"
#include "platform/scene/transform.h"

inline void Tumble(platform::RigidBody& body, const platform::Transform& piece) {
  constexpr float kTurn = 3.0f;  // radians per second
  body.WakeUp();
  if (glm::length(body.angularVelocity()) < kTurn) body.SetAngularVelocity(piece.right() * kTurn);
}
