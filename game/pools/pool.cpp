/*
 * Moves copies of a template between an idle stack and use. Populate makes them inactive and
 * records them in both the stack and the list; Spawn takes the top of the stack, growing the pool
 * when it is empty, and Despawn puts the copy back. IPoolable on the copy is told of both moves.
 * The list is not touched by either, which lets ClearPool reach copies in use.
 */
#include "game/pools/pool.h"

#include "game/pools/i_poolable.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace {

IPoolable* PoolableOf(platform::GameObject& go) {
  return go.GetComponent<IPoolable>();
}

}  // namespace

Pool& Pool::Populate(const platform::Prefab& prefab, int amount, const platform::Vector3& position,
                     const platform::Quaternion& rotation, platform::Transform* parent) {
  // Recorded before the amount is checked, so a call with 0 still sets the template for later
  // growth.
  _template = prefab;
  if (amount <= 0) return *this;
  platform::World* world = platform::World::TryCurrent();
  if (!world) return *this;
  platform::GameObject* holder = _parentPool.get();
  _poolObjectsStack.reserve(_poolObjectsStack.size() + static_cast<size_t>(amount));
  _poolObjectsList.reserve(_poolObjectsList.size() + static_cast<size_t>(amount));
  for (int i = 0; i < amount; ++i) {
    platform::GameObject* copy =
        world->Instantiate(_template, position, rotation, holder ? &holder->transform() : nullptr);
    if (!copy) {
      platform::DebugLog::LogError("Pool: the template '" + _template.name +
                                   "' made no copy; the pool stays short");
      return *this;
    }
    if (parent)
      copy->transform().SetLocalPosition(position);
    else
      copy->transform().SetPosition(position);
    copy->SetActive(false);
    _poolObjectsStack.emplace_back(copy);
    _poolObjectsList.emplace_back(copy);
  }
  return *this;
}

void Pool::SetParent(platform::GameObject* parent) {
  _parentPool = parent;
}

platform::GameObject* Pool::Spawn(const platform::Vector3& position,
                                  const platform::Quaternion& rotation,
                                  platform::Transform* parent) {
  // Copies destroyed behind the pool's back (with their scene) are dropped on the way.
  while (!_poolObjectsStack.empty() && !_poolObjectsStack.back())
    _poolObjectsStack.pop_back();
  if (_poolObjectsStack.empty()) {
    // With the default of 5, growth makes five copies, hands out one and leaves four idle. The
    // stack stays empty if the count is not positive or no world is current.
    Populate(_template, _multiplyCountPool, position, rotation, parent);
    if (_poolObjectsStack.empty()) return nullptr;
  }
  platform::GameObject* go = _poolObjectsStack.back().get();
  _poolObjectsStack.pop_back();
  go->transform().SetParent(parent, true);
  go->transform().SetRotation(rotation);
  go->SetActive(true);
  if (parent)
    go->transform().SetLocalPosition(position);
  else
    go->transform().SetPosition(position);
  // Comes after activation and placement because OnSpawn may depend on both: FxPool casts its
  // floor ray from the copy's position.
  if (IPoolable* poolable = PoolableOf(*go)) poolable->OnSpawn();
  return go;
}

void Pool::Despawn(platform::GameObject* go) {
  if (!go) return;
  go->SetActive(false);
  if (IPoolable* poolable = PoolableOf(*go)) poolable->OnDespawn();
  // Without a holder the copy keeps the parent it had while in use.
  if (platform::GameObject* holder = _parentPool.get())
    go->transform().SetParent(&holder->transform(), true);
  _poolObjectsStack.emplace_back(go);
}

void Pool::ClearPool() {
  platform::World* world = platform::World::TryCurrent();
  for (const auto& copy : _poolObjectsList) {
    // Copies already destroyed elsewhere remain in the list as empty references and are skipped.
    if (copy && world) world->Destroy(copy.get());
  }
  _poolObjectsList.clear();
  _poolObjectsStack.clear();
}
