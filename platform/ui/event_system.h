#pragma once
// Routes the primary pointer (the first touch, or else the left mouse button) to the
// interface each frame, before Update: hit-tests it against the graphics (front to back:
// higher sorting order first, then later siblings), respecting canvas groups; presses and
// releases reach the pointer handlers of the hit object or its nearest ancestor that has
// one; a press on a selectable makes it the selected element. A press that hits no
// interface element goes through the camera ray to the scene raycaster, if one is set.

#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/world_system.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/ui/scene_pointer_raycaster.h"

namespace platform {

class World;
class Graphic;

class EventSystem : public WorldSystem {
 public:
  SystemPriority priority() const override { return SystemPriority::kEventSystem; }
  explicit EventSystem(World& world);

  // The current world's event system (made on first use).
  static EventSystem& current();

  void OnFrameStart() override;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  void SetSelectedGameObject(GameObject* object) { selected_ = object; }
  // Whether the primary pointer went down this frame (on anything, or on nothing).
  bool pointerDownThisFrame() const { return downThisFrame_; }
  bool pointerUpThisFrame() const { return upThisFrame_; }
  bool pointerHeld() const { return held_; }
  // Whether the primary pointer is over an interface element that blocks input. The
  // interface is hit-tested when this is asked (once a frame at most), not every frame.
  bool IsPointerOverGameObject() const;
  const PointerEventData& pointer() const { return data_; }

  // The topmost interface element at a screen point that takes hits (null if none).
  GameObject* RaycastInterface(const Vector2& screen) const;

  // Not owned; pass null to remove. Casts reach `sceneRayDistance` units.
  void SetSceneRaycaster(ScenePointerRaycaster* raycaster) { sceneRaycaster_ = raycaster; }
  float sceneRayDistance = 1000.0f;

  // Input off (the developer panel swallows input while it is open).
  bool enabled = true;

 private:
  void Process();
  void Press(const Vector2& position);
  void Release(const Vector2& position);
  void Drag(const Vector2& position);

  World& world_;
  mutable std::vector<Graphic*> scratch_;
  PointerEventData data_;
  Ref<GameObject> selected_;
  Ref<GameObject> pressed_;  // took the down event
  Ref<GameObject> clickTarget_;
  Ref<GameObject> dragTarget_;
  bool held_ = false;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
  // Where the pointer was at the frame start, and the hit test there once something asked.
  Vector2 overPosition_{0.0f};
  bool overPresent_ = false;
  mutable bool overKnown_ = true;
  mutable bool overUi_ = false;
  ScenePointerRaycaster* sceneRaycaster_ = nullptr;
  // Fingers down at the end of the last frame.
  std::vector<int> knownFingers_;
};

}  // namespace platform
