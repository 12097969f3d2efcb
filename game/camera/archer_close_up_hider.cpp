#include "game/camera/archer_close_up_hider.h"

#include <algorithm>
#include <limits>

#include "platform/render/render_registry.h"
#include "platform/scene/game_object.h"
#include "platform/scene/world.h"

using platform::Renderer;
using platform::Vector3;

namespace {

float DistanceToBox(const platform::Bounds& box, const Vector3& point) {
  const Vector3 nearest = glm::clamp(point, box.min(), box.max());
  return glm::length(point - nearest);
}

// A distance the surface's world box cannot be nearer than: the same box worked out from
// its centre and the transform's absolute axes (a quarter of the work of its corners),
// widened well past the rounding in either way of working it out.
float NoNearerThan(const Renderer& r, const Vector3& point) {
  const platform::Bounds local = r.localBounds();
  const platform::Matrix4& m = r.transform().localToWorldMatrix();
  const Vector3 center = Vector3(m * platform::Vector4(local.center, 1.0f));
  const Vector3 extents = glm::abs(Vector3(m[0])) * local.extents.x +
                          glm::abs(Vector3(m[1])) * local.extents.y +
                          glm::abs(Vector3(m[2])) * local.extents.z;
  const Vector3 reach = glm::abs(center) + extents;
  const float slack = 1e-4f * (1.0f + std::max({reach.x, reach.y, reach.z}));
  return DistanceToBox(platform::Bounds(center, 2.0f * (extents + Vector3(slack))), point);
}

// The nearest of `nearest` and the distance to `r`'s world box; surfaces that cannot come
// nearer than what was found are not measured exactly.
float Nearer(float nearest, const Renderer& r, const Vector3& point) {
  if (NoNearerThan(r, point) >= nearest) return nearest;
  return std::min(nearest, DistanceToBox(r.bounds(), point));
}

}  // namespace

void ArcherCloseUpHider::SetParts(const Parts& parts) {
  _archer = parts.archer;
  _camera = parts.camera;
  _ignored = parts.ignored;
}

void ArcherCloseUpHider::Gather(std::vector<Renderer*>& out) const {
  out.clear();
  if (!_archer) return;
  const platform::Transform* ignored = _ignored ? &_ignored->transform() : nullptr;
  _archer->GetComponentsInChildren(_found);
  for (Renderer* r : _found) {
    if (ignored && r->transform().IsChildOf(*ignored)) continue;
    out.push_back(r);
  }
}

void ArcherCloseUpHider::LateUpdate() {
  ReleaseStrays();
  if (!_archer || !_camera) return;
  // Nothing sees the surfaces: keep them all shown and skip the measuring.
  if (const auto* registry = world().FindSystem<platform::RenderRegistry>();
      registry && !registry->framesDrawn()) {
    if (_hidden) ShowAll();
    return;
  }
  const Vector3 eye = _camera->transform().position();
  Gather(_scratch);
  float nearest = std::numeric_limits<float>::max();
  // Hidden surfaces are measured too, so the archer reappears only once the camera has
  // really moved away from all of them.
  for (const auto& hidden : _hiddenRenderers)
    if (const Renderer* r = hidden.get()) nearest = Nearer(nearest, *r, eye);
  for (const Renderer* r : _scratch)
    nearest = Nearer(nearest, *r, eye);
  _distance = nearest;
  if (nearest < kHideDistance) {
    Hide(_scratch);
  } else if (_hidden) {
    ShowAll();
  }
}

void ArcherCloseUpHider::Hide(const std::vector<Renderer*>& renderers) {
  _hidden = true;
  for (Renderer* r : renderers) {
    if (!r->enabled()) continue;  // already hidden by us, or by whoever owns it
    r->SetEnabled(false);
    _hiddenRenderers.emplace_back(r);
  }
}

void ArcherCloseUpHider::ShowAll() {
  _hidden = false;
  for (auto& hidden : _hiddenRenderers)
    if (Renderer* r = hidden.get()) r->SetEnabled(true);
  _hiddenRenderers.clear();
}

void ArcherCloseUpHider::ReleaseStrays() {
  if (_hiddenRenderers.empty()) return;
  const platform::Transform* archer = _archer ? &_archer->transform() : nullptr;
  auto stray = [archer](platform::Ref<Renderer>& hidden) {
    Renderer* r = hidden.get();
    if (!r) return true;
    if (archer && r->transform().IsChildOf(*archer)) return false;
    r->SetEnabled(true);
    return true;
  };
  _hiddenRenderers.erase(std::remove_if(_hiddenRenderers.begin(), _hiddenRenderers.end(), stray),
                         _hiddenRenderers.end());
}

void ArcherCloseUpHider::OnDisable() {
  ShowAll();
}
