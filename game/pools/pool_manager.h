#pragma once
// The level's registry of object pools, one per PoolType. Every operation but AddPool needs
// a pool under its key and throws KeyNotFoundException, before changing anything, when
// there is none (always the case for PoolType::Smoke).

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "game/core/singleton.h"
#include "game/pools/pool.h"
#include "game/pools/pool_type.h"

class KeyNotFoundException : public std::out_of_range {
 public:
  explicit KeyNotFoundException(const std::string& what) : std::out_of_range(what) {}
};

class PoolManager : public Singleton<PoolManager> {
 public:
  using PoolTable = std::map<int, std::unique_ptr<Pool>>;

  const PoolTable& PoolList() const { return poolList; }
  void SetPoolList(PoolTable table) { poolList = std::move(table); }

  // The pool for `id`, made if needed; a new pool made with `reparent` keeps its idle
  // copies under "[POOLS]/Pool:<member>", otherwise at the scene root.
  Pool& AddPool(PoolType id, bool reparent);
  // The pool for `id`, or null.
  Pool* FindPool(PoolType id) const;

  Pool& Populate(PoolType id, const platform::Prefab& prefab, int amount);
  platform::GameObject* Spawn(PoolType id, const platform::Vector3& position,
                              const platform::Quaternion& rotation,
                              platform::Transform* parent = nullptr);
  // The spawned copy's component T (its GameObject or Transform when T is one of those).
  template <class T>
  T* Spawn(PoolType id, const platform::Vector3& position, const platform::Quaternion& rotation,
           platform::Transform* parent = nullptr);
  void Despawn(PoolType id, platform::GameObject* obj);
  // Destroys the pool's copies and forgets the pool; its holder object stays.
  void ClearPool(PoolType id);

 private:
  Pool& PoolAt(PoolType id) const;

  PoolTable poolList;
};

template <class T>
T* PoolManager::Spawn(PoolType id, const platform::Vector3& position,
                      const platform::Quaternion& rotation, platform::Transform* parent) {
  platform::GameObject* go = Spawn(id, position, rotation, parent);
  if (!go) return nullptr;
  if constexpr (std::is_same_v<T, platform::GameObject>) {
    return go;
  } else if constexpr (std::is_same_v<T, platform::Transform>) {
    return &go->transform();
  } else {
    return go->GetComponent<T>();
  }
}
