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
    h.method = MethodOf(fn);
    h.object = obj;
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
    const Method* method = MethodOf(fn);
    for (size_t i = list_->size(); i-- > 0;) {
      const Handler& h = (*list_)[i];
      if (h.method == method && h.object == obj) {
        auto& list = Mutable();
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }

  // Subscribes any callable; keep the token to unsubscribe.
  EventToken Subscribe(std::function<void(Args...)> fn) {
    Handler h;
    h.method = &kCallable;
    h.object = new Callable{std::move(fn), ++lastToken_, 1};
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
      const Handler& h = (*list_)[i];
      if (h.method == &kCallable && static_cast<const Callable*>(h.object)->token == token) {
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
    const Handler* h = snapshot->data();
    const Handler* const end = h + snapshot->size();
    // Each call takes a run of handlers on the same member function (or one callable),
    // skips destroyed subscribers, and says where to go on.
    while (h != end)
      h = h->method->call(h, end, args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return count() == 0; }
  void Clear() {
    // A raise in progress keeps walking its own snapshot.
    if (list_) list_ = list_.use_count() == 1 ? (list_->clear(), list_) : std::make_shared<List>();
  }

 private:
  struct Handler;
  using Call = const Handler* (*)(const Handler* first, const Handler* end, Args... args);

  // One member function of one class (or "a callable"): how to call a run of handlers on
  // it. Handlers point at a shared record, so a handler is three words and a run is a
  // pointer comparison.
  struct Method {
    Call call;
    alignas(void*) unsigned char bytes[2 * sizeof(void*)];
  };

  // The record of a member function, made on its first subscription and kept for the
  // program's life (there are as many as there are distinct handlers in the code).
  template <class T>
  static const Method* MethodOf(void (T::*fn)(Args...)) {
    static_assert(sizeof(fn) <= sizeof(Method::bytes), "member pointer too large");
    // Never destroyed: an event torn down during static destruction still finds it.
    static auto& known = *new std::vector<std::unique_ptr<Method>>();
    for (const auto& m : known) {
      if (std::memcmp(m->bytes, &fn, sizeof(fn)) == 0) return m.get();
    }
    auto m = std::make_unique<Method>();
    std::memcpy(m->bytes, &fn, sizeof(fn));
    m->call = [](const Handler* first, const Handler* end, Args... args) -> const Handler* {
      void (T::*fn2)(Args...);
      std::memcpy(&fn2, first->method->bytes, sizeof(fn2));
      // Kept in a local: the calls could, as far as the compiler knows, change the list.
      const Method* const method = first->method;
      const Handler* at = first;
      do {
        if (!at->life || at->life->target) (static_cast<T*>(at->object)->*fn2)(args...);
        ++at;
      } while (at != end && at->method == method);
      return at;
    };
    known.push_back(std::move(m));
    return known.back().get();
  }

  // A subscribed callable with its token, shared by the copies of its handler in list
  // snapshots.
  struct Callable {
    std::function<void(Args...)> function;
    EventToken token;
    uint32_t refs;
  };
  static const Handler* CallCallable(const Handler* self, const Handler*, Args... args) {
    if (!self->life || self->life->target)
      static_cast<const Callable*>(self->object)->function(args...);
    return self + 1;
  }
  static constexpr Method kCallable{&CallCallable, {}};

  struct Handler {
    Handler() = default;
    Handler(const Handler& o) : method(o.method), object(o.object), life(o.life) {
      if (life) life->Retain();
      if (method == &kCallable) ++static_cast<Callable*>(object)->refs;
    }
    Handler(Handler&& o) noexcept
        : method(std::exchange(o.method, nullptr)),
          object(std::exchange(o.object, nullptr)),
          life(std::exchange(o.life, nullptr)) {}
    Handler& operator=(Handler&& o) noexcept {
      if (this != &o) {
        Drop();
        method = std::exchange(o.method, nullptr);
        object = std::exchange(o.object, nullptr);
        life = std::exchange(o.life, nullptr);
      }
      return *this;
    }
    Handler& operator=(const Handler& o) {
      Handler copy(o);
      return *this = std::move(copy);
    }
    ~Handler() { Drop(); }

    void Drop() {
      if (life) std::exchange(life, nullptr)->Release();
      if (method == &kCallable) {
        auto* callable = static_cast<Callable*>(object);
        if (--callable->refs == 0) delete callable;
      }
      method = nullptr;
    }

    const Method* method = nullptr;
    void* object = nullptr;  // the subscriber, or its Callable
    LifeBlock* life = nullptr;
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
