// Navigation costs on a level of 100 x 100 units with 50 boxes: path queries through the
// agent against the same Detour queries made directly, 20 agents walking, and the build.

#include <DetourNavMeshQuery.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/alloc_counter.h"
#include "bench/ratio_report.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/nav_mesh_source.h"
#include "platform/navigation/navigation.h"
#include "platform/scene/world.h"

using namespace platform;

namespace {

// Small deterministic generator for the level layout.
struct Lcg {
  uint32_t state = 12345u;
  float Next01() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next01(); }
};

// A square level `side` units across with `boxes` boxes (100 x 100 with 50 by default).
void BuildLevel(World& world, float side = 100.0f, int boxes = 50) {
  GameObject* ground = world.CreateGameObject("Ground");
  ground->transform().SetPosition(Vector3(0, -0.5f, 0));
  ground->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, Vector3(side, 1, side));
  const float edge = side * 0.45f;
  Lcg rng;
  for (int i = 0; i < boxes; ++i) {
    GameObject* box = world.CreateGameObject("Box");
    const Vector3 size(rng.Range(1, 6), rng.Range(0.5f, 4), rng.Range(1, 6));
    box->transform().SetPosition(
        Vector3(rng.Range(-edge, edge), size.y * 0.5f, rng.Range(-edge, edge)));
    box->transform().SetEulerAngles(Vector3(0, rng.Range(0, 90), 0));
    // Half of them are walkable platforms, the others obstacles.
    box->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, size, i % 2 == 0);
  }
}

// Reachable points on the floor, spread over a level `side` units across.
std::vector<Vector3> Targets(Navigation& nav, const Vector3& from, int count, float side = 100.0f) {
  std::vector<Vector3> out;
  Lcg rng;
  rng.state = 777u;
  NavMeshPath path;
  const float edge = side * 0.48f;
  while (static_cast<int>(out.size()) < count) {
    const Vector3 p(rng.Range(-edge, edge), 0, rng.Range(-edge, edge));
    if (nav.CalculatePath(from, p, path) && path.status() == NavMeshPathStatus::PathComplete) {
      out.push_back(path.corners().back());
    }
  }
  return out;
}

struct PathScene {
  World world;
  NavMeshAgent* agent = nullptr;
  std::vector<Vector3> targets;
  PathScene() {
    BuildLevel(world);
    world.GetSystem<Navigation>().Build();
    GameObject* go = world.CreateGameObject("Agent");
    go->transform().SetPosition(Vector3(-47, 0, -47));
    agent = go->AddComponent<NavMeshAgent>();
    agent->isOnNavMesh();
    targets = Targets(world.GetSystem<Navigation>(), agent->nextPosition(), 64);
  }
};

PathScene& SharedPathScene() {
  static PathScene scene;
  return scene;
}

void BM_NavPath_Agent(benchmark::State& state) {
  PathScene& s = SharedPathScene();
  NavMeshPath path;
  size_t i = 0;
  for (auto _ : state) {
    s.agent->CalculatePath(s.targets[i++ & 63], path);
    benchmark::DoNotOptimize(path.corners().data());
  }
}
// Medians of several runs: the two are compared with a tight budget on a shared machine.
BENCHMARK(BM_NavPath_Agent)->Repetitions(5);

void BM_NavPath_RawDetour(benchmark::State& state) {
  PathScene& s = SharedPathScene();
  Navigation& nav = s.world.GetSystem<Navigation>();
  // The same query object (and node pool) the agent uses, driven directly.
  dtNavMeshQuery* query = nav.detourQuery();
  const dtQueryFilter filter;
  const Vector3 ext = nav.searchExtents();
  const Vector3 start = s.agent->nextPosition();
  dtPolyRef startRef = 0;
  float startOnMesh[3];
  query->findNearestPoly(&start.x, &ext.x, &filter, &startRef, startOnMesh);
  std::vector<dtPolyRef> polys(1024);
  std::vector<float> straight(256 * 3);
  size_t i = 0;
  for (auto _ : state) {
    const Vector3& target = s.targets[i++ & 63];
    dtPolyRef endRef = 0;
    float end[3];
    query->findNearestPoly(&target.x, &ext.x, &filter, &endRef, end);
    int n = 0;
    query->findPath(startRef, endRef, startOnMesh, end, &filter, polys.data(), &n, 1024);
    int ns = 0;
    query->findStraightPath(startOnMesh, end, polys.data(), n, straight.data(), nullptr, nullptr,
                            &ns, 256);
    benchmark::DoNotOptimize(straight.data());
  }
}
BENCHMARK(BM_NavPath_RawDetour)->Repetitions(5);

