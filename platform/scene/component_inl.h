/*
 * Forwards each lookup to the owning object, so a search can return the calling component itself;
 * gameObject_ is dereferenced unchecked, so these can't be used before Attach has set it, for
 * example in a component's constructor.
 */
#pragma once
// Template members of Component that need the full GameObject.

#include "platform/scene/game_object.h"

namespace platform {

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return gameObject_->GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponents() const {
  return gameObject_->GetComponents<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return gameObject_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace platform
