#pragma once
// The torn-off body part burst: callers rescale and recolour each copy, so it records its
// own scale and material when made and puts them back before returning to the pool.

#include "game/pools/fx_pool.h"
#include "platform/render/material.h"

class EnemyPartFxPool : public FxPool {
 public:
  EnemyPartFxPool() : FxPool(PoolType::EnemyBodyPart) {}

  const platform::Vector3& RecordedScale() const { return scale; }
  const platform::MaterialPtr& RecordedMaterial() const { return material; }

  void Despawn() override;

 protected:
  void Awake() override;

 private:
  platform::Vector3 scale{1.0f};
  platform::MaterialPtr material;
  // The particle effect whose render module draws the burst.
  platform::Ref<platform::ParticleSystem> _renderer;
};
