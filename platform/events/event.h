#pragma once
// Multicast events. Subscribe by identity (object + member function) or with any callable
// and a token; raising calls a snapshot of the list in subscription order, so changes made
// during a raise take effect afterwards. A handler subscribed twice is called twice and
// one unsubscribe removes one of them (the latest). Identity subscribers that derive from
// platform::Object are skipped once their object has been destroyed.

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/object.h"

namespace platform {

using EventToken = uint64_t;

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  ~Event() = default;

  // Calls obj->fn(args...) on every raise until unsubscribed with the same pair.
  template <class T>
  void Subscribe(T* obj, void (T::*fn)(Args...)) {
    Handler h;
    h.object = obj;
    std::memcpy(h.method, &fn, sizeof(fn));
    h.methodSize = sizeof(fn);
    h.thunk = [](const Handler& self, Args... args) {
      void (T::*m)(Args...);
      std::memcpy(&m, self.method, sizeof(m));
      (static_cast<T*>(self.object)->*m)(args...);
    };
    if constexpr (std::is_base_of_v<Object, T>) {
      h.life = static_cast<const Object*>(obj)->life();
      h.life->Retain();
    }
    Mutable().push_back(std::move(h));
  }

  // Removes the latest subscription of this pair; does nothing if there is none.
  template <class T>
  void Unsubscribe(T* obj, void (T::*fn)(Args...)) {
    if (!list_) return;
    for (size_t i = list_->size(); i-- > 0;) {
      const Handler& h = (*list_)[i];
      if (h.object == obj && h.methodSize == sizeof(fn) &&
          std::memcmp(h.method, &fn, sizeof(fn)) == 0) {
        auto& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  // Subscribes any callable; keep the token to unsubscribe.
  EventToken Subscribe(std::function<void(Args...)> fn) {
    Handler h;
    h.token = ++lastToken_;
    h.function = std::move(fn);
    h.thunk = [](const Handler& self, Args... args) { self.function(args...); };
    Mutable().push_back(std::move(h));
    return lastToken_;
  }

  // Like Subscribe(fn), but skipped once `owner` has been destroyed.
  EventToken Subscribe(const Object* owner, std::function<void(Args...)> fn) {
    const EventToken token = Subscribe(std::move(fn));
    Handler& h = Mutable().back();
    if (owner) {
      h.life = owner->life();
      h.life->Retain();
    }
    return token;
  }

  void Unsubscribe(EventToken token) {
    if (!list_ || token == 0) return;
    for (size_t i = 0; i < list_->size(); ++i) {
      if ((*list_)[i].token == token) {
        auto& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  void Raise(Args... args) const {
    if (!list_ || list_->empty()) return;
    // Holding a reference keeps this snapshot intact while handlers change the list.
    const std::shared_ptr<List> snapshot = list_;
    for (const Handler& h : *snapshot) {
      if (h.life && !h.life->target) continue;
      h.thunk(h, args...);
    }
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return count() == 0; }
  void Clear() {
    // A raise in progress keeps walking its own snapshot.
    if (list_) list_ = list_.use_count() == 1 ? (list_->clear(), list_) : std::make_shared<List>();
  }

 private:
  struct Handler {
    Handler() = default;
    Handler(const Handler& o)
        : thunk(o.thunk),
          object(o.object),
          methodSize(o.methodSize),
          life(o.life),
          token(o.token),
          function(o.function) {
      std::memcpy(method, o.method, sizeof(method));
      if (life) life->Retain();
    }
    Handler(Handler&& o) noexcept
        : thunk(o.thunk),
          object(o.object),
          methodSize(o.methodSize),
          life(std::exchange(o.life, nullptr)),
          token(o.token),
          function(std::move(o.function)) {
      std::memcpy(method, o.method, sizeof(method));
    }
    Handler& operator=(Handler&& o) noexcept {
      if (this != &o) {
        if (life) life->Release();
        thunk = o.thunk;
        object = o.object;
        std::memcpy(method, o.method, sizeof(method));
        methodSize = o.methodSize;
        life = std::exchange(o.life, nullptr);
        token = o.token;
        function = std::move(o.function);
      }
      return *this;
    }
    Handler& operator=(const Handler& o) {
      Handler copy(o);
      return *this = std::move(copy);
    }
    ~Handler() {
      if (life) life->Release();
    }

    void (*thunk)(const Handler&, Args...) = nullptr;
    void* object = nullptr;
    alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
    unsigned char methodSize = 0;
    LifeBlock* life = nullptr;
    EventToken token = 0;
    std::function<void(Args...)> function;
  };
  using List = std::vector<Handler>;

  // The list to change: copied first when a raise is walking the current one.
  List& Mutable() {
    if (!list_) {
      list_ = std::make_shared<List>();
    } else if (list_.use_count() > 1) {
      list_ = std::make_shared<List>(*list_);
    }
    return *list_;
  }

  std::shared_ptr<List> list_;
  EventToken lastToken_ = 0;
};

}  // namespace platform
