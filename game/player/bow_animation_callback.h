#pragma once
// Sits next to the bow's animator and turns the pull clip's "MaxTension" event (the bow at
// full draw) into an event.

#include <string_view>

#include "platform/events/event.h"
#include "platform/scene/component.h"

class BowAnimationCallback : public platform::Component {
 public:
  platform::Event<> OnMaxTension;

  void MaxTension() { OnMaxTension.Raise(); }

  bool ReceiveMessage(std::string_view operation) override;
};
