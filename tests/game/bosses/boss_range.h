#pragma once
// A boss standing in its own wave in front of the archer, on the arrow range: real arrows
// loosed at it, and the wave watched for its clear.

#include <memory>

#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/boss_prefabs.h"
#include "game/core/aggressor_wave.h"
#include "platform/render/renderer.h"
#include "tests/game/projectiles/arrow_range.h"

namespace boss_test {

using arrow_test::Flight;
using platform::Vector3;

class BossRange : public arrow_test::Range {
 public:
  BossRange(const content::BossSetup& setup, const Vector3& at, float yaw = 180.0f) {
    const platform::Prefab wavePrefab{"BossWave", [&](platform::World& w) {
                                        platform::GameObject* go = w.CreateGameObject("Wave");
                                        w.Instantiate(content::BossPrefab(setup), at,
                                                      platform::math::Euler(0, yaw, 0),
                                                      &go->transform());
                                        go->AddComponent<AggressorWave>();
                                        return go;
                                      }};
    platform::GameObject* waveObject = world.Instantiate(wavePrefab);
    wave = waveObject->GetComponent<AggressorWave>();
    boss = &waveObject->transform().GetChild(0)->gameObject();
    world.Frame(enemy_test::kFrame);
  }

  // An arrow loosed at `target` from a few steps in front of it on the archer's side, so
  // nothing else stands in its way; runs until it has struck.
  bool Loose(const Vector3& target, const platform::Prefab& prefab = content::CommonArrowPrefab()) {
    const Vector3 eye(0, 1.6f, 0);
    const Vector3 from = target + platform::math::SafeNormalize(eye - target) * 4.0f;
    Flight* f = Shoot(prefab, from, target);
    return f && RunUntilEnded(*f);
  }

  AggressorWave* wave = nullptr;
  platform::GameObject* boss = nullptr;
};

inline const platform::MaterialPtr& MaterialOf(const platform::GameObject& go) {
  return go.GetComponent<platform::Renderer>()->sharedMaterial();
}

}  // namespace boss_test
