// Waves in headless level scenes: the first wave at the start, what starts a wave's fight,
// how clears lead to the next wave or the win, and waves that finish before the archer
// gets there.

#include <gtest/gtest.h>

#include "game/enemies/enemy_animation_callback.h"
#include "game/enemies/enemy_shoot.h"
#include "game/pools/breakable_object.h"
#include "game/pools/interaction_objects.h"
#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "tests/game/level_scene.h"

using level_test::Cat;
using level_test::FlatYard;
using level_test::Gunman;
using level_test::LevelScene;
using level_test::WaveAt;

namespace {

// Three waves ahead of one another along the yard, two enemies each.
std::string ThreeWaves(bool firstStartsAtActivate = false) {
  // The text of the level's wave list, joined piece by piece. The waves stand at 0, 16 and 32
  // along the yard with their enemies 8 to 10 further on, and the flag reaches only the first
  // wave.
  return FlatYard(
      Cat({"[", WaveAt(0, Cat({Gunman(-2, 9), ",", Gunman(2, 10)}), firstStartsAtActivate), ",",
           WaveAt(16, Cat({Gunman(-2, 25), ",", Gunman(2, 26)})), ",",
           WaveAt(32, Cat({Gunman(-2, 40), ",", Gunman(2, 41)})), "]"}));
}

}  // namespace

TEST(Waves, TheFirstWaveStartsOneFrameAfterTheLevelStartsWhereTheArcherStands) {
  platform::LogCapture log;
  LevelScene scene(ThreeWaves());
  ASSERT_TRUE(scene.loaded);
  ASSERT_EQ(scene.controller->Waves().size(), 3u);
  EXPECT_TRUE(scene.wave(0)->IsFirstWave());
  EXPECT_FALSE(scene.wave(1)->IsFirstWave());
  EXPECT_EQ(scene.wave(0)->GetAgressorsCount(), 2);
  for (Enemy* e : scene.enemies(1))
    EXPECT_EQ(e->CurrentWave(), scene.wave(1)) << "each enemy knows its wave";

  // Subscribed before any frame has run, so the activation two frames later cannot be missed.
  int activations = 0;
  scene.wave(0)->OnActiveWave.Subscribe([&] { ++activations; });
  // The first frame starts play and the second activates the wave. The frames are run singly
  // because a longer Run would hide which of them did what.
  scene.world.Frame(level_test::kFrame);
  EXPECT_TRUE(scene.loop->IsStartedGame());
  EXPECT_EQ(scene.wave(0)->State(), WaveState::NotStarted) << "not in the frame play starts";
  scene.world.Frame(level_test::kFrame);
  EXPECT_EQ(scene.wave(0)->State(), WaveState::Current);
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(log.Count("Wave Start"), 1);
  EXPECT_EQ(scene.wave(1)->State(), WaveState::NotStarted);
  // Being current and fighting are separate: the wave is active once the archer stands at it, but
  // its enemies stay calm until something starts the fight.
  EXPECT_FALSE(scene.wave(0)->FightStarted()) << "this wave waits for a hit";
  EXPECT_TRUE(scene.archer->CanTakeDamage());
  EXPECT_FALSE(scene.archer->IsMoving());
  EXPECT_FALSE(scene.archer->NavMeshAgent()->enabled()) << "the agent is on only while walking";
  EXPECT_LT(platform::math::Distance(scene.archerPosition(), platform::Vector3(0.0f)), 1e-4f);
}

TEST(Waves, AWaveSetToStartAtActivationFightsAtOnce) {
  LevelScene scene(ThreeWaves(true));
  // Both events write to one list, so the result also shows their order: the wave is announced
  // before its two enemies turn aggressive.
  std::vector<std::string> order;
  scene.wave(0)->OnActiveWave.Subscribe([&] { order.push_back("active"); });
  for (Enemy* e : scene.enemies(0))
    e->OnStartAggro.Subscribe([&] { order.push_back("aggro"); });
  scene.Run(0.1f);
  EXPECT_TRUE(scene.wave(0)->FightStarted());
  EXPECT_EQ(order, (std::vector<std::string>{"active", "aggro", "aggro"}));
}

