// Costs of the pools: taking a copy out and putting it back (the bare registry, an enemy
// arrow's whole shot, a gun bullet's shot with its muzzle flash), and frames of a fight
// with twenty projectiles in the air. Every benchmark reports heap allocations per
// operation once the pools are warm.

#include <benchmark/benchmark.h>

#include "bench/alloc_counter.h"
#include "content/prefabs/archer_prefab.h"
#include "content/prefabs/fx_prefabs.h"
#include "content/prefabs/projectile_prefabs.h"
#include "game/core/game_loop.h"
#include "game/player/player.h"
#include "game/pools/fx_presenter.h"
#include "game/pools/pool_manager.h"
#include "game/pools/pool_presenter.h"
#include "game/projectiles/bullet.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace {

using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
const Vector3 kMuzzle(0.5f, 1.5f, 12.0f);

// A level's pools and an archer to shoot at (it cannot be hurt, so it never dies).
struct Range {
  platform::World world;
  Player* player = nullptr;
  PoolPresenter* presenter = nullptr;

  explicit Range(int copies) {
    world.RegisterScene("Range", [copies](platform::World& w, platform::Scene&) {
      w.CreateGameObject("GameLoop")->AddComponent<GameLoop>();
      w.Instantiate(content::ArcherPrefab());
      platform::GameObject* pools = w.CreateGameObject("Pools");
      pools->AddComponent<PoolManager>();
      pools->AddComponent<PoolPresenter>(content::EnemyBulletPrefab(), copies,
                                         content::EnemyArrowPrefab(), copies);
      FxPresenter::Records records = content::StandardFxRecords();
      records.gunShootFx.StartSpawnAmount = copies;
      pools->AddComponent<FxPresenter>(records);
    });
    world.LoadSceneImmediate("Range");
    world.Frame(kFrame);
    player = Player::Instance();
    player->DisableTakeDamage();
    presenter = PoolPresenter::Instance();
    for (platform::GameObject* point : player->MissPoints())
      misses.push_back(point->transform().position());
  }
  Vector3 Miss(int i) const { return misses[static_cast<size_t>(i) % misses.size()]; }
  std::vector<Vector3> misses;
};

void ReportAllocations(benchmark::State& state, uint64_t allocations) {
  state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(allocations) /
                                                   static_cast<double>(state.iterations()));
}

// In play a frame passes between shots and lets the routine queues drop what was stopped;
// shots fired back to back without frames would measure an ever longer queue instead.
// The frame itself is neither timed nor counted.
class FrameBetweenShots {
 public:
  explicit FrameBetweenShots(platform::World& world) : world_(world) {}
  void Tick(benchmark::State& state) {
    if (++shots_ % 30 != 0) return;
    state.PauseTiming();
    const uint64_t before = bench::AllocationCount();
    world_.Frame(kFrame);
    untracked_ += bench::AllocationCount() - before;
    state.ResumeTiming();
  }
  uint64_t untracked() const { return untracked_; }

 private:
  platform::World& world_;
  int shots_ = 0;
  uint64_t untracked_ = 0;
};

void BM_PoolTakeAndReturn(benchmark::State& state) {
  platform::World world;
  PoolManager* manager = PoolManager::Instance();
  manager->AddPool(PoolType::EnemyHit, true);
  manager->Populate(PoolType::EnemyHit,
                    {"Crate", [](platform::World& w) { return w.CreateGameObject("Crate"); }}, 4);
  const auto identity = platform::math::Identity();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    platform::GameObject* go = manager->Spawn(PoolType::EnemyHit, kMuzzle, identity);
    manager->Despawn(PoolType::EnemyHit, go);
  }
  ReportAllocations(state, bench::AllocationCount() - before);
}
BENCHMARK(BM_PoolTakeAndReturn);

