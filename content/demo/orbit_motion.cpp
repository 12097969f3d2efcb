/*
 * Recomputes position and rotation from accumulated angles each frame, overwriting whatever else
 * moved the object.
 */
#include "content/demo/orbit_motion.h"

#include <cmath>

#include "platform/core/time.h"
#include "platform/scene/transform.h"

namespace content {

using platform::Vector3;
namespace math = platform::math;

void OrbitMotion::Update() {
  const float dt = platform::Time::deltaTime();
  time_ += dt;
  // Wrapping keeps the angle small over long runs: 350 plus a step of 18 becomes 8.
  angle_ = math::Repeat(angle_ + degreesPerSecond * dt, 360.0f);
  spin_ = math::Repeat(spin_ + spinDegreesPerSecond * dt, 360.0f);
  const float a = angle_ * math::kDeg2Rad;
  const Vector3 offset(std::sin(a) * radius, std::sin(time_ * 2.0f) * bobHeight,
                       std::cos(a) * radius);
  transform().SetPosition(center + offset);
  if (radius > 0.0f && faceAlongPath) {
    // The direction of travel for a growing angle: at angle 0 the object is at +z and moves toward
    // +x. A negative speed flips it.
    const Vector3 along(std::cos(a), 0.0f, -std::sin(a));
    // Here the spin is applied first, as a roll about the flight direction; in the other branch it
    // turns about the vertical axis.
    transform().SetRotation(math::LookRotation(degreesPerSecond >= 0.0f ? along : -along) *
                            math::Euler(0.0f, 0.0f, spin_));
  } else {
    transform().SetRotation(math::Euler(0.0f, spin_, 0.0f));
  }
}

}  // namespace content
