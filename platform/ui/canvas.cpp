/*
 * Works out the scale between screen pixels and reference units afresh on each call, and keeps the
 * canvas in the world's registry while it is enabled.
 */
#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/scene/world.h"
#include "platform/ui/canvas_registry.h"
#include "platform/ui/event_system.h"

namespace platform {

// At least one pixel each way, which keeps the logarithms in scaleFactor finite.
Vector2 Canvas::screenSize() const {
  const Input& in = world().input();
  return Vector2(static_cast<float>(std::max(in.screenWidth(), 1)),
                 static_cast<float>(std::max(in.screenHeight(), 1)));
}

float Canvas::scaleFactor() const {
  const Vector2 screen = screenSize();
  const float rw = referenceResolution.x > 0.0f ? referenceResolution.x : 1080.0f;
  const float rh = referenceResolution.y > 0.0f ? referenceResolution.y : 1920.0f;
  const float m = math::Clamp01(matchWidthOrHeight);
  const float logW = std::log2(screen.x / rw);
  const float logH = std::log2(screen.y / rh);
  // A 2160x960 screen against 1080x1920 at match 0.5 blends 1 and -1 to 0, giving scale 1.
  return std::exp2(logW + (logH - logW) * m);
}

Rect Canvas::canvasRect() const {
  const Vector2 size = screenSize() / scaleFactor();
  return Rect{0.0f, 0.0f, size.x, size.y};
}

void Canvas::OnEnable() {
  world().GetSystem<CanvasRegistry>().Add(this);
}
void Canvas::OnDisable() {
  world().GetSystem<CanvasRegistry>().Remove(this);
}

}  // namespace platform
