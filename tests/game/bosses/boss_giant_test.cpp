// The armoured giant through real arrows: three counted hits half a second apart at the
// least, the shield and then the helmet knocked off, death at the third and the wave
// cleared; freezing and burning count as hits without their usual effects.

#include <gtest/gtest.h>

#include "game/bosses/boss_armor.h"
#include "game/bosses/boss_big_enemy.h"
#include "game/bosses/boss_body.h"
#include "game/enemies/enemy_shoot.h"
#include "platform/animation/animator.h"
#include "platform/physics/rigid_body.h"
#include "tests/game/bosses/boss_range.h"

using namespace boss_test;

namespace {

// The tests strike the giant with arrows at its armour or torso, or call its damage methods
// directly, then let frames pass and read the outcome from three components of the one boss: the
// giant for life and death, the body for hits and armour, the gun for firing. The pointers reach
// into the range's scene and hold as long as range does.
struct GiantFixture : testing::Test {
  std::unique_ptr<BossRange> range;
  BossBigEnemy* giant = nullptr;
  BossBody* body = nullptr;
  EnemyShoot* gun = nullptr;

  // A failed ASSERT here keeps the test body from running, so the tests use giant and body
  // unchecked.
  void SetUp() override {
    content::BossSetup setup;
    setup.kind = content::BossKind::Giant;
    range = std::make_unique<BossRange>(setup, Vector3(0, 0, 10));
    giant = range->boss->GetComponent<BossBigEnemy>();
    body = range->boss->GetComponent<BossBody>();
    gun = range->boss->GetComponent<EnemyShoot>();
    ASSERT_NE(giant, nullptr);
    ASSERT_NE(body, nullptr);
  }
  Vector3 Torso() const { return body->Body().Colliders.front()->transform().position(); }
  bool Flashing() const { return MaterialOf(*body->Body().Visual) == body->HitMaterial(); }
};

}  // namespace

TEST_F(GiantFixture, ShieldThenHelmetThenDeathWithHitsInsideTheWindowIgnored) {
  EXPECT_EQ(range->wave->GetAgressorsCount(), 1);
  platform::RigidBody* shield = body->Shield();
  platform::RigidBody* helmet = body->Helmet();
  ASSERT_NE(shield, nullptr);
  ASSERT_NE(helmet, nullptr);
  EXPECT_EQ(gun->ShootAnimHash, gun->ShootAnimHash2) << "fires the other way behind its shield";

  // The first arrow strikes the shield itself.
  ASSERT_TRUE(range->Loose(shield->transform().position()));
  const double first = range->now();
  EXPECT_EQ(body->HitCount(), 1);
  EXPECT_TRUE(Flashing());
  // A piece that is knocked off has no parent and is no longer kinematic, so it stops following
  // the giant and moves by physics.
  EXPECT_EQ(shield->transform().parent(), nullptr) << "the shield is knocked off";
  EXPECT_FALSE(shield->isKinematic());
  // One hit takes one piece: the helmet has to survive this one.
  EXPECT_NE(helmet->transform().parent(), nullptr);
  EXPECT_EQ(gun->ShootAnimHash, gun->ShootAnimHash1);

  // Within the half second: a body hit changes nothing.
  range->Run(0.2f);
  EXPECT_FALSE(Flashing()) << "the flash has ended";
  ASSERT_TRUE(range->Loose(Torso()));
  EXPECT_EQ(body->HitCount(), 1);
  EXPECT_FALSE(giant->IsDead());

  // Counted from the first hit, not from the ignored one at about 0.2 s.
  range->RunUntil(1.0f, [&] { return range->now() - first > 0.55; });
  ASSERT_TRUE(range->Loose(Torso()));
  EXPECT_EQ(body->HitCount(), 2);
  EXPECT_EQ(helmet->transform().parent(), nullptr) << "the helmet is knocked off";
  EXPECT_FALSE(helmet->isKinematic());
  EXPECT_FALSE(giant->IsDead());
  EXPECT_TRUE(range->boss->activeSelf());

  range->Run(0.6f);
  ASSERT_TRUE(range->Loose(Torso()));
  EXPECT_EQ(body->HitCount(), 3);
  EXPECT_TRUE(giant->IsDead());
  EXPECT_FALSE(range->boss->activeSelf());
  EXPECT_EQ(range->wave->GetAgressorsCount(), 0) << "the wave clears with its boss";
}

TEST_F(GiantFixture, HitsRaiseNoHitNotificationAndArmourIsNeverWornDown) {
  int notified = 0;
  giant->OnGetDamage.Subscribe([&] { ++notified; });
  auto* breastplate =
      range->boss->transform().Find("Breastplate")->gameObject().GetComponent<BossArmor>();
  ASSERT_NE(breastplate, nullptr);
  const int health = breastplate->Health();
  // Ten points of damage still make one hit: the count goes up by 1 and the piece keeps its
  // health.
  breastplate->GetDamage(10, true);
  EXPECT_EQ(body->HitCount(), 1);
  EXPECT_EQ(breastplate->Health(), health);
  EXPECT_NE(breastplate->transform().parent(), nullptr) << "a hit piece stays worn";
  EXPECT_EQ(notified, 0);
}

TEST_F(GiantFixture, FreezeInsideTheWindowFreezesWithoutCountingAndTheFirstThawWins) {
  platform::Animator* animator = giant->Animator();
  body->Freeze(1.0f);
  EXPECT_EQ(body->HitCount(), 1);
  EXPECT_TRUE(body->FreezeActive());
  EXPECT_FALSE(animator->enabled());
  range->Run(0.2f);
  body->Freeze(3.0f);  // inside the window: frozen again, not counted
  EXPECT_EQ(body->HitCount(), 1);
  // Now 1.1 s after the first freeze, which lasts 1 s. Had the second one taken over, the thaw
  // would wait until 0.2 + 3 = 3.2 s.
  range->Run(0.9f);  // the first freeze has run out
  EXPECT_FALSE(body->FreezeActive());
  EXPECT_TRUE(animator->enabled());
  EXPECT_EQ(body->CurrentMaterial(), body->NormalMaterial());
}

TEST_F(GiantFixture, BurningCountsAsAHitAndNeverSetsItAlight) {
  body->Burn(5.0f);
  EXPECT_EQ(body->HitCount(), 1);
  // Gives a fire that starts with a later frame the chance to show.
  range->Run(0.1f);
  EXPECT_FALSE(body->BurnActive());
  EXPECT_FALSE(body->Fire()->activeSelf());
}

TEST_F(GiantFixture, ItStopsFiringForTheFlashAndResumesAfter) {
  range->wave->AgressorsToFight();
  ASSERT_TRUE(range->RunUntil(5.0f, [&] { return gun->ShootStarted(); }));
  // No frame passes before the next check, so the hit itself has to stop the gun.
  body->GetDamage();
  EXPECT_FALSE(gun->ShootStarted());
  // Longer than the flash, after which the gun must start again by itself.
  range->Run(0.15f);
  EXPECT_TRUE(gun->ShootStarted());
}
