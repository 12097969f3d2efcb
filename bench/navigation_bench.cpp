// Navigation costs on a level of 100 x 100 units with 50 boxes: path queries through the
// agent against the same Detour queries made directly, 20 agents walking, and the build;
// and the frame cost of a crowd of 20 to 400 patrolling agents, per agent.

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

// A square level `side` units across around `centre` with `boxes` boxes (100 x 100 with 50
// by default).
void BuildLevel(World& world, float side = 100.0f, int boxes = 50,
                const Vector3& centre = Vector3(0.0f)) {
  GameObject* ground = world.CreateGameObject("Ground");
  ground->transform().SetPosition(centre + Vector3(0, -0.5f, 0));
  ground->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, Vector3(side, 1, side));
  const float edge = side * 0.45f;
  Lcg rng;
  for (int i = 0; i < boxes; ++i) {
    GameObject* box = world.CreateGameObject("Box");
    const Vector3 size(rng.Range(1, 6), rng.Range(0.5f, 4), rng.Range(1, 6));
    box->transform().SetPosition(
        centre + Vector3(rng.Range(-edge, edge), size.y * 0.5f, rng.Range(-edge, edge)));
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

// N agents in blocks of ten, each block a 31.6 x 31.6 island with five boxes (the density of
// 100 agents on the 100 x 100 level), laid out the same way and far enough from the next
// block that no agent there is in reach. Every agent patrols between two points of its own
// 10 to 20 units apart, so nobody queues for a shared spot and everyone walks the whole
// time. A fixed stretch of frames is timed after a warm-up: at every N each agent has the
// same neighbours and paths to walk and does the same work, so the per-agent figure
// measures how the engine's own costs grow with the crowd (it should stay flat). Each block
// is voxelised at its own offset, so the blocks' meshes (and their crowds' jostling) differ
// a little; the first blocks are the same at every N.
constexpr int kBlockAgents = 10;
constexpr float kBlockSide = 31.6f;
constexpr int kBlockBoxes = 5;
// Wider than the farthest an agent looks for others.
constexpr float kBlockGap = 10.0f;
constexpr int kScaleWarmupFrames = 120;
constexpr int kScaleFrames = 3600;

// Patrol ends for the agents of a block, as offsets from its centre: pairs of floor points
// 10 to 20 units apart with a complete path of at most 30 between them, all ends at least
// 1.5 units from each other.
std::vector<std::pair<Vector3, Vector3>> PatrolEnds(Navigation& nav, const Vector3& centre) {
  std::vector<std::pair<Vector3, Vector3>> out;
  std::vector<Vector3> taken;
  Lcg rng;
  rng.state = 4242u;
  const float edge = kBlockSide * 0.46f;
  NavMeshPath path;
  auto onFloor = [&](Vector3& p) {
    NavMeshHit hit;
    // On the ground, not on a platform, and clear of the other ends.
    if (!nav.SamplePosition(centre + p, 0.5f, hit) || std::abs(hit.position.y) > 0.3f) return false;
    p = hit.position - centre;
    for (const Vector3& q : taken)
      if (glm::distance(p, q) < 1.5f) return false;
    return true;
  };
  while (static_cast<int>(out.size()) < kBlockAgents) {
    Vector3 a(rng.Range(-edge, edge), 0, rng.Range(-edge, edge));
    Vector3 b(rng.Range(-edge, edge), 0, rng.Range(-edge, edge));
    const float apart = glm::distance(a, b);
    if (apart < 10.0f || apart > 20.0f || !onFloor(a)) continue;
    taken.push_back(a);
    if (!onFloor(b) || !nav.CalculatePath(centre + a, centre + b, path) ||
        path.status() != NavMeshPathStatus::PathComplete || path.Length() > 30.0f) {
      taken.pop_back();
      continue;
    }
    taken.push_back(b);
    out.emplace_back(a, b);
  }
  return out;
}

void BM_AgentsScale(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const int blocks = (count + kBlockAgents - 1) / kBlockAgents;
  const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(blocks))));
  const float pitch = kBlockSide + kBlockGap;
  std::vector<Vector3> centres;
  for (int b = 0; b < blocks; ++b)
    centres.emplace_back(static_cast<float>(b % columns) * pitch, 0.0f,
                         static_cast<float>(b / columns) * pitch);
  World world;
  for (const Vector3& c : centres)
    BuildLevel(world, kBlockSide, kBlockBoxes, c);
  Navigation& nav = world.GetSystem<Navigation>();
  nav.Build();
  const std::vector<std::pair<Vector3, Vector3>> ends = PatrolEnds(nav, centres.front());
  std::vector<NavMeshAgent*> agents;
  std::vector<Vector3> from, to;
  for (int i = 0; i < count; ++i) {
    const Vector3& c = centres[static_cast<size_t>(i / kBlockAgents)];
    const auto& e = ends[static_cast<size_t>(i % kBlockAgents)];
    from.push_back(c + e.first);
    to.push_back(c + e.second);
    GameObject* go = world.CreateGameObject("Agent");
    go->transform().SetPosition(from.back());
    agents.push_back(go->AddComponent<NavMeshAgent>());
    agents.back()->SetDestination(to.back());
  }
  auto frame = [&] {
    world.Frame(1.0f / 60.0f);
    // Arrived agents turn back to the other end.
    for (size_t i = 0; i < agents.size(); ++i) {
      NavMeshAgent* a = agents[i];
      if (!a->pathPending() && a->remainingDistance() < 0.1f) {
        std::swap(from[i], to[i]);
        a->SetDestination(to[i]);
      }
    }
  };
  for (int f = 0; f < kScaleWarmupFrames; ++f)
    frame();
  double moving = 0.0;
  for (auto _ : state) {
    frame();
    for (const NavMeshAgent* a : agents)
      moving += glm::length(a->velocity()) > 0.1f ? 1.0 : 0.0;
  }
  state.counters["agents"] = count;
  // Share of agent frames in motion (checks that the crowd is walking, not jammed).
  state.counters["walking"] = moving / (static_cast<double>(state.iterations()) * count);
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
    ->Iterations(kScaleFrames)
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
