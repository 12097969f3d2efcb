// The car boss through real arrows on its body and its driver: three counted hits half a
// second apart at the least, the wrecked model after the first, the smoke after the
// second, the driver's death and the blast at the third; the blast hurts what stands
// around the car and not the car; the cannon turns to its last target and rations misses.

#include <gtest/gtest.h>

#include "game/bosses/boss_car.h"
#include "game/bosses/boss_shoot.h"
#include "game/bosses/driver.h"
#include "game/bosses/driver_part.h"
#include "game/pools/explose.h"
#include "platform/animation/animator.h"
#include "platform/render/particle_system.h"
#include "tests/game/bosses/boss_range.h"

using namespace boss_test;
namespace math = platform::math;

namespace {

// Each test first calls Make, which builds a range with one car and fills the pointers, then
// strikes the car with a loosed arrow or by calling its damage methods directly, and lets frames
// pass until the timed effects are due. The pointers reach into the range's scene and hold no
// longer than range does. Hits are timed against a half-second window, so the waits between them
// are part of what is tested.
struct CarFixture : testing::Test {
  std::unique_ptr<BossRange> range;
  BossCar* car = nullptr;
  BossShoot* cannon = nullptr;

  // Called by the tests and not from SetUp, since the cannon tests need their own reload time and
  // hit chance.
  void Make(float reloadTime = 3.0f, float hitChance = 0.1f) {
    content::BossSetup setup;
    setup.kind = content::BossKind::Car;
    setup.reloadTime = reloadTime;
    setup.hitChance = hitChance;
    range = std::make_unique<BossRange>(setup, Vector3(0, 0, 12));
    car = range->boss->GetComponent<BossCar>();
    cannon = range->boss->GetComponent<BossShoot>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(cannon, nullptr);
  }
  Vector3 DriverTorso() const {
    return car->Driver()->Body().Colliders.front()->transform().position();
  }
};

}  // namespace

TEST_F(CarFixture, ThreeCountedHitsWreckSmokeAndBlowItUp) {
  Make();
  int driverDead = 0;
  car->OnDriverDead.Subscribe([&] { ++driverDead; });
  platform::GameObject* hull = &car->NormalModel()->transform().Find("Hull")->gameObject();
  EXPECT_EQ(range->wave->GetAgressorsCount(), 1);

  // The body first: the chassis collider of the car itself.
  ASSERT_TRUE(range->Loose(range->boss->transform().position() + Vector3(0, 0.75f, 0)));
  // HitCount is already 1 once Loose returns, so this clock reading stands for the strike, and the
  // later waits are counted from it.
  const double first = range->now();
  EXPECT_EQ(car->HitCount(), 1);
  EXPECT_EQ(MaterialOf(*hull), car->HitMaterial()) << "the car flashes";
  EXPECT_EQ(car->Driver()->CurrentMaterial(), car->Driver()->NormalMaterial());
  EXPECT_TRUE(car->NormalModel()->activeSelf()) << "the wreck comes after the flash";
  range->Run(0.15f);
  EXPECT_FALSE(car->NormalModel()->activeSelf());
  EXPECT_TRUE(car->DestroyModel()->activeSelf());

  // The driver 0.3 s after the first: ignored.
  range->RunUntil(1.0f, [&] { return range->now() - first >= 0.3; });
  // Any time the shot itself takes comes on top of the 0.3 s, and the strike must still fall
  // inside the half second.
  ASSERT_TRUE(range->Loose(DriverTorso()));
  EXPECT_EQ(car->HitCount(), 1);

  // 0.6 s after the first: counted; the smoke follows.
  range->RunUntil(1.0f, [&] { return range->now() - first >= 0.6; });
  ASSERT_TRUE(range->Loose(DriverTorso()));
  EXPECT_EQ(car->HitCount(), 2);
  EXPECT_FALSE(car->Smoke()->gameObject().activeSelf());
  // Covers both the smoke's delay and the half second that must pass before the third hit can
  // count.
  range->Run(0.55f);
  EXPECT_TRUE(car->Smoke()->gameObject().activeSelf());
  EXPECT_FALSE(car->IsDead());

  // The third on the roll bar (a Vehicle collider).
  ASSERT_TRUE(range->Loose(range->boss->transform().Find("RollBar")->position()));
  EXPECT_EQ(car->HitCount(), 3);
  EXPECT_EQ(driverDead, 1);
  EXPECT_TRUE(car->IsDead());
  EXPECT_TRUE(car->Explosed());
  EXPECT_FALSE(range->boss->activeSelf());
  EXPECT_FALSE(car->Driver()->Body().Visual->activeSelf()) << "the driver burst";
  EXPECT_FALSE(cannon->Shooting());
  EXPECT_EQ(range->wave->GetAgressorsCount(), 0) << "the wave clears with its boss";
  EXPECT_EQ(range->world.FindObjectsOfType<Explose>().size(), 1u);
  car->Dead();
  EXPECT_EQ(range->world.FindObjectsOfType<Explose>().size(), 1u) << "it blows up once";
}

