#pragma once
// Lets presses reach scene objects: installs itself as the event system's scene
// raycaster and answers with a physics ray cast (default ray-cast layers, triggers
// included), so a tap on a collider reaches the pointer handlers of its object.
// Made with `world.GetSystem<PhysicsPointerRaycaster>()`.

#include "platform/scene/world_system.h"
#include "platform/ui/scene_pointer_raycaster.h"

namespace platform {

class World;

class PhysicsPointerRaycaster : public WorldSystem, public ScenePointerRaycaster {
 public:
  SystemPriority priority() const override { return SystemPriority::kPointerRaycaster; }
  explicit PhysicsPointerRaycaster(World& world);
  bool Raycast(const Ray& ray, float maxDistance, ScenePointerHit& hit) override;
};

}  // namespace platform
