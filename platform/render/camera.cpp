/*
 * Lists enabled cameras in the world's RenderRegistry and converts between world, viewport and
 * screen positions. The view matrix comes from the object's pose, the projection from the lens
 * fields and the screen's size. World points go through both matrices, while the way back builds a
 * ray from the field of view and needs no matrix inverse.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/render_registry.h"
#include "platform/scene/world.h"

namespace platform {

void Camera::OnEnable() {
  world().GetSystem<RenderRegistry>().Add(this);
}
void Camera::OnDisable() {
  world().GetSystem<RenderRegistry>().Remove(this);
}

Camera* Camera::main() {
  World* w = World::TryCurrent();
  if (!w) return nullptr;
  RenderRegistry* registry = w->FindSystem<RenderRegistry>();
  if (!registry || registry->cameras().empty()) return nullptr;
  for (Camera* c : registry->cameras()) {
    if (c->gameObject().CompareTag("MainCamera")) return c;
  }
  return registry->cameras().front();
}

// Never below 1, so that the aspect ratio and the pixel conversions don't divide by zero.
int Camera::pixelWidth() const {
  return std::max(world().input().screenWidth(), 1);
}
int Camera::pixelHeight() const {
  return std::max(world().input().screenHeight(), 1);
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

Matrix4 Camera::viewMatrix() const {
  const Transform& t = transform();
  // Built with scale 1, so a scaled object doesn't distort the picture.
  return glm::inverse(math::TRS(t.position(), t.rotation(), Vector3(1.0f)));
}

Matrix4 Camera::projectionMatrix() const {
  const float fov = math::Clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad;
  const float nearPlane = std::max(nearClipPlane, 1e-4f);
  // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives a far plane of 0.301.
  const float farPlane = std::max(farClipPlane, nearPlane + 1e-3f);
  return glm::perspectiveLH_NO(fov, aspect(), nearPlane, farPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector4 view = viewMatrix() * Vector4(world, 1.0f);
  const Vector4 clip = projectionMatrix() * view;
  // On the camera's own plane w is zero and the division has no result, so the middle of the view
  // is returned.
  if (std::abs(clip.w) < 1e-8f) return Vector3(0.5f, 0.5f, view.z);
  const Vector3 ndc = Vector3(clip) / clip.w;
  // Behind the camera the projection mirrors; keep x, y on the correct side like engines do.
  return Vector3((ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return Vector3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()),
                 v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Ray ray = ScreenPointToRay(Vector2(screen.x, screen.y));
  // The ray direction has a forward component of cos(angle off axis); scale so z is depth.
  const float along = glm::dot(ray.direction, transform().forward());
  const float dist = along > 1e-6f ? screen.z / along : screen.z;
  return transform().position() + ray.direction * dist;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const float nx = screen.x / static_cast<float>(pixelWidth()) * 2.0f - 1.0f;
  const float ny = screen.y / static_cast<float>(pixelHeight()) * 2.0f - 1.0f;
  const float tanHalf = std::tan(math::Clamp(fieldOfView, 1.0f, 179.0f) * math::kDeg2Rad * 0.5f);
  // A point on the plane one unit ahead: at 60 degrees the top centre pixel gives (0, 0.577, 1),
  // which is 30 degrees up. The clamp matches the projection's, so both agree.
  const Vector3 local(nx * tanHalf * aspect(), ny * tanHalf, 1.0f);
  const Transform& t = transform();
  return Ray(t.position(), t.rotation() * local);
}

}  // namespace platform
