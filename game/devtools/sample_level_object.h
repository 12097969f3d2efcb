#pragma once
// A clickable object of the template sample level: a press on its collider raises OnClick.

#include "platform/events/event.h"
#include "platform/scene/component.h"
#include "platform/ui/pointer_event_data.h"

class SampleLevelObject : public platform::Component, public platform::IPointerDownHandler {
 public:
  platform::Event<> OnClick;

  void OnPointerDown(const platform::PointerEventData& /*data*/) override { OnClick.Raise(); }
};
