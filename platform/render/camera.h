#pragma once
// A perspective camera looking along its object's forward (+Z), with screen and world
// conversions in pixels (origin bottom-left, y up, as Input reports touches).
//
// Renderer note: cameras are listed by `world.GetSystem<RenderRegistry>().cameras()`; draw
// the scene from `Camera::main()` with `projectionMatrix()` * `viewMatrix()` (left-handed,
// clip depth -1..1 as OpenGL expects) and clear to `backgroundColor`.

#include "platform/render/color.h"
#include "platform/render/ray.h"
#include "platform/scene/component.h"

namespace platform {

class Camera : public Component {
 public:
  // Vertical field of view in degrees (clamped to 1..179 when read).
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  // Cameras with a higher depth draw later.
  float depth = 0.0f;

  // The enabled camera tagged "MainCamera" (the first one listed when none is tagged), or
  // null when there is no camera.
  static Camera* main();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;

  // x, y in pixels; z is the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // Inverse of WorldToScreenPoint: z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Ray ScreenPointToRay(const Vector2& screen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace platform
