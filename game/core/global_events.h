#pragma once
// Typed global event channels: one channel per payload type, made on the first
// subscription, for messages between parts of the game that hold no reference to each
// other. Channels belong to the running world like its other systems: a new world (a new
// run, or a new test) starts without subscribers, and a world's channels go with it.

#include <functional>
#include <utility>

#include "game/core/global_events_base.h"
#include "game/core/global_events_maitenance.h"
#include "platform/events/event.h"
#include "platform/scene/world.h"

template <class T>
class GlobalEvents final : public GlobalEventsBase {
 public:
  // Made by the world (World::GetSystem); use the static members.
  explicit GlobalEvents(platform::World& /*world*/) {}

  // The running world's channel for T, made when missing.
  static GlobalEvents<T>& EventSystemInstance() {
    return platform::World::Current().GetSystem<GlobalEvents<T>>();
  }

  // Adds a subscriber to the running world's channel; returns the token that removes it.
  static platform::EventToken Subscribe(std::function<void(T)> callback) {
    GlobalEvents<T>& channel = EventSystemInstance();
    if (channel.m_eventBackingDelegate.empty()) {
      GlobalEventsMaitenance::RegisterNewEventSystem(&channel);
    }
    return channel.m_eventBackingDelegate.Subscribe(std::move(callback));
  }
  // Removes a subscriber of the running world's channel. Without a running world or a
  // channel (the world is past its systems, or nobody ever subscribed) there is nothing
  // to remove.
  static void Unsubscribe(platform::EventToken token) {
    if (GlobalEvents<T>* channel = Existing()) channel->m_eventBackingDelegate.Unsubscribe(token);
  }
  // Calls every subscriber of the running world's channel; makes no channel.
  static void Call(T eventData) {
    if (GlobalEvents<T>* channel = Existing()) channel->SafeCall(std::move(eventData));
  }

  void SafeCall(T eventData) const {
    if (m_eventBackingDelegate.empty()) return;
    m_eventBackingDelegate.Raise(std::move(eventData));
  }
  size_t subscriberCount() const { return m_eventBackingDelegate.count(); }

 private:
  static GlobalEvents<T>* Existing() {
    platform::World* world = platform::World::TryCurrent();
    return world ? world->FindSystem<GlobalEvents<T>>() : nullptr;
  }

  platform::Event<T> m_eventBackingDelegate;
};
