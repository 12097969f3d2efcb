// Cost of a fight frame: twenty enemies (gunmen and archers, all outfits) standing at
// their fight positions and shooting at the archer, with their projectiles in flight and
// muzzle flashes playing. Reports heap allocations per frame once the pools are warm.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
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

// Argument 1: shooting; 0: standing at their positions (what the enemies cost by themselves).
void BM_FightFrameWith20Enemies(benchmark::State& state) {
  const bool shooting = state.range(0) != 0;
  platform::World world;
  content::SetUpGamePhysics(world);
  world.RegisterScene("Fight", [](platform::World& w, platform::Scene&) {
    platform::GameObject* floor = w.CreateGameObject("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    content::AddGroundBody(*floor, Vector3(60, 1, 60), true);
    w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
    w.Instantiate(content::LevelPoolsPrefab());
    w.Instantiate(content::ArcherPrefab());
    const ArmorSetType outfits[] = {ArmorSetType::WithoutArmor, ArmorSetType::LightArmor,
                                    ArmorSetType::HeavyArmor};
    for (int i = 0; i < 20; ++i) {
      content::EnemySetup setup;
      setup.kind = i % 2 == 0 ? content::EnemyKind::Gunman : content::EnemyKind::Archer;
      setup.outfit = outfits[i % 3];
      const Vector3 at(-9.5f + static_cast<float>(i), 0.0f, 12.0f + static_cast<float>(i % 3));
      w.Instantiate(content::EnemyPrefab(setup), at, platform::math::Euler(0, 180, 0));
    }
  });
  world.LoadSceneImmediate("Fight");
  world.Frame(kFrame);
  Player::Instance()->DisableTakeDamage();
  if (shooting) {
    for (Enemy* enemy : world.FindObjectsOfType<Enemy>())
      enemy->StartAttackInFight();
  }
  // Warm: every pool has grown to what the fight keeps in the air.
  world.RunFrames(60 * 6, kFrame);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state)
    world.Frame(kFrame);
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::AllocationCount() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FightFrameWith20Enemies)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