TEST(Waves, AHitOnOneEnemyStartsItsWholeWaveEvenBeforeTheArcherComes) {
  LevelScene scene(ThreeWaves());
  scene.Run(0.1f);
  // One slot for each enemy, two to a wave: enemy i of wave w counts in slot w * 2 + i, so the
  // second wave owns slots 2 and 3.
  std::vector<int> aggro(6, 0);
  for (size_t w = 0; w < 3; ++w) {
    const auto enemies = scene.enemies(w);
    for (size_t i = 0; i < enemies.size(); ++i)
      enemies[i]->OnStartAggro.Subscribe([&aggro, w, i] { ++aggro[w * 2 + i]; });
  }
  // A hand shot on the first enemy of the second wave: it loses its weapon, lives on.
  Enemy* hit = scene.enemies(1)[0];
  // The hand is hit because the enemy survives it, so the fight must be started by the hit and not
  // by a death.
  LevelScene::Hit(*hit, &EnemyBodyBase::RightHand);
  EXPECT_FALSE(hit->IsDead());
  EXPECT_TRUE(scene.wave(1)->FightStarted());
  EXPECT_EQ(aggro, (std::vector<int>{0, 0, 1, 1, 0, 0})) << "its own wave, each enemy once";
  // A second hit on the same wave starts nothing more.
  LevelScene::Hit(*scene.enemies(1)[1], &EnemyBodyBase::LeftHand);
  EXPECT_EQ(aggro, (std::vector<int>{0, 0, 1, 1, 0, 0}));
  EXPECT_FALSE(scene.wave(0)->FightStarted());
  EXPECT_FALSE(scene.wave(2)->FightStarted());
}

TEST(Waves, ATouchedPropStartsItsWaveOnce) {
  InteractionObjects* prop = nullptr;
  // The callback adds the crate while the scene is being built, so the wave can find it among its
  // children when it sets itself up.
  LevelScene scene(ThreeWaves(), [&prop](platform::World& w) {
    // Below the second wave, as a level's props are.
    platform::GameObject* wave = w.Find("Wave 1");
    // A failed ASSERT in a lambda leaves only the lambda. The null prop then stops the test itself
    // at the check after the scene is built.
    ASSERT_NE(wave, nullptr);
    prop = w.CreateGameObject("Crate", &wave->transform())->AddComponent<InteractionObjects>();
  });
  ASSERT_NE(prop, nullptr);
  scene.Run(0.1f);
  int aggro = 0;
  for (Enemy* e : scene.enemies(1))
    e->OnStartAggro.Subscribe([&aggro] { ++aggro; });
  // The archer is still at the first wave. The touch wakes both enemies of the second wave without
  // his being there, and a second touch adds nothing to the two.
  prop->Interact();
  EXPECT_TRUE(scene.wave(1)->FightStarted());
  EXPECT_FALSE(scene.wave(0)->FightStarted());
  EXPECT_EQ(aggro, 2);
  prop->Interact();
  EXPECT_EQ(aggro, 2) << "the wave has let go of its props";
}

TEST(Waves, TheLastDeathOfTheLastWaveWinsAfterThePause) {
  LevelScene scene(FlatYard(Cat({"[", WaveAt(0, Cat({Gunman(-2, 9), ",", Gunman(2, 10)})), "]"})));
  scene.Run(0.1f);
  int clears = 0, changes = 0, enemyDeaths = 0, wins = 0;
  scene.wave(0)->OnWaveClear.Subscribe([&] { ++clears; });
  scene.controller->OnChangeWaveStates.Subscribe([&] { ++changes; });
  scene.controller->OnEnemyDead.Subscribe([&] { ++enemyDeaths; });
  scene.loop->OnWinGame.Subscribe([&] { ++wins; });

  // Dead enemies leave the list, so index 0 names a different enemy each time: the first one here,
  // and the one that remains in the second call.
  LevelScene::Kill(*scene.enemies(0)[0]);
  EXPECT_EQ(enemyDeaths, 1);
  EXPECT_EQ(clears, 0);
  EXPECT_FALSE(scene.wave(0)->AlreadyActivated());
  LevelScene::Kill(*scene.enemies(0)[0]);
  EXPECT_EQ(enemyDeaths, 2);
  EXPECT_EQ(clears, 1) << "the clear comes with the last death";
  // The clear does not yet end the wave. AlreadyActivated turns true at the last death, but the
  // state stays Current and no state change is reported until the pause is over.
  EXPECT_TRUE(scene.wave(0)->AlreadyActivated());
  EXPECT_EQ(scene.wave(0)->State(), WaveState::Current);
  EXPECT_EQ(changes, 0);

  // The two runs sit on either side of the one-second pause: after 0.9 s there is no win yet,
  // after 1.1 s in all there is exactly one.
  scene.Run(0.9f);
  EXPECT_EQ(wins, 0) << "the archer's pause (1 s) comes first";
  scene.Run(0.2f);
  EXPECT_EQ(wins, 1);
  EXPECT_TRUE(scene.loop->IsWinGame());
  EXPECT_EQ(scene.wave(0)->State(), WaveState::Passed);
  EXPECT_EQ(changes, 1);
  EXPECT_FALSE(scene.archer->IsMoving()) << "no walk after the last wave";
}

