// How a fight frame grows with the fight: N enemies (gunmen and archers, all outfits) at
// their fight positions shooting at the archer, with their projectiles in flight. The
// per-enemy figure should stay flat as N grows. The marching variant moves every enemy
// 7 cm a frame (about a run), back and forth each second, so that all their held bones
// move through the broadphase every step.

#include <benchmark/benchmark.h>

#include <vector>

#include "content/game_physics.h"
#include "content/ground_body.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "game/core/game_loop.h"
#include "game/enemies/enemy.h"
#include "game/player/player.h"
#include "platform/scene/world.h"

namespace {

using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

void RunFight(benchmark::State& state, bool march) {
  const int count = static_cast<int>(state.range(0));
  platform::World world;
  content::SetUpGamePhysics(world);
  world.RegisterScene("Fight", [count](platform::World& w, platform::Scene&) {
    platform::GameObject* floor = w.CreateGameObject("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    content::AddGroundBody(*floor, Vector3(120, 1, 120), true);
    w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
    w.Instantiate(content::LevelPoolsPrefab());
    w.Instantiate(content::ArcherPrefab());
    const ArmorSetType outfits[] = {ArmorSetType::WithoutArmor, ArmorSetType::LightArmor,
                                    ArmorSetType::HeavyArmor};
    // Rows of twenty, a metre and a half apart, from twelve metres out.
    for (int i = 0; i < count; ++i) {
      content::EnemySetup setup;
      setup.kind = i % 2 == 0 ? content::EnemyKind::Gunman : content::EnemyKind::Archer;
      setup.outfit = outfits[i % 3];
      const float x = -14.25f + 1.5f * static_cast<float>(i % 20);
      const float z = 12.0f + 1.5f * static_cast<float>(i / 20);
      w.Instantiate(content::EnemyPrefab(setup), Vector3(x, 0.0f, z),
                    platform::math::Euler(0, 180, 0));
    }
  });
  world.LoadSceneImmediate("Fight");
  world.Frame(kFrame);
  Player::Instance()->DisableTakeDamage();
  for (Enemy* enemy : world.FindObjectsOfType<Enemy>())
    enemy->StartAttackInFight();
  // Warm: every pool has grown to what the fight keeps in the air.
  world.RunFrames(60 * 4, kFrame);
  const std::vector<Enemy*> enemies = world.FindObjectsOfType<Enemy>();
  int frame = 0;
  for (auto _ : state) {
    if (march) {
      const float step = (frame++ / 60) % 2 == 0 ? 0.07f : -0.07f;
      for (Enemy* enemy : enemies) {
        platform::Transform& t = enemy->transform();
        t.SetPosition(t.position() + Vector3(0, 0, step));
      }
    }
    world.Frame(kFrame);
  }
  state.counters["enemies"] = count;
  // Seconds of a frame per enemy.
  state.counters["per_enemy"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_FightFrameScale(benchmark::State& state) {
  RunFight(state, false);
}
BENCHMARK(BM_FightFrameScale)
    ->Arg(10)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

void BM_MarchingFightScale(benchmark::State& state) {
  RunFight(state, true);
}
BENCHMARK(BM_MarchingFightScale)
    ->Arg(20)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
