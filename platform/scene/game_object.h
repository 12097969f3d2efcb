#pragma once
// A named scene object: a transform, an ordered list of components, a tag, a layer and
// an active flag. Scenes own objects, objects own their components.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ref.h"
#include "platform/scene/component.h"
#include "platform/scene/component_cast.h"
#include "platform/scene/transform.h"

namespace platform {

class Scene;
class World;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const override { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  // Layers are 0..31; anything else is clamped and logged.
  void SetLayer(int layer);
  // Sets the layer of this object and every descendant.
  void SetLayerRecursively(int layer);

  Scene* scene() const { return scene_; }
  World& world() const { return world_; }
  // True once Destroy has been called on this object or an ancestor.
  bool destroyRequested() const { return destroyRequested_; }

  // Adds a component. On an object active in the hierarchy, the component's Awake and
  // OnEnable run now (unless creation is being deferred by a prefab or scene build).
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), ComponentTraits::Of<T>());
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  bool TryGetComponent(T*& out) const {
    out = GetComponent<T>();
    return out != nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->destroyed_) continue;
      if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    return out;
  }
  // This object, then its descendants depth first (parents before children, siblings in
  // order). Inactive objects are skipped unless `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    VisitDepthFirst(includeInactive, [&found](const GameObject& go) {
      found = go.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  // The same into `out` (emptied first), which keeps its room from call to call.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    VisitDepthFirst(includeInactive, [&out](const GameObject& go) {
      for (const auto& c : go.components_) {
        if (c->destroyed_) continue;
        if (auto* t = ComponentCast<T>(c.get())) out.push_back(t);
      }
      return true;
    });
  }
  // This object, then its parents up to the root.
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      const GameObject& go = t->gameObject();
      if (!includeInactive && !go.activeInHierarchy()) continue;
      if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Counts additions to and removals from components(), for caches built from the list.
  uint32_t componentEdits() const { return componentEdits_; }

  // Visits this object and its descendants depth first; `fn` returns false to stop.
  template <class Fn>
  bool VisitDepthFirst(bool includeInactive, Fn&& fn) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!fn(*this)) return false;
    for (Transform* child : transform_.children()) {
      if (!child->gameObject().VisitDepthFirst(includeInactive, fn)) return false;
    }
    return true;
  }

 private:
  friend class World;
  friend class Scene;
  friend class Transform;
  friend class Component;

  GameObject(World& world, std::string name);
  void Attach(std::unique_ptr<Component> component, ComponentTraits traits);
  // Recomputes activeInHierarchy for this subtree and runs enable/disable steps.
  void RefreshActive();
  // Awake / OnEnable for components of this active subtree that have not had them.
  void RunCreationSteps();
  // Awake (once) and OnEnable for this object's components, while it stays active.
  void AwakeAndEnableComponents();
  template <class Fn>
  void ForEachChild(Fn&& fn);

  std::string name_;
  World& world_;
  Scene* scene_ = nullptr;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyRequested_ = false;
  bool creationPending_ = false;
  bool dying_ = false;
  size_t storeIndex_ = 0;
  uint32_t componentEdits_ = 0;
};

}  // namespace platform

#include "platform/scene/component_inl.h"
