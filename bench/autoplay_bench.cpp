// Costs of whole levels as the autoplay bot plays them headless (simulated seconds per
// wall second, the slowest frame), and of loading a level: the file, the scene and its
// navigation mesh, for every shipped level and for a generated 100 x 100 level with 50
// obstacles, with the mesh built before in the same process, baked to a file by an earlier
// run, and built from nothing.

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "content/autoplay/autoplay_bot.h"
#include "content/content_directory.h"
#include "content/game_scenes.h"
#include "content/level_source.h"
#include "platform/core/cost_meter.h"
#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/navigation.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"
#include "platform/ui/event_system.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<std::string> ShippedLevels() {
  std::string error;
  auto list = content::LevelSource(content::ContentDirectory()).LoadList(error);
  std::vector<std::string> scenes;
  if (list)
    for (const LevelData& level : list->LevelDatas())
      scenes.push_back(level.Scene().path());
  return scenes;
}

fs::path BenchFolder() {
  const fs::path dir = fs::temp_directory_path() / ("archery-bench-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  return dir;
}

// One level played by the bot from its start to its win or loss: frames and wall seconds.
struct Played {
  int64_t frames = 0;
  double wall = 0.0;
  double slowest = 0.0;
  bool won = false;
};

Played PlayLevel(const std::string& level, uint64_t seed, const fs::path& data) {
  fs::remove_all(data);
  fs::create_directories(data);
  std::ofstream(data / "prefs.json")
      << R"({"PrivacyPolicyAccepted": 1, "TermOfServiceAccepted": 1})";
  platform::WorldOptions options;
  options.dataDir = data;
  options.seed = seed;
  platform::World world(options);
  content::RegisterGameScenes(world);
  world.GetSystem<platform::EventSystem>();
  // As the headless runner: nothing is drawn, effects keep their timing only.
  world.GetSystem<platform::RenderRegistry>().SetParticleMotion(false);
  world.GetSystem<platform::RenderRegistry>().SetFramesDrawn(false);
  content::AutoplayBot bot(world);
  world.LoadSceneImmediate(level);
  Played out;
  const auto start = Clock::now();
  while (bot.results().empty() && out.frames < 60 * 300) {
    const auto before = Clock::now();
    bot.Step();
    world.Frame(1.0f / 60.0f);
    out.slowest =
        std::max(out.slowest, std::chrono::duration<double>(Clock::now() - before).count());
    ++out.frames;
  }
  out.wall = std::chrono::duration<double>(Clock::now() - start).count();
  out.won = !bot.results().empty() && bot.results().front().won;
  return out;
}

// One level from its start to its win or loss, played by the bot: every shipped level,
// the fifteen designed ones and the three boss fights.
void BM_AutoplayWholeLevel(benchmark::State& state) {
  const std::vector<std::string> levels = ShippedLevels();
  const size_t index = static_cast<size_t>(state.range(0));
  if (index >= levels.size()) {
    state.SkipWithError("no such level");
    return;
  }
  platform::LogCapture quiet;
  const fs::path data = BenchFolder() / "autoplay";
  double simulated = 0.0, wall = 0.0, slowest = 0.0;
  int won = 0, played = 0;
  for (auto _ : state) {
    const Played run = PlayLevel(levels[index], static_cast<uint64_t>(played + 1), data);
    wall += run.wall;
    simulated += static_cast<double>(run.frames) / 60.0;
    slowest = std::max(slowest, run.slowest);
    won += run.won;
    ++played;
    quiet.Clear();
  }
  state.counters["sim_per_wall"] = wall > 0.0 ? simulated / wall : 0.0;
  state.counters["slowest_frame_ms"] = slowest * 1000.0;
  state.counters["level_s"] = simulated / std::max(played, 1);
  state.counters["won"] = static_cast<double>(won) / std::max(played, 1);
}
BENCHMARK(BM_AutoplayWholeLevel)
    ->DenseRange(0, 17, 1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// A whole level against its floor: the time spent in Bullet (the step, the sweeps, the ray
// and overlap queries) and in Detour's queries while the level plays. `x_floor` is the
// level's cost over that floor; the rest is the engine and the game around the libraries.
void BM_LevelAgainstFloor(benchmark::State& state) {
  const std::vector<std::string> levels = ShippedLevels();
  const size_t index = static_cast<size_t>(state.range(0));
  if (index >= levels.size()) {
    state.SkipWithError("no such level");
    return;
  }
  platform::LogCapture quiet;
  const fs::path data = BenchFolder() / "floor";
  double wall = 0.0, bullet = 0.0, detour = 0.0;
  int played = 0;
  for (auto _ : state) {
    platform::CostMeter::Reset();
    platform::CostMeter::SetEnabled(true);
    const Played run = PlayLevel(levels[index], static_cast<uint64_t>(played + 1), data);
    platform::CostMeter::SetEnabled(false);
    wall += run.wall;
    bullet += platform::CostMeter::seconds(platform::CostMeter::kBullet);
    detour += platform::CostMeter::seconds(platform::CostMeter::kDetour);
    ++played;
    quiet.Clear();
  }
  const double floor = bullet + detour;
  state.counters["level_ms"] = wall * 1000.0 / std::max(played, 1);
  state.counters["bullet_ms"] = bullet * 1000.0 / std::max(played, 1);
  state.counters["detour_ms"] = detour * 1000.0 / std::max(played, 1);
  state.counters["x_floor"] = floor > 0.0 ? wall / floor : 0.0;
}
BENCHMARK(BM_LevelAgainstFloor)->DenseRange(0, 17, 1)->Unit(benchmark::kMillisecond)->Iterations(2);

// How a level's navigation mesh is found when it loads.
enum class MeshFrom {
  Memory,  // built before in this process
  File,    // baked to a file (by the level check or an earlier run), not yet in memory
  Build,   // built from nothing
};

// A loaded level: its file read, its scene built, its navigation mesh in place.
void LoadLevels(benchmark::State& state, const std::vector<std::string>& paths) {
  const auto from = static_cast<MeshFrom>(state.range(0));
  platform::LogCapture quiet;
  platform::NavMeshCache& cache = platform::NavMeshCache::Shared();
  const fs::path baked = BenchFolder() / "navmesh";
  cache.SetFolder(from == MeshFrom::File ? baked : fs::path());
  platform::World world;
  content::RegisterGameScenes(world);
  // Baked once, as the level check or the first load leaves it.
  for (const std::string& p : paths)
    world.LoadSceneImmediate(p);
  double slowest = 0.0;
  size_t next = 0;
  int polygons = 0;
  const int fileHits = cache.fileHits();
  for (auto _ : state) {
    if (from != MeshFrom::Memory) cache.Clear();
    const auto start = Clock::now();
    const bool loaded = world.LoadSceneImmediate(paths[next]);
    auto& nav = world.GetSystem<platform::Navigation>();
    nav.EnsureBuilt();
    slowest = std::max(slowest, std::chrono::duration<double>(Clock::now() - start).count());
    if (!loaded || !nav.hasNavMesh()) {
      state.SkipWithError("the level did not load with a navigation mesh");
      break;
    }
    polygons = nav.polygonCount();
    next = (next + 1) % paths.size();
    quiet.Clear();
  }
  cache.SetFolder({});
  state.counters["read_from_file"] = cache.fileHits() - fileHits;
  state.counters["slowest_ms"] = slowest * 1000.0;
  state.counters["polygons"] = polygons;
}

void BM_LoadShippedLevels(benchmark::State& state) {
  LoadLevels(state, ShippedLevels());
}
BENCHMARK(BM_LoadShippedLevels)
    ->ArgName("mesh_from_memory0_file1_build2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

// 100 x 100 of ground with 50 walls across it, one wave of two enemies at the far end.
fs::path GeneratedLevel() {
  nlohmann::json level = nlohmann::json::parse(
      std::ifstream(content::ContentDirectory() / "levels/level_01.json"), nullptr, false);
  nlohmann::json out;
  out["format"] = level.value("format", 2);
  out["name"] = "Generated field";
  out["ground"] = nlohmann::json::array();
  out["ground"].push_back({{"kind", "box"}, {"position", {0, -0.5, 45}}, {"size", {100, 1, 100}}});
  for (int i = 0; i < 50; ++i) {
    const float x = -45.0f + static_cast<float>((i * 37) % 90);
    const float z = 8.0f + static_cast<float>((i * 53) % 85);
    out["ground"].push_back(
        {{"kind", "wall"}, {"position", {x, 0.75, z}}, {"size", {2.0, 1.5, 0.8}}});
  }
  out["links"] = nlohmann::json::array();
  out["archer"] = level["archer"];
  nlohmann::json wave = level["waves"][0];
  wave["props"] = nlohmann::json::array();
  out["waves"] = nlohmann::json::array({wave});
  const fs::path file = BenchFolder() / "generated_100x100.json";
  std::ofstream(file) << out.dump(2);
  return file;
}

void BM_LoadGeneratedLevel(benchmark::State& state) {
  LoadLevels(state, {GeneratedLevel().string()});
}
BENCHMARK(BM_LoadGeneratedLevel)
    ->ArgName("mesh_from_memory0_file1_build2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond);

}  // namespace
