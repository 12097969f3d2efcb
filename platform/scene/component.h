#pragma once
// Base of all behaviour attached to scene objects, with the engine's life cycle:
// Awake at creation, OnEnable, Start before the first Update, Update, LateUpdate,
// FixedUpdate, OnDisable and OnDestroy, plus physics contact and trigger hooks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/routines/routine.h"
#include "platform/routines/routine_owner.h"

namespace platform {

class GameObject;
class Transform;
class World;
class Collider;

// What a physics contact or trigger callback receives.
struct Contact {
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  GameObject* otherObject = nullptr;
  Vector3 point{0.0f};
  // Points from the other collider toward this one.
  Vector3 normal{0.0f, 1.0f, 0.0f};
  Vector3 relativeVelocity{0.0f};
};

class Component;

// Which per-frame callbacks a component type overrides, worked out at compile time so
// the frame loop only visits components that do something in that phase.
struct ComponentTraits {
  bool update = true;
  bool lateUpdate = true;
  bool fixedUpdate = true;

  template <class T>
  static ComponentTraits Of();
};

class Component : public Object, public RoutineOwner {
 public:
  Component();
  ~Component() override;

  // Components come from the small-object pool (see platform/core/small_object_pool.h).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;

  GameObject& gameObject() const { return *gameObject_; }
  // The name of the component's object.
  const std::string& name() const override;
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, on an object active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;
  bool awake() const { return awoken_; }
  bool started() const { return started_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  // Starts a routine owned by this component; its first step runs before this returns.
  // Refused (returns an empty handle, logged) on an object inactive in the hierarchy.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Physics hooks, called after the fixed step that produced them.
  virtual void OnContactBegin(const Contact& /*contact*/) {}
  virtual void OnContactEnd(const Contact& /*contact*/) {}
  virtual void OnTriggerEnter(const Contact& /*contact*/) {}
  virtual void OnTriggerExit(const Contact& /*contact*/) {}

  // Named operations sent to every component of an object (animation clip events and
  // other relays). Return true when the name was handled.
  virtual bool ReceiveMessage(std::string_view /*operation*/) { return false; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;
  template <class T>
  friend struct ComponentTraitsProbe;

  GameObject* gameObject_ = nullptr;
  ComponentTraits traits_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  // Between OnEnable and OnDisable.
  bool live_ = false;
  bool destroyed_ = false;
  bool destroyRequested_ = false;
  // Position in the world's per-phase lists (-1 when not listed).
  int32_t updateSlot_ = -1;
  int32_t lateSlot_ = -1;
  int32_t fixedSlot_ = -1;
  int32_t startSlot_ = -1;
};

// A member function declared on a class other than Component means the type overrides it.
// An override the probe cannot name (declared protected or private in T) counts as one.
template <class T>
struct ComponentTraitsProbe {
  static constexpr bool update = [] {
    if constexpr (requires { &T::Update; }) {
      return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    } else {
      return true;
    }
  }();
  static constexpr bool lateUpdate = [] {
    if constexpr (requires { &T::LateUpdate; }) {
      return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    } else {
      return true;
    }
  }();
  static constexpr bool fixedUpdate = [] {
    if constexpr (requires { &T::FixedUpdate; }) {
      return !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    } else {
      return true;
    }
  }();
};

template <class T>
ComponentTraits ComponentTraits::Of() {
  return {ComponentTraitsProbe<T>::update, ComponentTraitsProbe<T>::lateUpdate,
          ComponentTraitsProbe<T>::fixedUpdate};
}

}  // namespace platform

// Component and GameObject need each other; every user gets both.
#include "platform/scene/game_object.h"
