#include "game/core/global_events_maitenance.h"

#include <algorithm>

namespace {
std::vector<GlobalEventsBase*>& List() {
  static std::vector<GlobalEventsBase*> list;
  return list;
}
}  // namespace

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEventsBase* eventSystem) {
  auto& list = List();
  if (!eventSystem || std::find(list.begin(), list.end(), eventSystem) != list.end()) return;
  list.push_back(eventSystem);
}

const std::vector<GlobalEventsBase*>& GlobalEventsMaitenance::globalEvents() {
  return List();
}
