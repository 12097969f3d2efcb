/*
 * Lists the running world's event channels in per-run state, in the order they first gained a
 * subscriber.
 */
#include "game/core/global_events_maitenance.h"

#include <algorithm>

#include "game/core/per_run.h"

namespace {
struct ChannelList {
  std::vector<GlobalEventsBase*> list;
};

std::vector<GlobalEventsBase*>& List() {
  return Vantorel::RunState<ChannelList>().list;
}
}  // namespace

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEventsBase* eventSystem) {
  auto& list = List();
  // Subscribe registers a channel whenever it finds it empty, so repeats arrive here and are
  // dropped.
  if (!eventSystem || std::find(list.begin(), list.end(), eventSystem) != list.end()) return;
  list.push_back(eventSystem);
}

const std::vector<GlobalEventsBase*>& GlobalEventsMaitenance::globalEvents() {
  return List();
}
