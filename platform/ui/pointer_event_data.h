#pragma once
// What pointer handlers receive, and the handler interfaces a component can implement to
// take presses on interface elements (or on scene objects hit through the camera).

#include "platform/math/math.h"

namespace platform {

class GameObject;

struct PointerEventData {
  // The finger id of the touch, or -1 for the mouse.
  int pointerId = -1;
  Vector2 position{0.0f};       // screen pixels
  Vector2 pressPosition{0.0f};  // where the current press began
  Vector2 delta{0.0f};
  // The object under the pointer (interface element or scene object).
  GameObject* hitObject = nullptr;
  // The object that took the press (its down handler), while pressed.
  GameObject* pressObject = nullptr;
  // Scene hits: the world point and distance along the camera ray.
  bool sceneHit = false;
  Vector3 worldPosition{0.0f};
  float distance = 0.0f;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEventData& data) = 0;
};

// Released over the same object that took the press.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEventData& data) = 0;
};

// Pointer moved while pressed on this object.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEventData& data) = 0;
};

}  // namespace platform
