#pragma once
// Keeps a list of every global event channel that ever had a subscriber.

#include <vector>

#include "game/core/global_events_base.h"

class GlobalEventsMaitenance {
 public:
  static void RegisterNewEventSystem(GlobalEventsBase* eventSystem);
  static const std::vector<GlobalEventsBase*>& globalEvents();
};
