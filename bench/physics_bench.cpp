// Physics wrapper against raw Bullet on the same bodies: a step of 100 dynamic bodies and
// 20 ragdolls (raw Bullet steps a copy of the wrapper's own Bullet scene, with its sleeping
// states and rules), 500 ray casts and 500 sphere overlaps.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "bench/ratio_report.h"
#include "bench/raw_bullet_copy.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;

// Times the physics wrapper and raw Bullet on three jobs: stepping a moving scene, casting rays
// and finding overlaps with a sphere. The two runs of a job build their scene with the same code,
// so the work matches and the time differs by the path taken into Bullet. Scenes are built before
// the timed loop, and counters are filled in after it to show whether both runs saw the same
// result. The step runs advance their scene with each iteration, while the query runs repeat the
// same 500 queries on a scene that is not stepped.
constexpr float kDt = 0.02f;
constexpr int kSteps = 300;

// Ground, 100 boxes in a loose pile and 20 ragdolls dropping next to it.
void BuildStepScene(World& world) {
  physics_kit::MakeGround(world);
  // Two layers of 50 on a 10 by 5 grid, the upper box starting 1.2 above the lower. Box 73 goes to
  // x -1.7, z -0.3, y 1.7 with a yaw of 71 degrees, right over box 23, whose yaw is 31.
  for (int i = 0; i < 100; ++i) {
    const float x = static_cast<float>(i % 10) * 1.1f - 5.0f;
    const float z = static_cast<float>((i / 10) % 5) * 1.1f - 2.5f;
    const float y = 0.5f + static_cast<float>(i / 50) * 1.2f;
    GameObject* box = world.CreateGameObject("Box");
    box->transform().SetPosition({x, y, z});
    box->transform().SetEulerAngles({0, static_cast<float>(i * 17 % 90), 0});
    box->AddComponent<BoxCollider>();
    box->AddComponent<RigidBody>();
  }
  for (int i = 0; i < 20; ++i) {
    // Four rows of five starting at z 8, clear of the pile, whose last row is centred at z 1.9.
    const float x = static_cast<float>(i % 5) * 2.0f - 4.0f;
    const float z = 8.0f + static_cast<float>(i / 5) * 2.0f;
    physics_kit::Ragdoll doll = physics_kit::MakeRagdoll(world, {x, 0.3f, z});
    doll.bodies[1]->AddForce({0, 0, 20}, ForceMode::Impulse);
  }
  // The raw run copies the Bullet world right after this, with no wrapper step in between, so the
  // scene has to be complete here.
  world.GetSystem<PhysicsWorld>().Flush();
}

// How much of the scene is still moving and touching at the end (both runs should agree).
void Report(benchmark::State& state, btDiscreteDynamicsWorld& bw) {
  int active = 0;
  for (int i = 0; i < bw.getNumCollisionObjects(); ++i) {
    active += bw.getCollisionObjectArray()[i]->isActive();
  }
  state.counters["active"] = active;
  state.counters["manifolds"] = bw.getDispatcher()->getNumManifolds();
}

void BM_PhysicsStep_Wrapper(benchmark::State& state) {
  World world;
  BuildStepScene(world);
  auto& physics = world.GetSystem<PhysicsWorld>();
  for (auto _ : state)
    physics.Step(kDt);
  Report(state, physics.bulletWorld());
  state.counters["bodies"] = physics.bodyCount();
  state.counters["joints"] = physics.jointCount();
}
// The count is fixed because every iteration moves the scene on: both runs must cover the same 300
// steps, 6 simulated seconds, from the fall to the settling. Left to choose, the library could
// average different stretches.
BENCHMARK(BM_PhysicsStep_Wrapper)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_RawBullet(benchmark::State& state) {
  World world;
  BuildStepScene(world);
  // Copied before any step, so both runs start from the same state.
  bench::RawBulletCopy raw(world.GetSystem<PhysicsWorld>().bulletWorld());
  // With zero substeps Bullet advances exactly once by the time passed in, without saving up or
  // interpolating leftover time, so one iteration is one step.
  for (auto _ : state)
    raw.world.stepSimulation(kDt, 0, kDt);
  Report(state, raw.world);
  state.counters["bodies"] = static_cast<double>(raw.world.getNumCollisionObjects() - 1);
  state.counters["joints"] = raw.world.getNumConstraints();
}
BENCHMARK(BM_PhysicsStep_RawBullet)->Iterations(kSteps)->Unit(benchmark::kMicrosecond);

