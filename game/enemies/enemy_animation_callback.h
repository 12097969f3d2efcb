#pragma once
// Sits next to the enemy's animator and turns the clips' named events into events:
// "Shoot" marks the frame a shot leaves, "EndReacting" the end of a reaction.

#include <string_view>

#include "platform/events/event.h"
#include "platform/scene/component.h"

class EnemyAnimationCallback : public platform::Component {
 public:
  platform::Event<> OnShoot;
  platform::Event<> OnEndReacting;

  void Shoot() { OnShoot.Raise(); }
  void EndReacting() { OnEndReacting.Raise(); }

  bool ReceiveMessage(std::string_view operation) override {
    if (operation == "Shoot") {
      Shoot();
      return true;
    }
    if (operation == "EndReacting") {
      EndReacting();
      return true;
    }
    return false;
  }
};
