/*
 * Keeps activeInHierarchy_ in step with the object's own flag and its parent's state, and wakes,
 * enables or disables components as it changes. SetActive leads to RefreshActive, which works down
 * the subtree, parents first. While the world defers creation, components are attached without
 * waking, and RunCreationSteps wakes them later. Awake can change the state being walked, so
 * conditions are tested again after it.
 */
#include "platform/scene/game_object.h"

#include <string>

#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace platform {

GameObject::GameObject(World& world, std::string name)
    : name_(std::move(name)), world_(world), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    DebugLog::LogWarning("GameObject '" + name() + "': layer " + std::to_string(layer) +
                         " is outside 0..31; clamped");
    layer = layer < 0 ? 0 : 31;
  }
  // Compared after clamping: asking for 40 on layer 31 gives 31 and leaves the world's change
  // count alone.
  if (layer == layer_) return;
  layer_ = layer;
  ++world_.layerChanges_;
}

void GameObject::SetLayerRecursively(int layer) {
  VisitDepthFirst(true, [layer](const GameObject& go) {
    const_cast<GameObject&>(go).SetLayer(layer);
    return true;
  });
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive();
}

void GameObject::Attach(std::unique_ptr<Component> component, ComponentTraits traits) {
  Component* c = component.get();
  c->gameObject_ = this;
  c->traits_ = traits;
  components_.push_back(std::move(component));
  ++componentEdits_;
  if (destroyRequested_) {
    // Joins its object's fate without ever running.
    c->destroyRequested_ = true;
    return;
  }
  if (activeInHierarchy_ && !world_.creationDeferred()) {
    // Set before the call, so that if Awake reactivates the object, AwakeAndEnableComponents
    // doesn't run it a second time.
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->destroyed_ && activeInHierarchy_ && !c->live_) world_.EnableComponent(c);
  }
}

void GameObject::RefreshActive() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (parent == nullptr || parent->gameObject().activeInHierarchy());
  // Descendants depend on this value alone, so when it is unchanged the walk can end here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    if (!world_.creationDeferred()) AwakeAndEnableComponents();
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      if (c->live_) world_.DisableComponent(c);
      // Done even when the component isn't live, since StartRoutine accepts a disabled component
      // on an active object.
      world_.routines().StopAllOwnedBy(c);
    }
  }
  ForEachChild([](GameObject& child) { child.RefreshActive(); });
}

template <class Fn>
void GameObject::ForEachChild(Fn&& fn) {
  // Callbacks may re-parent children while we walk: a child that left is not skipped past
  // (its successor moved into its place), and revisiting one is harmless.
  const std::vector<Transform*>& children = transform_.children();
  for (size_t i = 0; i < children.size();) {
    Transform* child = children[i];
    fn(child->gameObject());
    // With children A, B, C, if A leaves during its call, index 0 holds B and i stays 0.
    if (i < children.size() && children[i] == child) ++i;
  }
}

void GameObject::AwakeAndEnableComponents() {
  // Index loop: a callback may add components to this object (or deactivate it).
  for (size_t i = 0; i < components_.size() && activeInHierarchy_; ++i) {
    Component* c = components_[i].get();
    if (c->destroyed_ || c->destroyRequested_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    if (c->enabled_ && !c->live_ && activeInHierarchy_) world_.EnableComponent(c);
  }
}

void GameObject::RunCreationSteps() {
  // Stops for the whole subtree; an inactive object is woken by RefreshActive once it becomes
  // active.
  if (!activeInHierarchy_ || destroyRequested_) return;
  creationPending_ = false;
  AwakeAndEnableComponents();
  ForEachChild([](GameObject& child) { child.RunCreationSteps(); });
}

}  // namespace platform
