#pragma once
// How the event system reaches scene objects: a press that lands on no interface element
// is cast as a ray from the main camera through the pointer, and the object hit receives
// the pointer handlers of its components (then its parents'). Physics provides the cast;
// install one with EventSystem::SetSceneRaycaster.

#include "platform/render/ray.h"

namespace platform {

class GameObject;

struct ScenePointerHit {
  GameObject* object = nullptr;
  Vector3 point{0.0f};
  float distance = 0.0f;
};

class ScenePointerRaycaster {
 public:
  virtual ~ScenePointerRaycaster() = default;
  // The nearest object hit within `maxDistance`; false when nothing was hit.
  virtual bool Raycast(const Ray& ray, float maxDistance, ScenePointerHit& hit) = 0;
};

}  // namespace platform