TEST(Waves, AnOnDeadFromOutsideTheWaveChangesNothing) {
  LevelScene scene(ThreeWaves());
  scene.Run(0.1f);
  int enemyDeaths = 0;
  scene.controller->OnEnemyDead.Subscribe([&] { ++enemyDeaths; });
  Enemy* stranger = scene.enemies(1)[0];
  // The first wave is told of the death of an enemy that belongs to the second. It must check that
  // the enemy is its own, or its count would drop from 2 to 1 and the death would be reported
  // twice.
  scene.wave(0)->AgressorDead(stranger);
  EXPECT_EQ(enemyDeaths, 0);
  EXPECT_EQ(scene.wave(0)->GetAgressorsCount(), 2);
  LevelScene::Kill(*stranger);
  EXPECT_EQ(enemyDeaths, 1) << "counted once, by its own wave";
  EXPECT_EQ(scene.wave(1)->GetAgressorsCount(), 1);
  EXPECT_EQ(scene.wave(0)->GetAgressorsCount(), 2);
}

TEST(Waves, ALaterWaveClearedEarlyOnlyAsksTheArcherToMoveOn) {
  LevelScene scene(ThreeWaves());
  scene.Run(0.1f);
  int nextWave = 0, wins = 0;
  scene.controller->OnNextWave.Subscribe([&] { ++nextWave; });
  scene.loop->OnWinGame.Subscribe([&] { ++wins; });
  // The archer's wave is still alive while the second is wiped out. After the pause the second
  // wave counts as passed and OnNextWave is raised, but this neither wins the level nor makes him
  // walk.
  scene.KillWave(1);
  scene.Run(1.2f);
  EXPECT_EQ(nextWave, 1);
  EXPECT_EQ(wins, 0);
  EXPECT_EQ(scene.wave(1)->State(), WaveState::Passed);
  EXPECT_FALSE(scene.archer->IsMoving()) << "its own wave is not finished";

  // Clearing its own wave sends the archer past the finished one, to the third.
  scene.KillWave(0);
  // Now he may leave. The second wave has passed already, so his target jumps from index 0 to
  // index 2.
  scene.Run(1.2f);
  EXPECT_EQ(nextWave, 2);
  EXPECT_TRUE(scene.archer->IsMoving());
  EXPECT_EQ(scene.archer->CurrentWave(), scene.wave(2));
  EXPECT_EQ(scene.controller->CurrentWaveId(), 2);
  // The third wave becomes current only once he has walked there, so the test waits for that state
  // instead of a fixed time.
  EXPECT_TRUE(scene.RunUntil(20.0f, [&] { return scene.wave(2)->State() == WaveState::Current; }));
  scene.KillWave(2);
  scene.Run(1.2f);
  EXPECT_EQ(wins, 1);
}

// Left open by the wave rules; chosen here: when every wave from the archer's own on has
// finished, the clear of its own wave wins the level (there is nothing left to walk to).
TEST(Waves, WhenEveryLaterWaveHasFinishedTheArchersClearWinsTheLevel) {
  LevelScene scene(ThreeWaves());
  scene.Run(0.1f);
  int wins = 0;
  scene.loop->OnWinGame.Subscribe([&] { ++wins; });
  // The archer's own wave is left for last. Clearing the final wave in the list is therefore not
  // enough to win while he still has enemies in front of him.
  scene.KillWave(1);
  scene.KillWave(2);
  scene.Run(1.2f);
  EXPECT_EQ(wins, 0) << "the archer's own wave is still being fought";
  EXPECT_FALSE(scene.archer->IsMoving());

  scene.KillWave(0);
  scene.Run(1.2f);
  EXPECT_EQ(wins, 1);
  EXPECT_FALSE(scene.archer->IsMoving()) << "no walk to a finished wave";
  EXPECT_EQ(scene.controller->GetCurrentWave(), nullptr) << "nothing left to fight";
  // The two answers differ once all waves are finished: the wave is null, but the index stays on
  // the last one, 2, and so remains a valid place in the list.
  EXPECT_EQ(scene.controller->CurrentWaveId(), 2) << "never past the last wave";
}

