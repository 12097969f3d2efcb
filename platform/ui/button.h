#pragma once
// A pressable element: clicks when a press that began on it is released over it while it
// is interactable, calling its listeners in the order they were added.

#include "platform/events/event.h"
#include "platform/ui/selectable.h"

namespace platform {

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(const PointerEventData& data) override;
  // Clicks as if pressed and released (ignored when not interactable).
  void Press();
};

}  // namespace platform
