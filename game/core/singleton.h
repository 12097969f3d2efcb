#pragma once
// Base of the per-level managers: Instance() finds the scene's component of type T on
// demand, and makes one on a new "[SINGLETON]<type>" object when the scene has none.
// The cache is a weak handle, so after a scene load the next read finds the new scene's
// component instead of the destroyed one, and it only answers for the world it lives in.

#include <string>

#include "game/core/i_destroy_on_load.h"
#include "game/core/type_name.h"
#include "platform/scene/world.h"

template <class T>
class Singleton : public platform::Component {
 public:
  // Null only when no world is running.
  static T* Instance();
  // The scene's component when there is one, never making one: for onlookers (the autoplay
  // bot, tools) that must not change the world they look at.
  static T* Existing();
  static bool IsInitialize() { return isInitialize; }

 private:
  static inline platform::Ref<T> _instance;
  static inline bool isInitialize = false;
};

template <class T>
T* Singleton<T>::Instance() {
  T* cached = _instance.get();
  platform::World* world = platform::World::TryCurrent();
  // A cached component of another world (tests run several) is not this world's manager:
  // handing it out would parent this world's objects into that one.
  if (!cached || cached->gameObject().destroyRequested() || &cached->world() != world) {
    cached = nullptr;
    if (!world) return nullptr;
    cached = world->FindObjectOfType<T>();
    if (!cached) {
      platform::GameObject* go =
          world->CreateGameObject("[SINGLETON]" + Vantorel::Utils::TypeName<T>());
      cached = go->AddComponent<T>();
      if (go->GetComponent<IDestroyOnLoad>()) world->DontDestroyOnLoad(go);
    }
    _instance = cached;
  }
  isInitialize = true;
  return cached;
}

template <class T>
T* Singleton<T>::Existing() {
  T* cached = _instance.get();
  platform::World* world = platform::World::TryCurrent();
  if (cached && !cached->gameObject().destroyRequested() && &cached->world() == world)
    return cached;
  if (!world) return nullptr;
  cached = world->FindObjectOfType<T>();
  if (cached) _instance = cached;
  return cached;
}
