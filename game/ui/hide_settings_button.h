#pragma once
// Reports presses that land on it (the moment the pointer goes down, not the release).

#include "platform/events/event.h"
#include "platform/scene/world.h"
#include "platform/ui/pointer_event_data.h"

class HideSettingsButton : public platform::Component, public platform::IPointerDownHandler {
 public:
  platform::Event<> OnClick;

  void OnPointerDown(const platform::PointerEventData& data) override;
};
