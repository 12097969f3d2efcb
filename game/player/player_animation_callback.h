#pragma once
// Sits next to the archer's animator and turns its clip events into events: "StartPulling"
// when the draw reaches for the string, "Shoot" at the release.

#include <string_view>

#include "platform/events/event.h"
#include "platform/scene/component.h"

class PlayerAnimationCallback : public platform::Component {
 public:
  platform::Event<> OnShoot;
  platform::Event<> OnStartPulling;

  void Shoot() { OnShoot.Raise(); }
  void StartPulling() { OnStartPulling.Raise(); }

  bool ReceiveMessage(std::string_view operation) override;
};
