#pragma once
// Typed global event channels: one channel per payload type, made on first use, for
// messages between parts of the game that hold no reference to each other.

#include <functional>
#include <utility>

#include "game/core/global_events_base.h"
#include "game/core/global_events_maitenance.h"
#include "platform/events/event.h"

template <class T>
class GlobalEvents final : public GlobalEventsBase {
 public:
  static GlobalEvents<T>& EventSystemInstance() {
    static GlobalEvents<T> channel;
    return channel;
  }

  // Adds a subscriber; returns the token that removes it.
  static platform::EventToken Subscribe(std::function<void(T)> callback) {
    GlobalEvents<T>& channel = EventSystemInstance();
    if (channel.m_eventBackingDelegate.empty()) {
      GlobalEventsMaitenance::RegisterNewEventSystem(&channel);
    }
    return channel.m_eventBackingDelegate.Subscribe(std::move(callback));
  }
  static void Unsubscribe(platform::EventToken token) {
    EventSystemInstance().m_eventBackingDelegate.Unsubscribe(token);
  }
  static void Call(T eventData) { EventSystemInstance().SafeCall(std::move(eventData)); }

  void SafeCall(T eventData) const {
    if (m_eventBackingDelegate.empty()) return;
    m_eventBackingDelegate.Raise(std::move(eventData));
  }
  size_t subscriberCount() const { return m_eventBackingDelegate.count(); }

 private:
  GlobalEvents() = default;
  platform::Event<T> m_eventBackingDelegate;
};