TEST_F(CarFixture, TheBlastHurtsWhatStandsAroundButNotTheCar) {
  Make();
  const Vector3 at = range->boss->transform().position();
  // The boxes stand on opposite sides, at 4 and 7 units, so the blast's reach must end between
  // them and neither box can shield the other.
  auto* near = range->Box(at + Vector3(4.0f, 0.5f, 0), Vector3(0.5f), true)
                   ->GetComponent<arrow_test::SpyTarget>();
  auto* far = range->Box(at + Vector3(-7.0f, 0.5f, 0), Vector3(0.5f), true)
                  ->GetComponent<arrow_test::SpyTarget>();
  int notified = 0;
  car->OnGetDamage.Subscribe([&] { ++notified; });
  for (int i = 0; i < 3; ++i) {
    // The hits come at 0, 0.6 and 1.2 s, each outside the half-second window of the one before, so
    // the third kills.
    car->GetDamage(1, true);
    range->Run(0.6f);
  }
  ASSERT_TRUE(car->IsDead());
  ASSERT_EQ(near->hits.size(), 1u);
  EXPECT_EQ(near->hits[0].damage, 5);
  EXPECT_FALSE(near->hits[0].byArrow);
  EXPECT_TRUE(far->hits.empty());
  EXPECT_EQ(car->HitCount(), 3) << "its own colliders inside the blast add nothing";
  EXPECT_EQ(notified, 0);
}

TEST_F(CarFixture, AFreezingArrowOnTheDriverFreezesItForThreeSecondsAndCounts) {
  Make();
  Driver* driver = car->Driver();
  auto* part = static_cast<DriverPart*>(driver->Head().Colliders.front().get());
  part->Freeze(10.0f, true);
  EXPECT_EQ(car->HitCount(), 1);
  EXPECT_TRUE(driver->FreezeActive());
  EXPECT_FALSE(driver->Animator()->enabled());
  range->Run(0.2f);
  part->Freeze(10.0f, true);  // inside the window: the driver freezes again, no count
  EXPECT_EQ(car->HitCount(), 1);
  // Now 0.2 + 2.85 = 3.05 s after the first freeze. Had the second one restarted the three
  // seconds, the driver would stay frozen until 3.2 s.
  range->Run(2.85f);
  EXPECT_FALSE(driver->FreezeActive()) << "three seconds, whatever the arrow's time";
  EXPECT_TRUE(driver->Animator()->enabled());
  EXPECT_EQ(driver->CurrentMaterial(), driver->NormalMaterial());
}

TEST_F(CarFixture, TheCannonTurnsToItsLastTargetAndRationsItsMisses) {
  // With a hit chance of zero, a shot at the archer can come from the miss limit alone.
  Make(0.5f, 0.0f);
  range->wave->AgressorsToFight();
  EXPECT_TRUE(cannon->ShootStarted());
  std::vector<int> misses;
  std::vector<Vector3> targets;
  for (int frame = 0; frame < 60 * 5 && misses.size() < 7; ++frame) {
    const int before = cannon->MissCount();
    const Vector3 target = cannon->TargetPos();
    range->world.Frame(enemy_test::kFrame);
    // A shot shows as a change of the miss count or of the target. The counts should run 1, 2, 3,
    // 4, 5, 0, 1, so index 5 is the forced hit.
    if (cannon->MissCount() != before || !(cannon->TargetPos() == target)) {
      misses.push_back(cannon->MissCount());
      targets.push_back(cannon->TargetPos());
    }
  }
  ASSERT_GE(misses.size(), 7u);
  EXPECT_EQ(misses[4], 5);
  EXPECT_EQ(misses[5], 0) << "after five misses the sixth shot is aimed at the archer";
  EXPECT_EQ(misses[6], 1);
  // Time for the turret to turn, yet short of the 0.5 s reload, so no new shot moves the target
  // meanwhile.
  range->Run(0.4f);
  platform::Transform& turret = cannon->Cannon()->transform();
  // The turret is expected to point one unit below the target, hence the extra step down.
  const Vector3 look = cannon->TargetPos() - turret.position() - Vector3(0, 1, 0);
  EXPECT_LT(math::Angle(turret.forward(), look), 3.0f) << "the turret faces its last target";
}

TEST_F(CarFixture, AGoneTurretStopsTheCannonForGood) {
  Make(0.5f);
  cannon->Cannon()->SetActive(false);
  range->wave->AgressorsToFight();
  range->Run(0.1f);
  EXPECT_FALSE(cannon->Shooting());
  // With the turret back, only a remembered stop can keep the cannon silent.
  cannon->Cannon()->SetActive(true);
  cannon->StartShoot();
  EXPECT_FALSE(cannon->Shooting()) << "a stopped cannon never starts again";
}
