#pragma once
// A box of special arrows: an arrow that strikes it (or a freezing arrow that strikes it
// directly) hands its arrow to the player's bow, shows the box's burst and removes the box.
// Blasts and freezing bursts leave it where it is.

#include "game/core/i_damagable.h"
#include "game/core/i_freeze.h"
#include "game/pools/interaction_objects.h"
#include "game/pools/pool_type.h"
#include "platform/scene/prefab.h"

class ArrowBox : public InteractionObjects, public IDamagable, public IFreeze {
 public:
  ArrowBox() = default;
  ArrowBox(platform::Prefab arrow, PoolType burst) : _arrow(std::move(arrow)), poolType(burst) {}

  const platform::Prefab& ArrowTemplate() const { return _arrow; }
  PoolType BurstPool() const { return poolType; }

  void GetDamage(int damage, bool byArrow) override;
  void Freeze(float time, bool byArrow) override;
  void GiveArrowToPlayer();
  void SpawnParticles();

 private:
  platform::Prefab _arrow;
  PoolType poolType = PoolType::ExploseBox;
};
