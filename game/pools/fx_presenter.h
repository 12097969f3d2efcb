#pragma once
// Builds one pool per short effect when the level starts and spawns them by kind. Effects
// return to their pools by themselves (FxPool), so callers fire and forget.

#include "game/core/singleton.h"
#include "game/pools/fx_pool_data.h"

namespace platform {
class ParticleSystem;
}

class FxPresenter : public Singleton<FxPresenter> {
 public:
  // The seven records, in the order their pools are made.
  struct Records {
    FxPoolData enemyBodyPartFx;
    FxPoolData enemyHitFx;
    FxPoolData enemyHeadshotFx;
    FxPoolData iceBoxFx;
    FxPoolData fireBoxFx;
    FxPoolData exploseBoxFx;
    FxPoolData gunShootFx;
  };

  FxPresenter() = default;
  explicit FxPresenter(Records records) : _records(std::move(records)) {}

  const Records& records() const { return _records; }

  // The copy's particle effect; the caller scales, recolours and plays it.
  platform::ParticleSystem* SpawnEnemyBodyPartFx(const platform::Vector3& position,
                                                 const platform::Quaternion& rotation);
  void SpawnEnemyHitFx(const platform::Vector3& position, const platform::Quaternion& rotation);
  void SpawnEnemyHeadshotFx(const platform::Vector3& position,
                            const platform::Quaternion& rotation);
  void SpawnIceBoxFx(const platform::Vector3& position, const platform::Quaternion& rotation);
  void SpawnFireBoxFx(const platform::Vector3& position, const platform::Quaternion& rotation);
  void SpawnExploseBoxFx(const platform::Vector3& position, const platform::Quaternion& rotation);
  // The flash's object, for the caller to size and turn.
  platform::GameObject* SpawnGunShootFx(const platform::Vector3& position,
                                        const platform::Quaternion& rotation);

 protected:
  void Awake() override;

 private:
  Records _records;
};