TEST(Waves, GetCurrentWaveStepsOverFinishedWaves) {
  LevelScene scene(ThreeWaves());
  scene.Run(0.1f);
  EXPECT_EQ(scene.controller->GetCurrentWave(), scene.wave(0));
  scene.KillWave(0);
  // The wave just cleared is stepped over although the test has not run the pause, so the answer
  // moves from index 0 to 1 at once. Asking again must not step further, as the second wave is
  // unfinished.
  EXPECT_EQ(scene.controller->GetCurrentWave(), scene.wave(1));
  EXPECT_EQ(scene.controller->CurrentWaveId(), 1);
  EXPECT_EQ(scene.controller->GetCurrentWave(), scene.wave(1)) << "and stays there";
}

TEST(Waves, OneShootersBestShotResetsTheMissesOfItsWholeWave) {
  // A misses three times then must hit; B would miss a hundred times in a row.
  const std::string shooters = R"(
      {"kind": "gunman", "position": [-2, 0, 9], "yaw": 180,
       "tuning": {"hitChance": 0, "maxMissCount": 3, "reloadTime": 1}},
      {"kind": "gunman", "position": [2, 0, 9], "yaw": 180,
       "tuning": {"hitChance": 0, "maxMissCount": 100, "reloadTime": 1}})";
  // The wave starts at activation so that both gunmen shoot without being hit first. With a hit
  // chance of 0 the miss limits alone decide: A's forced hit comes after three misses, while B
  // stays far from its hundred.
  LevelScene scene(FlatYard(Cat({"[", WaveAt(0, shooters, true), "]"})));
  EnemyShoot* a = scene.enemies(0)[0]->GetComponent<EnemyShoot>();
  EnemyShoot* b = scene.enemies(0)[1]->GetComponent<EnemyShoot>();
  // The -1 cannot be a miss count, so a 0 at the end can only have been read inside A's handler.
  int bestShots = 0, bMissesBefore = 0, bMissesAfter = -1;
  // Subscribed after the wave, so this sees the state the wave has left.
  a->OnBestShoot.Subscribe([&] {
    ++bestShots;
    bMissesAfter = b->MissCount();
  });
  auto* bCallback = scene.enemies(0)[1]->EnemyAnimationCallback();
  // The highest count is kept, not the latest one, because the reset may already have brought B's
  // count back to 0 when it is checked.
  bCallback->OnShoot.Subscribe([&] { bMissesBefore = std::max(bMissesBefore, b->MissCount()); });
  ASSERT_TRUE(scene.RunUntil(12.0f, [&] { return bestShots > 0; }));
  EXPECT_GT(bMissesBefore, 0) << "B had missed before A's best shot";
  EXPECT_EQ(bMissesAfter, 0);
}

TEST(Waves, ALevelsPropShotByAnArrowStartsItsWave) {
  // Written out in full because this wave needs props next to its point and enemies. The archer
  // starts at the first wave, so only the prop can start this one.
  const std::string second = R"({"point": {"position": [0, 0, 16]},
      "enemies": [{"kind": "gunman", "position": [2, 0, 26], "yaw": 180}],
      "props": [{"kind": "crate", "position": [-3, 0, 24]}, {"kind": "dynamite", "position": [5, 0, 30]}]})";
  LevelScene scene(FlatYard(Cat({"[", WaveAt(0, Gunman(-2, 9)), ",", second, "]"})));
  scene.Run(0.1f);
  auto props = scene.wave(1)->GetComponentsInChildren<InteractionObjects>();
  ASSERT_EQ(props.size(), 2u);
  // Children come in the order the level lists them, crate before dynamite. The cast confirms that
  // the first is the breakable one before it is damaged.
  auto* crate = dynamic_cast<BreakableObject*>(props[0]);
  ASSERT_NE(crate, nullptr);
  crate->GetDamage(1, true);
  EXPECT_TRUE(scene.wave(1)->FightStarted());
  EXPECT_FALSE(scene.wave(0)->FightStarted());
}