void BM_NavAgents20_Frame(benchmark::State& state) {
  World world;
  BuildLevel(world);
  Navigation& nav = world.GetSystem<Navigation>();
  nav.Build();
  std::vector<NavMeshAgent*> agents;
  Lcg rng;
  rng.state = 99u;
  const std::vector<Vector3> targets = Targets(nav, Vector3(-47, 0, -47), 64);
  for (int i = 0; i < 20; ++i) {
    GameObject* go = world.CreateGameObject("Agent");
    go->transform().SetPosition(targets[static_cast<size_t>(i)]);
    agents.push_back(go->AddComponent<NavMeshAgent>());
    agents.back()->SetDestination(targets[static_cast<size_t>(63 - i)]);
  }
  world.Frame(1.0f / 60.0f);
  size_t next = 20;
  const size_t before = bench::AllocationCount();
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    // Arrived agents walk on to another point.
    for (NavMeshAgent* a : agents) {
      if (!a->pathPending() && a->remainingDistance() < 0.1f) {
        a->SetDestination(targets[next++ & 63]);
      }
    }
  }
  state.counters["allocs_per_frame"] = static_cast<double>(bench::AllocationCount() - before) /
                                       static_cast<double>(state.iterations());
}
BENCHMARK(BM_NavAgents20_Frame)->Unit(benchmark::kMillisecond);

// N agents spread over a level, each walking on to another point within 20 units when it
// arrives. The level grows with the crowd (100 x 100 with 50 boxes for 100 agents), so that
// at every size an agent meets as many others and walks paths as long: the per-agent figure
// then measures how the agents' own costs scale, and should stay flat as N grows.
void BM_AgentsScale(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const float scale = std::sqrt(static_cast<float>(count) / 100.0f);
  const float side = 100.0f * scale;
  World world;
  BuildLevel(world, side, static_cast<int>(50.0f * scale * scale));
  Navigation& nav = world.GetSystem<Navigation>();
  nav.Build();
  const int points = std::max(2 * count, 64);
  const std::vector<Vector3> targets =
      Targets(nav, Vector3(-0.47f * side, 0, -0.47f * side), points, side);
  // For every point, the others within 20 units.
  std::vector<std::vector<size_t>> nearby(targets.size());
  for (size_t i = 0; i < targets.size(); ++i) {
    for (size_t j = 0; j < targets.size(); ++j) {
      if (j != i && glm::distance(targets[i], targets[j]) < 20.0f) nearby[i].push_back(j);
    }
    if (nearby[i].empty()) nearby[i].push_back((i + 1) % targets.size());
  }
  std::vector<NavMeshAgent*> agents;
  std::vector<size_t> heading;
  for (int i = 0; i < count; ++i) {
    const auto at = static_cast<size_t>(2 * i);
    GameObject* go = world.CreateGameObject("Agent");
    go->transform().SetPosition(targets[at]);
    agents.push_back(go->AddComponent<NavMeshAgent>());
    heading.push_back(nearby[at].front());
    agents.back()->SetDestination(targets[heading.back()]);
  }
  world.Frame(1.0f / 60.0f);
  size_t next = 0;
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    for (size_t i = 0; i < agents.size(); ++i) {
      NavMeshAgent* a = agents[i];
      if (!a->pathPending() && a->remainingDistance() < 0.1f) {
        const std::vector<size_t>& options = nearby[heading[i]];
        heading[i] = options[(next += 7) % options.size()];
        a->SetDestination(targets[heading[i]]);
      }
    }
  }
  state.counters["agents"] = count;
  // Seconds of a frame per agent.
  state.counters["per_agent"] = benchmark::Counter(
      count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AgentsScale)
    ->Arg(20)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Unit(benchmark::kMicrosecond);

// A build from nothing each time: the meshes kept from earlier builds are forgotten first,
// so that no iteration is a cache hit.
void BM_NavBuild_100x100_50Boxes(benchmark::State& state) {
  World world;
  BuildLevel(world);
  Navigation& nav = world.GetSystem<Navigation>();
  NavMeshCache& cache = NavMeshCache::Shared();
  const int hitsBefore = cache.hits();
  for (auto _ : state) {
    state.PauseTiming();
    cache.Clear();
    state.ResumeTiming();
    nav.Build();
  }
  state.counters["cache_hits"] = cache.hits() - hitsBefore;
  state.counters["polygons"] = nav.polygonCount();
}
BENCHMARK(BM_NavBuild_100x100_50Boxes)->Unit(benchmark::kMillisecond);

const bool kRatios = [] {
  bench::ReportRatio("BM_NavPath_Agent", "BM_NavPath_RawDetour", 1.10);
  return true;
}();

}  // namespace
