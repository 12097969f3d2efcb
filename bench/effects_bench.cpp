// Frames of a fight's effects, in a run that draws nothing (motion 0: effects keep only
// their timing, as headless) and in one that does (motion 1): eight looping flames on
// moving enemies and six bursts of tumbling pieces set off in turn, about a hundred and
// fifty particles alive. Reports the particles alive at the end.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/render/particle_system.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world.h"

namespace {

using platform::ParticleSystem;
using platform::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFlames = 8;
// One round of bursts takes 6 * 40 = 240 frames, or 4 seconds. Pieces live 2 seconds at most, so a
// system's last pieces are gone before its turn comes again.
constexpr int kBursts = 6;
constexpr int kBurstEvery = 40;  // frames between two bursts

// The flames are a child of the carrier, so the point they come from moves with it.
ParticleSystem* AddFlames(platform::World& world, platform::GameObject& carrier) {
  platform::GameObject* go = world.CreateGameObject("Flames", &carrier.transform());
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.duration = 1.0f;
  ps->main.startLifetimeMin = 0.4f;
  ps->main.startLifetimeMax = 0.9f;
  ps->main.startSpeedMin = 0.5f;
  ps->main.startSpeedMax = 1.5f;
  ps->main.startSizeMin = 0.1f;
  ps->main.startSizeMax = 0.3f;
  // Negative gravity makes the flames rise.
  ps->main.gravityModifier = -0.2f;
  // In world space, particles already emitted stay behind as the carrier moves on.
  ps->main.simulationSpace = platform::ParticleSimulationSpace::World;
  // At 20 a second and a life of about 0.65 seconds, each flame keeps around 13 particles alive,
  // or about 104 for all eight.
  ps->emission.rateOverTime = 20.0f;
  ps->shape.type = platform::ParticleShapeType::Sphere;
  ps->shape.radius = 0.2f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.end = platform::Color(1.0f, 0.3f, 0.0f, 0.0f);
  return ps;
}

// Makes a system that stays silent until Play is called, then throws out one burst. Looping is
// off, so every burst needs its own Play.
ParticleSystem* AddPieces(platform::World& world, const Vector3& at) {
  platform::GameObject* go = world.CreateGameObject("Pieces");
  go->transform().SetPosition(at);
  auto* ps = go->AddComponent<ParticleSystem>();
  ps->main.loop = false;
  ps->main.duration = 0.1f;
  ps->main.playOnEnable = false;
  ps->main.startLifetimeMin = 1.0f;
  ps->main.startLifetimeMax = 2.0f;
  ps->main.startSpeedMin = 2.0f;
  ps->main.startSpeedMax = 5.0f;
  ps->main.startSizeMin = 0.05f;
  ps->main.startSizeMax = 0.12f;
  ps->main.gravityModifier = 1.0f;
  ps->main.startSpinMax = 8.0f;
  // Equal to the burst's count below; raising only that count would leave the extra pieces over
  // this limit.
  ps->main.maxParticles = 14;
  ps->main.simulationSpace = platform::ParticleSimulationSpace::World;
  // No steady emission: the burst at time 0 is the only source of pieces.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 14}};
  ps->shape.type = platform::ParticleShapeType::Sphere;
  ps->shape.radius = 0.3f;
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.end = 0.2f;
  ps->sizeOverLifetime.from = 0.6f;
  ps->collision.enabled = true;
  ps->render.mode = platform::ParticleRenderMode::Chunk;
  return ps;
}

void BM_EffectsFrame(benchmark::State& state) {
  const bool motion = state.range(0) != 0;
  platform::World world;
  world.GetSystem<platform::RenderRegistry>().SetParticleMotion(motion);
  std::vector<platform::GameObject*> carriers;
  for (int i = 0; i < kFlames; ++i) {
    platform::GameObject* enemy = world.CreateGameObject("Enemy");
    enemy->transform().SetPosition(Vector3(2.0f * static_cast<float>(i), 0.0f, 10.0f));
    AddFlames(world, *enemy);
    carriers.push_back(enemy);
  }
  std::vector<ParticleSystem*> bursts;
  for (int i = 0; i < kBursts; ++i)
    bursts.push_back(AddPieces(world, Vector3(static_cast<float>(i), 0.5f, 5.0f)));
  int64_t frame = 0;
  // Warm-up and timed loop share this step and its frame counter, so the burst schedule runs on
  // without a jump when timing starts.
  auto step = [&] {
    for (platform::GameObject* enemy : carriers)
      enemy->transform().Translate(Vector3(0.0f, 0.0f, 0.02f));
    // Frame 0 plays system 0, frame 40 system 1, and frame 240 comes back to system 0.
    if (frame % kBurstEvery == 0)
      bursts[static_cast<size_t>(frame / kBurstEvery) % bursts.size()]->Play();
    world.Frame(kFrame);
    ++frame;
  };
  // 4 * 40 * 6 = 960 frames, so each system has played four times before timing starts.
  for (int i = 0; i < 4 * kBurstEvery * kBursts; ++i)
    step();
  for (auto _ : state)
    step();
  // A sample of the moment after the last step, so it shifts a little with where the run stops in
  // the burst schedule.
  int alive = 0;
  for (ParticleSystem* ps : world.GetSystem<platform::RenderRegistry>().particleSystems())
    alive += ps->particleCount();
  state.counters["particles"] = alive;
}
BENCHMARK(BM_EffectsFrame)->ArgName("motion")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
