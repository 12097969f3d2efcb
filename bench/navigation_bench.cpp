// Navigation through the agent against raw Detour queries on the same mesh, 20 agents
// walking, and the build time of a 100 x 100 level with 50 boxes.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/ratio_report.h"
#include "platform/core/random.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/navigation/navigation_test_kit.h"

namespace {

using namespace platform;

// A 100 x 100 floor with 50 blocking boxes scattered over it.
void BuildLevel(World& world) {
  nav_kit::Floor(world, {0, 0, 0}, {100, 1, 100});
  Random rng(3);
  for (int i = 0; i < 50; ++i) {
    const Vector3 at(rng.Range(-45.0f, 45.0f), 0.0f, rng.Range(-45.0f, 45.0f));
    nav_kit::Block(world, at,
                   {rng.Range(2.0f, 6.0f), rng.Range(1.0f, 4.0f), rng.Range(2.0f, 6.0f)});
  }
}

std::vector<Vector3> Targets(int count, uint64_t seed) {
  Random rng(seed);
  std::vector<Vector3> out;
  for (int i = 0; i < count; ++i)
    out.emplace_back(rng.Range(-48.0f, 48.0f), 0.0f, rng.Range(-48.0f, 48.0f));
  return out;
}

void BM_NavMeshBuild_100x100_50Boxes(benchmark::State& state) {
  World world;
  BuildLevel(world);
  auto& nav = world.GetSystem<NavigationSystem>();
  for (auto _ : state)
    benchmark::DoNotOptimize(nav.Build());
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavMeshBuild_100x100_50Boxes)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_PathQuery100_Agent(benchmark::State& state) {
  World world;
  BuildLevel(world);
  NavMeshAgent* agent = nav_kit::Agent(world, {-47, 0, -47});
  world.RunFrames(1);
  const std::vector<Vector3> targets = Targets(100, 11);
  NavMeshPath path;
  size_t corners = 0;
  for (auto _ : state) {
    for (const Vector3& t : targets) {
      agent->CalculatePath(t, path);
      corners += path.corners().size();
    }
  }
  state.counters["corners"] =
      static_cast<double>(corners) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PathQuery100_Agent)->Unit(benchmark::kMicrosecond);

void BM_PathQuery100_RawDetour(benchmark::State& state) {
  World world;
  BuildLevel(world);
  auto& nav = world.GetSystem<NavigationSystem>();
  nav.Build();
  dtNavMeshQuery* query = dtAllocNavMeshQuery();
  query->init(nav.detourMesh(), 4096);
  dtQueryFilter filter;
  const Vector3 ext = nav.searchExtents();
  const Vector3 start(-47, 0, -47);
  const std::vector<Vector3> targets = Targets(100, 11);
  dtPolyRef polys[512];
  float straight[256 * 3];
  unsigned char flags[256];
  dtPolyRef refs[256];
  size_t corners = 0;
  for (auto _ : state) {
    for (const Vector3& t : targets) {
      dtPolyRef startRef = 0, endRef = 0;
      float s[3], e[3];
      query->findNearestPoly(&start.x, &ext.x, &filter, &startRef, s);
      query->findNearestPoly(&t.x, &ext.x, &filter, &endRef, e);
      if (!startRef || !endRef) continue;
      int count = 0;
      query->findPath(startRef, endRef, s, e, &filter, polys, &count, 512);
      if (count == 0) continue;
      if (polys[count - 1] != endRef) query->closestPointOnPoly(polys[count - 1], e, e, nullptr);
      int n = 0;
      query->findStraightPath(s, e, polys, count, straight, flags, refs, &n, 256);
      corners += static_cast<size_t>(n);
    }
  }
  state.counters["corners"] =
      static_cast<double>(corners) / static_cast<double>(state.iterations());
  dtFreeNavMeshQuery(query);
}
BENCHMARK(BM_PathQuery100_RawDetour)->Unit(benchmark::kMicrosecond);

void BM_TwentyAgentsWalking_PerFrame(benchmark::State& state) {
  World world;
  BuildLevel(world);
  std::vector<NavMeshAgent*> agents;
  // Goals on the mesh, so that every walk is a real one.
  std::vector<Vector3> goals;
  for (const Vector3& g : Targets(400, 6)) {
    NavMeshHit hit;
    if (NavMesh::SamplePosition(g, hit, 6.0f)) goals.push_back(hit.position);
  }
  for (size_t i = 0; i < 20; ++i)
    agents.push_back(nav_kit::Agent(world, goals[goals.size() - 1 - i]));
  world.RunFrames(1);
  size_t next = 0;
  for (NavMeshAgent* a : agents)
    a->SetDestination(goals[next++ % goals.size()]);
  auto& nav = world.GetSystem<NavigationSystem>();
  for (auto _ : state) {
    nav.OnAfterUpdate(1.0f / 60.0f);
    for (NavMeshAgent* a : agents) {
      if (a->remainingDistance() < 0.1f) a->SetDestination(goals[next++ % goals.size()]);
    }
  }
  state.counters["walks"] = static_cast<double>(next);
  int moving = 0;
  for (NavMeshAgent* a : agents)
    moving += glm::length(a->velocity()) > 0.1f;
  state.counters["moving"] = moving;
}
BENCHMARK(BM_TwentyAgentsWalking_PerFrame)->Unit(benchmark::kMicrosecond);

const bool kRatios = [] {
  bench::ReportRatio("BM_PathQuery100_Agent", "BM_PathQuery100_RawDetour", 1.10);
  return true;
}();

}  // namespace
