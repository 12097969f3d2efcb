#pragma once
// The weak handle `Ref<T>` that game code keeps across frames instead of raw pointers.

#include <cstddef>
#include <type_traits>
#include <utility>

#include "platform/core/object.h"

namespace platform {

// A weak reference: reads as null once its target has been destroyed, and never dangles.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)
  Ref(T* target)
      : block_(target ? static_cast<const Object*>(target)->life() : nullptr) {  // NOLINT
    if (block_) block_->Retain();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}  // NOLINT(google-explicit-constructor)
  Ref(const Ref& other) : block_(other.block_) {
    if (block_) block_->Retain();
  }
  Ref(Ref&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      Ref copy(other);
      std::swap(block_, copy.block_);
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Reset();
      block_ = std::exchange(other.block_, nullptr);
    }
    return *this;
  }
  ~Ref() { Reset(); }

  void Reset() {
    if (block_) std::exchange(block_, nullptr)->Release();
  }

  // The target, or null when it was never set or has been destroyed.
  T* get() const {
    if (!block_ || !block_->target) return nullptr;
    return static_cast<T*>(block_->target);
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool alive() const { return get() != nullptr; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  LifeBlock* block_ = nullptr;
};

}  // namespace platform
