#pragma once
// One simulated particle. Positions are in the system's simulation space (see
// ParticleSystem::simulationSpace()).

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

  float normalizedAge() const { return lifetime > 0.0f ? age / lifetime : 1.0f; }
};

}  // namespace platform
