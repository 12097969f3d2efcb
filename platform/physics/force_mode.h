#pragma once
// How a force passed to a rigid body is applied, and how a body looks for collisions.

namespace platform {

enum class ForceMode {
  Force,           // mass-scaled, applied over the step (units of N)
  Acceleration,    // applied over the step, ignores mass
  Impulse,         // instant, mass-scaled (change of momentum)
  VelocityChange,  // instant, ignores mass
};

enum class CollisionDetectionMode {
  Discrete,
  // Also sweeps the body from its previous to its new pose every step, so a fast small
  // body never passes through what it flies at.
  Continuous,
};

}  // namespace platform
