/*
 * Records where a moving object has been as a list of timed points, and computes width and colour
 * from a point's age. Tick drops expired points even when emitting is off, so a stopped trail
 * still fades out.
 */
#include "platform/render/trail_renderer.h"

#include "platform/render/render_registry.h"
#include "platform/scene/world.h"

namespace platform {

void TrailRenderer::OnEnable() {
  world().GetSystem<RenderRegistry>().Add(this);
}
void TrailRenderer::OnDisable() {
  world().GetSystem<RenderRegistry>().Remove(this);
}

void TrailRenderer::Clear() {
  points_.clear();
}

Vector3 TrailRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return transform().position();
  return points_[static_cast<size_t>(index)].position;
}

float TrailRenderer::WidthAt(float age) const {
  // An age of 0.25 over a time of 0.5 gives k = 0.5; a zero time counts as fully aged.
  const float k = time > 0.0f ? math::Clamp01(age / time) : 1.0f;
  return math::Lerp(startWidth, endWidth, k);
}

Color TrailRenderer::ColorAt(float age) const {
  const float k = time > 0.0f ? math::Clamp01(age / time) : 1.0f;
  return Color::Lerp(startColor, endColor, k);
}

void TrailRenderer::Tick(double now) {
  // Expire from the old end.
  size_t drop = 0;
  // Points are stored oldest first, so the scan can stop at the first live one.
  while (drop < points_.size() && now - points_[drop].time >= static_cast<double>(time))
    ++drop;
  if (drop > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
  if (!emitting) return;
  const Vector3 here = transform().position();
  if (points_.empty() || math::Distance(points_.back().position, here) >= minVertexDistance) {
    points_.push_back({here, now});
  }
}

}  // namespace platform