// A field of 400 crates and pillars on a few layers.
struct QueryScene {
  World world;
  std::vector<Vector3> origins, directions;
  QueryScene() {
    physics_kit::MakeGround(world);
    // The fixed seed gives every benchmark the same field and rays. Both loops draw from this one
    // generator, so an extra draw in the first also changes all the rays.
    Random rng(7);
    for (int i = 0; i < 400; ++i) {
      const Vector3 at(rng.Range(-50.0f, 50.0f), rng.Range(0.5f, 4.0f), rng.Range(-50.0f, 50.0f));
      GameObject* go = (i % 3 == 0)
                           ? physics_kit::MakeSphere(world, "Ball", at, 0.7f, false)
                           : physics_kit::MakeBox(world, "Crate", at, {1.5f, 3, 1.5f}, false);
      go->SetLayer(i % 4 == 0 ? 8 : 0);
    }
    for (int i = 0; i < 500; ++i) {
      origins.emplace_back(rng.Range(-50.0f, 50.0f), 1.5f, rng.Range(-50.0f, 50.0f));
      // Unit length matters: the raw run multiplies the direction by 40 to get the ray's end.
      directions.push_back(glm::normalize(
          Vector3(rng.Range(-1.0f, 1.0f), rng.Range(-0.2f, 0.05f), rng.Range(-1.0f, 1.0f))));
    }
    world.GetSystem<PhysicsWorld>().Flush();
  }
};

void BM_Raycast500_Wrapper(benchmark::State& state) {
  QueryScene scene;
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.origins.size(); ++i) {
      RaycastHit hit;
      hits += Physics::Raycast(scene.origins[i], scene.directions[i], hit, 40.0f);
    }
  }
  // Each pass casts the same rays, so this is hits per pass, at most 500, and can be compared even
  // when the runs differ in iterations.
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast500_Wrapper)->Unit(benchmark::kMicrosecond);

void BM_Raycast500_RawBullet(benchmark::State& state) {
  QueryScene scene;
  btDiscreteDynamicsWorld& bw = scene.world.GetSystem<PhysicsWorld>().bulletWorld();
  int hits = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < scene.origins.size(); ++i) {
      const Vector3 o = scene.origins[i];
      const Vector3 e = o + scene.directions[i] * 40.0f;
      // Bullet wants two end points, not a direction and a length. The callback is new for each
      // ray because it keeps the closest hit so far, which would carry over to the next ray.
      btCollisionWorld::ClosestRayResultCallback cb(btVector3(o.x, o.y, o.z),
                                                    btVector3(e.x, e.y, e.z));
      bw.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
      hits += cb.hasHit();
    }
  }
  state.counters["hits"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast500_RawBullet)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere500_Wrapper(benchmark::State& state) {
  QueryScene scene;
  size_t found = 0;
  for (auto _ : state) {
    for (const Vector3& o : scene.origins)
      found += Physics::OverlapSphere(o, 3.0f).size();
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere500_Wrapper)->Unit(benchmark::kMicrosecond);

// Gathers the objects touching the probe, one entry per contact point, into a vector that grows
// during the query.
struct CollectAll : btCollisionWorld::ContactResultCallback {
  std::vector<const btCollisionObject*> found;
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Bullet can also report pairs that are near but still apart, with a positive distance; those
    // are dropped. The probe may come as either side of the pair, so the other side is recorded.
    if (cp.getDistance() <= 0.0f)
      found.push_back(b->getCollisionObject() == probe ? a->getCollisionObject()
                                                       : b->getCollisionObject());
    return 0;
  }
  // Must be set before the query, since it is compared by address to tell the probe from what it
  // touched.
  const btCollisionObject* probe = nullptr;
};

void BM_OverlapSphere500_RawBullet(benchmark::State& state) {
  QueryScene scene;
  btDiscreteDynamicsWorld& bw = scene.world.GetSystem<PhysicsWorld>().bulletWorld();
  size_t found = 0;
  for (auto _ : state) {
    for (const Vector3& o : scene.origins) {
      btSphereShape sphere(3.0f);
      sphere.setMargin(0.0f);
      // The probe is never added to the world. It keeps only a pointer to the sphere, which is
      // declared first and so outlives it.
      btCollisionObject probe;
      probe.setCollisionShape(&sphere);
      probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(o.x, o.y, o.z)));
      CollectAll cb;
      cb.probe = &probe;
      bw.contactTest(&probe, cb);
      found += cb.found.size();
    }
  }
  state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere500_RawBullet)->Unit(benchmark::kMicrosecond);

// Runs while the constant is being initialised, as the benchmark registrations do; the returned
// value only gives the constant something to hold. The wrapper's name goes first, the raw baseline
// second.
const bool kRatios = [] {
  bench::ReportRatio("BM_PhysicsStep_Wrapper", "BM_PhysicsStep_RawBullet", 1.10);
  bench::ReportRatio("BM_Raycast500_Wrapper", "BM_Raycast500_RawBullet", 1.10);
  bench::ReportRatio("BM_OverlapSphere500_Wrapper", "BM_OverlapSphere500_RawBullet", 1.10);
  return true;
}();

}  // namespace
