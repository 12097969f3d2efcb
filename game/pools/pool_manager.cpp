/*
 * Keeps one owned Pool per PoolType, keyed by the enum's integer value, and forwards populate,
 * spawn and despawn calls to it. Those calls resolve the key through PoolAt, which turns a missing
 * pool into an exception, so AddPool has to come first.
 */
#include "game/pools/pool_manager.h"

#include "platform/scene/world.h"

namespace {

constexpr const char* kHolderName = "[POOLS]";

}  // namespace

Pool& PoolManager::AddPool(PoolType id, bool reparent) {
  const int key = static_cast<int>(id);
  // An existing pool comes back unchanged, with `reparent` ignored.
  if (auto it = poolList.find(key); it != poolList.end()) return *it->second;
  Pool& pool = *poolList.emplace(key, std::make_unique<Pool>()).first->second;
  if (!reparent) return pool;
  platform::World& w = world();
  // Looked up by name so that pools share one root object; the first reparented pool creates it.
  platform::GameObject* holder = w.Find(kHolderName);
  if (!holder) holder = w.CreateGameObject(kHolderName);
  platform::GameObject* member =
      w.CreateGameObject("Pool:" + std::string(PoolTypeName(id)), &holder->transform());
  pool.SetParent(member);
  return pool;
}

Pool* PoolManager::FindPool(PoolType id) const {
  auto it = poolList.find(static_cast<int>(id));
  return it == poolList.end() ? nullptr : it->second.get();
}

Pool& PoolManager::PoolAt(PoolType id) const {
  if (Pool* pool = FindPool(id)) return *pool;
  throw KeyNotFoundException("KeyNotFoundException: no pool is registered for PoolType " +
                             std::string(PoolTypeName(id)) + " (" +
                             std::to_string(static_cast<int>(id)) + ")");
}

Pool& PoolManager::Populate(PoolType id, const platform::Prefab& prefab, int amount) {
  return PoolAt(id).Populate(prefab, amount, platform::Vector3(0.0f), platform::math::Identity(),
                             nullptr);
}

platform::GameObject* PoolManager::Spawn(PoolType id, const platform::Vector3& position,
                                         const platform::Quaternion& rotation,
                                         platform::Transform* parent) {
  return PoolAt(id).Spawn(position, rotation, parent);
}

void PoolManager::Despawn(PoolType id, platform::GameObject* obj) {
  PoolAt(id).Despawn(obj);
}

void PoolManager::ClearPool(PoolType id) {
  PoolAt(id).ClearPool();
  // Erasing destroys the Pool and its list of copies, so the copies must be destroyed first.
  // References from AddPool or FindPool dangle afterwards.
  poolList.erase(static_cast<int>(id));
}
