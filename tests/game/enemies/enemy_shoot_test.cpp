// The enemy's shooting: the rhythm, the shot at the clip's event, the rationed misses, the
// projectiles' outcome at the archer, and who stops it.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/animation/animator.h"
#include "tests/game/enemies/enemy_scene.h"

using namespace enemy_test;

namespace {

// A shooter 10 units in front of the archer; x sets it to the side so that two can stand next to
// each other.
Placed Shooter(float x, float hitChance = 0.1f, int maxMisses = 5) {
  Placed p;
  p.position = Vector3(x, 0, 10);
  p.setup.hitChance = hitChance;
  p.setup.maxMissCount = maxMisses;
  return p;
}

// Hit (true) or miss of each of `count` shots fired straight away.
std::vector<bool> Fire(Watch& w, int count) {
  std::vector<bool> out;
  for (int i = 0; i < count; ++i) {
    const int best = w.bestShots;
    w.shoot->Shoot();
    // The decision falls inside Shoot, so a hit has already raised the best-shot count when the
    // call returns. No frames run and no projectile has to arrive.
    out.push_back(w.bestShots > best);
  }
  return out;
}

int LongestMissRun(const std::vector<bool>& shots) {
  int run = 0, longest = 0;
  for (bool hit : shots) {
    // A hit ends the run; the longest one seen is kept.
    run = hit ? 0 : run + 1;
    longest = std::max(longest, run);
  }
  return longest;
}

}  // namespace

TEST(EnemyShoot, ALoneShooterNeverMissesMoreThanFiveTimesInARow) {
  struct Case {
    float hitChance;
    const char* why;
  };
  for (const Case c : {Case{0.0f, "never lucky"}, Case{0.1f, "the default chance"}}) {
    SCOPED_TRACE(c.why);
    EnemyScene scene({Shooter(0, c.hitChance)});
    // Many of the 300 shots are hits, and a dead archer would stop the shooter.
    scene.player->DisableTakeDamage();
    Watch& w = scene.watches[0];
    const std::vector<bool> shots = Fire(w, 300);
    EXPECT_LE(LongestMissRun(shots), 5);
    // Without luck the pattern is exact: five misses, then a forced hit, so the hits are shots 5,
    // 11, 17 and so on, counted from 0.
    if (c.hitChance == 0.0f) {
      for (size_t i = 0; i < shots.size(); ++i)
        EXPECT_EQ(shots[i], i % 6 == 5) << "shot " << i;
    } else {
      // With a chance of 0.1 and a forced sixth shot, a hit comes about every 4.7 shots, or about
      // 64 in 300. The bounds are wide enough for random spread.
      const long hits = std::count(shots.begin(), shots.end(), true);
      // Forced hits alone would be 50 of 300; luck adds more.
      EXPECT_GT(hits, 55);
      EXPECT_LT(hits, 120);
    }
  }
}

TEST(EnemyShoot, AHitAnywhereInTheWaveRestartsEveryShootersMissCount) {
  EnemyScene scene({Shooter(-2, 0.0f), Shooter(2, 0.0f)});
  scene.player->DisableTakeDamage();
  Watch& a = scene.watches[0];
  Watch& b = scene.watches[1];
  // What the wave does with its shooters' best shots.
  for (Watch* w : {&a, &b}) {
    w->shoot->OnBestShoot.Subscribe([&] {
      a.shoot->ResetMissCount();
      b.shoot->ResetMissCount();
    });
  }
  // At a chance of 0 these are three certain misses, two short of the limit.
  Fire(b, 3);
  EXPECT_EQ(b.shoot->MissCount(), 3);
  // The sixth shot is forced to hit, and the handler above clears both counts.
  const std::vector<bool> first = Fire(a, 6);
  EXPECT_TRUE(first.back());
  EXPECT_EQ(b.shoot->MissCount(), 0);
  // The last shot tells the two cases apart: from 0 the sixth is the forced hit, while from 3 it
  // would have been the third, and the sixth a miss.
  EXPECT_EQ(Fire(b, 6).back(), true) << "b counts five fresh misses again";
}

TEST(EnemyShoot, ProjectilesDeliverTheDecisionAtTheArcher) {
  struct Case {
    float hitChance;
    int maxMisses;
    int healthAfter;
  };
  // The archer starts with 5 health. A certain hit leaves 4; with no luck and a limit of 1000
  // misses, no hit is forced and 5 remain.
  for (const Case c : {Case{1.0f, 5, 4}, Case{0.0f, 1000, 5}}) {
    SCOPED_TRACE(c.hitChance);
    EnemyScene scene({Shooter(0, c.hitChance, c.maxMisses)});
    Watch& w = scene.watches[0];
    w.enemy->StartAttackInFight();
    ASSERT_TRUE(scene.RunUntil(2.0f, [&] { return w.shots == 1; }));
    // Let only the first shot land: stop the rhythm, give it time to fly 10 units.
    w.shoot->StopShoot();
    scene.Run(1.5f);
    EXPECT_EQ(w.shots, 1);
    EXPECT_EQ(scene.player->Health(), c.healthAfter);
  }
}

TEST(EnemyShoot, TheArchersDeathStopsEveryShooter) {
  EnemyScene scene({Shooter(-2), Shooter(2)});
  for (Watch& w : scene.watches)
    w.enemy->StartAttackInFight();
  ASSERT_TRUE(scene.RunUntil(2.0f, [&] {
    return scene.watches[0].shoot->ShootStarted() && scene.watches[1].shoot->ShootStarted();
  })) << "both turn to the archer and start";
  // Takes all 5 health at once.
  scene.player->Hit(5);
  scene.Run(0.2f);
  ASSERT_TRUE(scene.player->IsDead());
  // Counted after the death. Each of the two shooters may still finish one clip, hence the
  // allowance of two.
  const int shots = scene.watches[0].shots + scene.watches[1].shots;
  scene.Run(3.0f);
  for (Watch& w : scene.watches)
    EXPECT_FALSE(w.shoot->ShootStarted());
  EXPECT_LE(scene.watches[0].shots + scene.watches[1].shots, shots + 2)
      << "at most the clips already playing";
}

TEST(EnemyShoot, AStoppedShooterIsNotRestartedByALaterTurnButStillFiresAClipsShot) {
  EnemyScene scene({Shooter(0)});
  Watch& w = scene.watches[0];
  w.enemy->StartAttackInFight();
  // Stopping is lasting: the next turn to the archer completes, but does not start the rhythm
  // again.
  w.shoot->StopShoot();
  w.enemy->StartAttackInFight();
  EXPECT_FALSE(w.shoot->ShootStarted());
  const int misses = w.shoot->MissCount();
  // Raises the event by hand, as the clip would. Luck still has a part at the default chance, so
  // the check accepts a hit or one more miss, but not neither.
  w.enemy->EnemyAnimationCallback()->Shoot();
  EXPECT_EQ(w.shots, 1);
  EXPECT_TRUE(w.bestShots == 1 || w.shoot->MissCount() == misses + 1)
      << "the shot is decided at the event";
}
