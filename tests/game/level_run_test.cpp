// A whole level played headless: the real boot into the first level (Courtyard: two waves
// with a jump between them), its enemies shot down where arrows strike them, the walk and
// the jump to the second wave, and the win. The run's fingerprint is pinned: the same seed
// and the same script give the same world every time.

#include <gtest/gtest.h>

#include "game/core/aggressor_wave.h"
#include "game/core/wave_controller.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/player/agent_link_mover.h"
#include "game/player/nav_mesh_player.h"
#include "platform/core/time.h"
#include "platform/scene/world_hash.h"
#include "tests/game/game_run.h"

namespace {

// Courtyard played to its win with the script below, seed 7, then two more seconds.
constexpr uint64_t kLevelRunHash = 0x315986864573665dull;

struct RunResult {
  bool booted = false;
  bool firstWaveCurrent = false;
  int jumps = 0;
  bool secondWaveCurrent = false;
  bool won = false;
  int health = 0;
  float winTime = 0.0f;
  uint64_t hash = 0;
};

void KillEverySecond(game_test::GameRun& run, AggressorWave& wave) {
  while (wave.GetAgressorsCount() > 0) {
    auto* enemy = dynamic_cast<Enemy*>(wave.Agresses().front().get());
    if (!enemy) break;
    // A torso hit, as an arrow's contact delivers it.
    auto* body = enemy->GetComponent<EnemyBody>();
    static_cast<EnemyPart*>(body->Body().Colliders.front().get())->GetDamage(1, true);
    run.world().RunFrames(60);
  }
}

template <class Fn>
bool RunUntil(game_test::GameRun& run, int maxFrames, Fn&& done) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    run.world().Frame(1.0f / 60.0f);
  }
  return done();
}

RunResult PlayCourtyard() {
  RunResult result;
  game_test::TempDir dir;
  game_test::GameRun run(dir.path(), 7);
  run.Boot();
  result.booted = run.scenePath() == "levels/level_01.json";
  if (!result.booted) return result;
  WaveController* controller = WaveController::Instance();
  auto* archer = dynamic_cast<NavMeshPlayer*>(Player::Instance());
  if (!controller || !archer || controller->Waves().size() != 2) return result;
  auto* first = dynamic_cast<AggressorWave*>(controller->Waves()[0].get());
  auto* second = dynamic_cast<AggressorWave*>(controller->Waves()[1].get());
  archer->GetComponent<AgentLinkMover>()->OnStartJump.Subscribe([&result] { ++result.jumps; });

  run.world().RunFrames(30);
  result.firstWaveCurrent = first->State() == WaveState::Current;
  KillEverySecond(run, *first);
  result.secondWaveCurrent =
      RunUntil(run, 60 * 30, [&] { return second->State() == WaveState::Current; });
  // Let the archer reach its point before the second fight.
  RunUntil(run, 60 * 10, [&] { return !archer->IsMoving(); });
  KillEverySecond(run, *second);
  GameLoop* loop = GameLoop::Instance();
  result.won = RunUntil(run, 60 * 5, [&] { return loop->IsWinGame(); });
  result.winTime = platform::Time::time();
  result.health = archer->Health();
  run.world().RunFrames(120);
  result.hash = platform::HashWorldState(run.world());
  run.Finish();
  return result;
}

}  // namespace

TEST(LevelRun, CourtyardIsPlayedFromTheFirstWaveToTheWin) {
  const RunResult r = PlayCourtyard();
  ASSERT_TRUE(r.booted) << "the first level is Courtyard";
  EXPECT_TRUE(r.firstWaveCurrent);
  EXPECT_TRUE(r.secondWaveCurrent) << "the archer reached the second wave";
  EXPECT_EQ(r.jumps, 1) << "over the gap between the waves";
  EXPECT_TRUE(r.won);
  EXPECT_GT(r.health, 0);
}

TEST(LevelRun, TheSameScriptGivesTheSameWorldEveryTime) {
  const RunResult a = PlayCourtyard();
  const RunResult b = PlayCourtyard();
  ASSERT_TRUE(a.won);
  EXPECT_EQ(a.hash, b.hash) << "two runs with the same seed and script differ";
  EXPECT_EQ(a.winTime, b.winTime);
  EXPECT_EQ(a.hash, kLevelRunHash) << "level-run hash moved; new value 0x" << std::hex << a.hash;
}
