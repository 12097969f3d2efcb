// The golden runs, pinned by their fingerprints (every object's name, active flag and
// pose, quantised so that they do not hang on the last bit of floating point):
//  - the real boot sequence and the first level played headless for five seconds;
//  - a fight: three soldiers run to their positions and shoot at the archer, then one is
//    shot in the head and falls as a ragdoll and another is shot in the body.
// A change that moves one is either a fault or a deliberate change of what the game does;
// in the second case update the value in the same commit and say why.

#include <gtest/gtest.h>

#include "game/enemies/enemy_part.h"
#include "platform/render/render_registry.h"
#include "platform/scene/world_hash.h"
#include "tests/game/enemies/enemy_scene.h"
#include "tests/game/game_run.h"

namespace {

// Boot → start-up → level_01, 300 frames, seed 1 (the first of its two waves activated where
// the archer stands; its enemies waiting, the first marked by the first-play aim mark; the
// archer with its posed figure, camera rig and aim button; its props standing; the level's
// interface and the policies pop-up of a first start on screen).
constexpr uint64_t kGoldenLevelHash = 0xe1399ff2ed77cd2bull;
// The fight below, seed 1.
constexpr uint64_t kGoldenFightHash = 0xff7a77b06df03dc4ull;

// `particleMotion` off is how a headless run plays: effects keep their timing only, and
// nothing is drawn (so nothing is hidden from the camera).
uint64_t GoldenLevelRun(bool particleMotion = true) {
  game_test::TempDir dir;
  game_test::GameRun run(dir.path(), 1);
  run.world().GetSystem<platform::RenderRegistry>().SetParticleMotion(particleMotion);
  run.world().GetSystem<platform::RenderRegistry>().SetFramesDrawn(particleMotion);
  run.Boot();
  run.world().RunFrames(300);
  return platform::HashWorldState(run.world());
}

struct FightRun {
  uint64_t hash = 0;
  int shots = 0;
  int dead = 0;
  int fallEnds = 0;
  int tookPosition = 0;
};

FightRun GoldenFight(bool particleMotion = true) {
  std::vector<enemy_test::Placed> placed;
  const float xs[] = {-6.0f, 0.0f, 6.0f};
  for (float x : xs) {
    enemy_test::Placed p;
    p.position = enemy_test::Vector3(x, 0, 18);
    p.setup.fightPositionOffset = enemy_test::Vector3(0, 0, 6);  // a run toward the archer
    p.setup.hitChance = 0.3f;
    placed.push_back(p);
  }
  placed[1].setup.kind = content::EnemyKind::Archer;
  enemy_test::EnemyScene scene(placed);
  scene.world.GetSystem<platform::RenderRegistry>().SetParticleMotion(particleMotion);
  scene.world.GetSystem<platform::RenderRegistry>().SetFramesDrawn(particleMotion);
  for (auto& w : scene.watches)
    w.enemy->StartAggro();
  scene.Run(5.0f);  // running, then shooting
  // The first is shot in the head and falls as a ragdoll; the last is shot in the body.
  auto hit = [](const BodyPart& part) {
    static_cast<EnemyPart*>(part.Colliders.front().get())->GetDamage(1, true);
  };
  hit(scene.watches[0].body->Head());
  hit(scene.watches[2].body->Body());
  scene.Run(4.0f);
  FightRun r;
  r.hash = platform::HashWorldState(scene.world);
  for (const auto& w : scene.watches) {
    r.shots += w.shots;
    r.dead += w.dead;
    r.fallEnds += w.fallEnds;
    r.tookPosition += w.tookPosition;
  }
  return r;
}

}  // namespace

TEST(GoldenRunTest, TheFirstLevelRunsTheSameEveryTime) {
  const uint64_t first = GoldenLevelRun();
  EXPECT_EQ(first, GoldenLevelRun()) << "two runs with the same seed differ";
  EXPECT_EQ(first, kGoldenLevelHash) << "golden hash moved; new value 0x" << std::hex << first;
}

TEST(GoldenRunTest, AFightOfRunningShootingAndFallingEnemiesRunsTheSameEveryTime) {
  const FightRun first = GoldenFight();
  // The fight really happened: everyone ran and shot, two died, one of them in a fall.
  EXPECT_EQ(first.tookPosition, 3);
  EXPECT_GE(first.shots, 6);
  EXPECT_EQ(first.dead, 2);
  EXPECT_EQ(first.fallEnds, 1);
  const FightRun second = GoldenFight();
  EXPECT_EQ(first.hash, second.hash) << "two fights with the same seed differ";
  EXPECT_EQ(first.shots, second.shots);
  EXPECT_EQ(first.hash, kGoldenFightHash)
      << "golden hash moved; new value 0x" << std::hex << first.hash;
}

// Headless runs leave the particles still and draw nothing; nothing the fingerprints see may
// change.
TEST(GoldenRunTest, BothRunsAreTheSameWithoutParticleMotion) {
  EXPECT_EQ(GoldenLevelRun(false), kGoldenLevelHash);
  const FightRun still = GoldenFight(false);
  EXPECT_EQ(still.hash, kGoldenFightHash);
  EXPECT_EQ(still.dead, 2);
}
