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
    static_assert(sizeof(fn) <= sizeof(Handler::method), "member pointer too large");
    Handler h;
    h.object = obj;
    std::memcpy(h.method, &fn, sizeof(fn));
    // Walks the run of handlers that call this same member function (typically many
    // objects of one type), so the member pointer is decoded once per run and each call
    // is a single indirect call.
    h.thunk = [](const Handler* first, const Handler* end, Args... args) -> const Handler* {
      void (T::*m)(Args...);
      std::memcpy(&m, first->method, sizeof(m));
      // Kept in locals: the calls could, as far as the compiler knows, change the list.
      const auto thunk = first->thunk;
      const MethodKey key = first->Key();
      const Handler* at = first;
      do {
        if (!at->life || at->life->target) (static_cast<T*>(at->object)->*m)(args...);
        ++at;
      } while (at != end && at->thunk == thunk && at->Key() == key);
      return at;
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
      if (h.token == 0 && h.object == obj && std::memcmp(h.method, &fn, sizeof(fn)) == 0) {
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
    h.object = new Callable{std::move(fn), 1};
    h.thunk = [](const Handler* self, const Handler*, Args... args) -> const Handler* {
      if (!self->life || self->life->target)
        static_cast<const Callable*>(self->object)->function(args...);
      return self + 1;
    };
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
    const Handler* h = snapshot->data();
    const Handler* const end = h + snapshot->size();
    // Each thunk calls its handler, or a run of handlers alike, skipping destroyed
    // subscribers, and says where to go on.
    while (h != end)
      h = h->thunk(h, end, args...);
  }
  void operator()(Args... args) const { Raise(args...); }

  size_t count() const { return list_ ? list_->size() : 0; }
  bool empty() const { return count() == 0; }
  void Clear() {
    // A raise in progress keeps walking its own snapshot.
    if (list_) list_ = list_.use_count() == 1 ? (list_->clear(), list_) : std::make_shared<List>();
  }

 private:
  // The member pointer's bytes, compared as two words.
  struct MethodKey {
    uintptr_t a, b;
    friend bool operator==(const MethodKey&, const MethodKey&) = default;
  };
  static_assert(sizeof(MethodKey) == 2 * sizeof(void*));

  // A subscribed callable, shared by the copies of its handler in list snapshots.
  struct Callable {
    std::function<void(Args...)> function;
    uint32_t refs;
  };

  // Kept small (six words) so that a raise walks few cache lines: a callable lives in its
  // own box, and `token` (non-zero only for callables) tells the two kinds apart.
  struct Handler {
    Handler() = default;
    Handler(const Handler& o) : thunk(o.thunk), object(o.object), life(o.life), token(o.token) {
      std::memcpy(method, o.method, sizeof(method));
      if (life) life->Retain();
      if (token) ++static_cast<Callable*>(object)->refs;
    }
    Handler(Handler&& o) noexcept
        : thunk(o.thunk),
          object(std::exchange(o.object, nullptr)),
          life(std::exchange(o.life, nullptr)),
          token(std::exchange(o.token, 0)) {
      std::memcpy(method, o.method, sizeof(method));
    }
    Handler& operator=(Handler&& o) noexcept {
      if (this != &o) {
        Drop();
        thunk = o.thunk;
        object = std::exchange(o.object, nullptr);
        std::memcpy(method, o.method, sizeof(method));
        life = std::exchange(o.life, nullptr);
        token = std::exchange(o.token, 0);
      }
      return *this;
    }
    Handler& operator=(const Handler& o) {
      Handler copy(o);
      return *this = std::move(copy);
    }
    ~Handler() { Drop(); }

    MethodKey Key() const {
      MethodKey k;
      std::memcpy(&k, method, sizeof(k));
      return k;
    }

    void Drop() {
      if (life) std::exchange(life, nullptr)->Release();
      if (token) {
        auto* callable = static_cast<Callable*>(object);
        if (--callable->refs == 0) delete callable;
        token = 0;
      }
    }

    const Handler* (*thunk)(const Handler*, const Handler*, Args...) = nullptr;
    void* object = nullptr;
    alignas(void*) unsigned char method[2 * sizeof(void*)] = {};
    LifeBlock* life = nullptr;
    EventToken token = 0;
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
