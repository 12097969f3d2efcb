#pragma once
// A component of a pooled object that reacts to leaving and re-entering its pool.
// OnSpawn runs once the copy is active and placed; OnDespawn once it is inactive again,
// before it goes back under its pool's holder.

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawn() = 0;
  virtual void OnDespawn() = 0;
};
