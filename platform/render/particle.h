#pragma once
// One simulated particle. Positions are in the system's simulation space (see
// ParticleSystem::simulationSpace()).

#include "platform/math/math.h"
#include "platform/render/color.h"

namespace platform {

struct Particle {
  Vector3 position{0.0f};
  Vector3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float startSize = 1.0f;
  float size = 1.0f;
  Color startColor = Color::White();
  Color color = Color::White();
  // Pieces (ParticleRenderMode::Chunk) turn: their orientation and spin in radians per
  // second about a world axis.
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 angularVelocity{0.0f};
  // Lying on the collision floor, done bouncing and sliding.
  bool resting = false;

  float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace platform