void BM_EnemyArrowShotAndReturn(benchmark::State& state) {
  Range range(4);
  const auto identity = platform::math::Identity();
  int shot = 0;
  FrameBetweenShots frames(range.world);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    Bullet* arrow = range.presenter->SpawnEnemyArrow(kMuzzle, identity);
    arrow->StartFly(range.Miss(shot++), false, 1.0f);
    arrow->EndFly();
    frames.Tick(state);
  }
  ReportAllocations(state, bench::AllocationCount() - before - frames.untracked());
}
BENCHMARK(BM_EnemyArrowShotAndReturn);

void BM_GunBulletShotWithFlashAndReturn(benchmark::State& state) {
  Range range(4);
  PoolManager* manager = PoolManager::Instance();
  const auto identity = platform::math::Identity();
  int shot = 0;
  FrameBetweenShots frames(range.world);
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    Bullet* bullet = range.presenter->SpawnEnemyBullet(kMuzzle, identity);
    bullet->StartFly(range.Miss(shot++), false, 1.0f);
    // The flash would go back by itself a second later; here it goes back at once.
    manager->Despawn(PoolType::GunShoot, bullet->LastFlash());
    bullet->EndFly();
    frames.Tick(state);
  }
  ReportAllocations(state, bench::AllocationCount() - before - frames.untracked());
}
BENCHMARK(BM_GunBulletShotWithFlashAndReturn);

// Twenty shooters keep twenty projectiles in the air (bullets and arrows in turn, every
// other one aimed to hit; a new one leaves as soon as one is back), with the gun flashes
// playing.
void BM_FightFrameWith20ProjectilesInFlight(benchmark::State& state) {
  platform::LogCapture quiet;
  Range range(30);
  PoolManager* manager = PoolManager::Instance();
  const Pool& bullets = *manager->FindPool(PoolType::EnemyBullet);
  const Pool& arrows = *manager->FindPool(PoolType::EnemyArrow);
  auto inUse = [](const Pool& pool) {
    return pool.poolObjectsList().size() - pool.poolObjectsStack().size();
  };
  const auto identity = platform::math::Identity();
  const Vector3 hitPoint = range.player->HitPoint()->transform().position();
  int shot = 0;
  auto refill = [&] {
    while (inUse(bullets) + inUse(arrows) < 20) {
      const Vector3 muzzle = kMuzzle + Vector3(static_cast<float>(shot % 20) - 10.0f, 0.0f, 0.0f);
      Bullet* b = shot % 2 ? range.presenter->SpawnEnemyArrow(muzzle, identity)
                           : range.presenter->SpawnEnemyBullet(muzzle, identity);
      const bool isHit = shot % 4 < 2;
      b->StartFly(isHit ? hitPoint : range.Miss(shot), isHit, 1.0f);
      ++shot;
    }
  };
  // Warm: every pool has reached the size the fight needs.
  for (int i = 0; i < 180; ++i) {
    refill();
    range.world.Frame(kFrame);
  }
  const uint64_t before = bench::AllocationCount();
  const int shotsBefore = shot;
  for (auto _ : state) {
    refill();
    range.world.Frame(kFrame);
  }
  ReportAllocations(state, bench::AllocationCount() - before);
  state.counters["shots/frame"] = benchmark::Counter(static_cast<double>(shot - shotsBefore) /
                                                     static_cast<double>(state.iterations()));
  state.counters["copies"] =
      static_cast<double>(bullets.poolObjectsList().size() + arrows.poolObjectsList().size());
}
BENCHMARK(BM_FightFrameWith20ProjectilesInFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
namespace {

// Only out of the pool and back: what its rigid body costs to switch on and off.
void BM_EnemyArrowTakeAndReturn(benchmark::State& state) {
  Range range(4);
  PoolManager* manager = PoolManager::Instance();
  const uint64_t before = bench::AllocationCount();
  for (auto _ : state) {
    Bullet* arrow = range.presenter->SpawnEnemyArrow(kMuzzle, platform::math::Identity());
    manager->Despawn(PoolType::EnemyArrow, &arrow->gameObject());
  }
  ReportAllocations(state, bench::AllocationCount() - before);
}
BENCHMARK(BM_EnemyArrowTakeAndReturn);
}  // namespace
