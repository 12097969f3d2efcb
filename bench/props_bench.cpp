// Cost of a dynamite chain: ten dynamites a few units apart, the first one shot, every
// blast reaching the next and twenty enemies around them, all inside one call (the chain
// is synchronous). Each run starts from a fresh scene, built outside the timing; reports
// heap allocations per chain.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/alloc_counter.h"
#include "content/ground_body.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "content/prefabs/prop_prefabs.h"
#include "game/core/game_loop.h"
#include "game/enemies/enemy.h"
#include "game/pools/dynamite.h"
#include "game/pools/explose.h"
#include "platform/scene/world.h"

namespace {

using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;

struct ChainScene {
  platform::World world;
  Dynamite* first = nullptr;

  ChainScene() {
    world.RegisterScene("Chain", [this](platform::World& w, platform::Scene&) {
      platform::GameObject* floor = w.CreateGameObject("Floor");
      floor->transform().SetPosition(Vector3(0, -0.5f, 0));
      content::AddGroundBody(*floor, Vector3(60, 1, 60), true);
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      w.Instantiate(content::LevelPoolsPrefab());
      w.Instantiate(content::ArcherPrefab());
      // A line of dynamite 3 units apart along x: each blast (radius 5) reaches the next.
      for (int i = 0; i < 10; ++i) {
        platform::GameObject* go = w.Instantiate(
            content::DynamitePrefab(), Vector3(-13.5f + 3.0f * static_cast<float>(i), 0.0f, 14.0f),
            platform::math::Identity());
        if (i == 0) first = go->GetComponent<Dynamite>();
      }
      // Twenty enemies in two rows beside the line, each within some blast.
      const ArmorSetType outfits[] = {ArmorSetType::WithoutArmor, ArmorSetType::LightArmor,
                                      ArmorSetType::HeavyArmor};
      for (int i = 0; i < 20; ++i) {
        content::EnemySetup setup;
        setup.kind = i % 2 == 0 ? content::EnemyKind::Gunman : content::EnemyKind::Archer;
        setup.outfit = outfits[i % 3];
        const Vector3 at(-14.0f + 1.5f * static_cast<float>(i), 0.0f, i % 2 == 0 ? 12.5f : 15.5f);
        w.Instantiate(content::EnemyPrefab(setup), at, platform::math::Euler(0, 180, 0));
      }
    });
    world.LoadSceneImmediate("Chain");
    world.Frame(kFrame);
  }
};

void BM_DynamiteChainOf10With20Enemies(benchmark::State& state) {
  uint64_t allocations = 0;
  int blasts = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto scene = std::make_unique<ChainScene>();
    state.ResumeTiming();
    const uint64_t before = bench::AllocationCount();
    scene->first->GetDamage(1, true);
    allocations += bench::AllocationCount() - before;
    state.PauseTiming();
    int dead = 0;
    for (Enemy* enemy : scene->world.FindObjectsOfType<Enemy>(true))
      dead += enemy->IsDead() ? 1 : 0;
    blasts += static_cast<int>(scene->world.FindObjectsOfType<Explose>().size());
    if (dead != 20) state.SkipWithError("not every enemy was reached");
    scene.reset();
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["allocs/chain"] = benchmark::Counter(static_cast<double>(allocations) / runs);
  state.counters["blasts/chain"] = benchmark::Counter(static_cast<double>(blasts) / runs);
}
BENCHMARK(BM_DynamiteChainOf10With20Enemies)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
