#pragma once
// Raises `onPointerDown` when a press lands on its object (or, through the camera ray, on
// the object's collider), and `onPointerUp` when that press ends.

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_data.h"

namespace platform {

class PointerDownTrigger : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  Event<const PointerEventData&> onPointerDown;
  Event<const PointerEventData&> onPointerUp;

  void OnPointerDown(const PointerEventData& data) override {
    if (isActiveAndEnabled()) onPointerDown.Raise(data);
  }
  void OnPointerUp(const PointerEventData& data) override {
    if (isActiveAndEnabled()) onPointerUp.Raise(data);
  }
};

}  // namespace platform
