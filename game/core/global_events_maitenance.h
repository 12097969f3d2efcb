#pragma once
// Keeps a list of every global event channel of the running world that ever had a
// subscriber (a new world starts with an empty list).

#include <vector>

#include "game/core/global_events_base.h"

class GlobalEventsMaitenance {
 public:
  static void RegisterNewEventSystem(GlobalEventsBase* eventSystem);
  static const std::vector<GlobalEventsBase*>& globalEvents();
};
