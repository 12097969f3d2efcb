// How the physics wrapper's step grows with the scene: N boxes dropped in stacks of two on
// a floor, most of them coming to rest and going to sleep, against raw Bullet stepping a
// copy of the same Bullet scene under the same sleeping rules. The ratio should stay near
// one from a hundred bodies to four thousand.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <cstdio>

#include "bench/ratio_report.h"
#include "bench/raw_bullet_copy.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;

constexpr float kDt = 0.02f;
constexpr int kSteps = 200;
constexpr int kSizes[] = {100, 250, 500, 1000, 2000, 4000};

// A square field of stacks, 1.5 m apart; every tenth box is given a push so that part of
// the field is still moving when the others have gone to sleep.
void BuildField(World& world, int count) {
  physics_kit::MakeGround(world);
  const int stacks = (count + 1) / 2;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(stacks))));
  for (int i = 0; i < count; ++i) {
    const int stack = i / 2;
    const float x = static_cast<float>(stack % side) * 1.5f - static_cast<float>(side) * 0.75f;
    const float z = static_cast<float>(stack / side) * 1.5f - static_cast<float>(side) * 0.75f;
    const float y = 0.5f + static_cast<float>(i % 2) * 1.05f;
    GameObject* box = physics_kit::MakeBox(world, "Box", {x, y, z}, {1, 1, 1}, true);
    if (i % 10 == 0) box->GetComponent<RigidBody>()->AddForce({2, 0, 1}, ForceMode::VelocityChange);
  }
  world.GetSystem<PhysicsWorld>().Flush();
}

void Report(benchmark::State& state, btDiscreteDynamicsWorld& bw) {
  int active = 0;
  for (int i = 0; i < bw.getNumCollisionObjects(); ++i)
    active += bw.getCollisionObjectArray()[i]->isActive();
  state.counters["active"] = active;
  state.counters["manifolds"] = bw.getDispatcher()->getNumManifolds();
}

void BM_PhysicsScale_Wrapper(benchmark::State& state) {
  World world;
  BuildField(world, static_cast<int>(state.range(0)));
  auto& physics = world.GetSystem<PhysicsWorld>();
  for (auto _ : state)
    physics.Step(kDt);
  Report(state, physics.bulletWorld());
}

void BM_PhysicsScale_RawBullet(benchmark::State& state) {
  World world;
  BuildField(world, static_cast<int>(state.range(0)));
  bench::RawBulletCopy raw(world.GetSystem<PhysicsWorld>().bulletWorld());
  for (auto _ : state)
    raw.world.stepSimulation(kDt, 0, kDt);
  Report(state, raw.world);
}

const bool kRegistered = [] {
  for (const int n : kSizes) {
    benchmark::RegisterBenchmark("BM_PhysicsScale_Wrapper", BM_PhysicsScale_Wrapper)
        ->Arg(n)
        ->Iterations(kSteps)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_PhysicsScale_RawBullet", BM_PhysicsScale_RawBullet)
        ->Arg(n)
        ->Iterations(kSteps)
        ->Repetitions(3)
        ->ReportAggregatesOnly(true)
        ->Unit(benchmark::kMicrosecond);
    char subject[64], baseline[64];
    std::snprintf(subject, sizeof subject, "BM_PhysicsScale_Wrapper/%d", n);
    std::snprintf(baseline, sizeof baseline, "BM_PhysicsScale_RawBullet/%d", n);
    bench::ReportRatio(subject, baseline, 1.05);
  }
  return true;
}();

}  // namespace
