#pragma once
// Idle copies of one template, handed out last in, first out. A copy is idle (inactive, on
// the stack, under the holder) or in use (active, off the stack); the list keeps every copy
// the pool ever made. An empty pool grows by `multiplyCountPool` copies instead of refusing.
// The pool trusts its callers: each spawned copy goes back exactly once, into this pool.

#include <vector>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "platform/scene/prefab.h"

namespace platform {
class GameObject;
class Transform;
}  // namespace platform

class Pool {
 public:
  // Records `prefab` as the template (the last call wins) and makes `amount` idle copies
  // placed at `position`, `rotation` (locally when `parent` is given). Returns itself.
  Pool& Populate(const platform::Prefab& prefab, int amount, const platform::Vector3& position,
                 const platform::Quaternion& rotation, platform::Transform* parent);
  void SetParent(platform::GameObject* parent);
  // A copy, active and placed; null only when the template cannot build one (logged).
  platform::GameObject* Spawn(const platform::Vector3& position,
                              const platform::Quaternion& rotation, platform::Transform* parent);
  void Despawn(platform::GameObject* go);
  // Destroys every copy, idle or in use; the template and holder stay.
  void ClearPool();

  platform::GameObject* parentPool() const { return _parentPool.get(); }
  const platform::Prefab& poolTemplate() const { return _template; }
  int multiplyCountPool() const { return _multiplyCountPool; }
  void SetMultiplyCountPool(int count) { _multiplyCountPool = count; }
  // Idle copies, bottom of the stack first.
  const std::vector<platform::Ref<platform::GameObject>>& poolObjectsStack() const {
    return _poolObjectsStack;
  }
  // Every copy, in creation order.
  const std::vector<platform::Ref<platform::GameObject>>& poolObjectsList() const {
    return _poolObjectsList;
  }

 private:
  platform::Ref<platform::GameObject> _parentPool;
  platform::Prefab _template;
  std::vector<platform::Ref<platform::GameObject>> _poolObjectsStack;
  std::vector<platform::Ref<platform::GameObject>> _poolObjectsList;
  int _multiplyCountPool = 5;
};
