#pragma once
// Base of every prop that reacts to hits (arrow boxes, breakables, dynamite): each hit first
// raises OnInteract, which the wave owning the prop uses to start its fight early.

#include "platform/events/event.h"
#include "platform/scene/component.h"

class InteractionObjects : public platform::Component {
 public:
  platform::Event<> OnInteract;

  void Interact() {
    if (!OnInteract.empty()) OnInteract.Raise();
  }
};
