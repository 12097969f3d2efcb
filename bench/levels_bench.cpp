// Costs of whole levels: proving one playable (the navigation mesh built from its ground
// and links, then every route, enemy and patrol point looked up), and one frame of
// Courtyard while the archer walks to the second wave past its waiting enemies.

#include <benchmark/benchmark.h>

#include "content/content_directory.h"
#include "content/game_scenes.h"
#include "content/level_check.h"
#include "content/level_file.h"
#include "game/core/aggressor_wave.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/player/player.h"
#include "platform/core/debug_log.h"
#include "platform/scene/world.h"

namespace {

// Loads Courtyard, clears its first wave and waits until the archer is on its way.
void StartTheWalk(platform::World& world) {
  world.LoadSceneImmediate("levels/level_01.json");
  world.RunFrames(30);
  auto* first = dynamic_cast<AggressorWave*>(WaveController::Instance()->Waves()[0].get());
  while (first && first->GetAgressorsCount() > 0) {
    auto* enemy = dynamic_cast<Enemy*>(first->Agresses().front().get());
    auto* body = enemy->GetComponent<EnemyBody>();
    static_cast<EnemyPart*>(body->Body().Colliders.front().get())->GetDamage(1, true);
  }
  // The pause and the wait before the first step; from here on every frame walks.
  world.RunFrames(130);
}

void BM_LevelPlayabilityCheck(benchmark::State& state) {
  std::string error;
  auto level = content::LevelFile::Load(content::ContentDirectory() / "levels/level_01.json",
                                        "level_01.json", error);
  if (!level) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    auto problems = content::CheckPlayable(*level, "level_01.json");
    benchmark::DoNotOptimize(problems);
  }
}
BENCHMARK(BM_LevelPlayabilityCheck)->Unit(benchmark::kMicrosecond);

void BM_FrameWhileTheArcherWalks(benchmark::State& state) {
  platform::LogCapture quiet;
  platform::World world;
  content::RegisterGameScenes(world);
  StartTheWalk(world);
  int frames = 0;
  for (auto _ : state) {
    world.Frame(1.0f / 60.0f);
    // Long runs start the walk again from the first point.
    if (++frames == 240) {
      state.PauseTiming();
      StartTheWalk(world);
      frames = 0;
      quiet.Clear();
      state.ResumeTiming();
    }
  }
  state.counters["moving"] = Player::Instance()->IsMoving() ? 1 : 0;
}
BENCHMARK(BM_FrameWhileTheArcherWalks)->Unit(benchmark::kMicrosecond);

}  // namespace
