// The helicopter boss: the climb to its hover point, the turns that bring its passengers
// into the fight left then right, its own gun only once both are dead, the bobbing, three
// counted hits through real arrows with the window between them, the fall and the blast
// at the set height.

#include <gtest/gtest.h>

#include "game/bosses/boss_helicopter.h"
#include "game/bosses/helicopter.h"
#include "game/bosses/helicopter_blades.h"
#include "game/bosses/helicopter_shoot.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_part.h"
#include "game/enemies/enemy_shoot.h"
#include "game/pools/explose.h"
#include "platform/render/particle_system.h"
#include "tests/game/bosses/boss_range.h"

using namespace boss_test;
namespace math = platform::math;

namespace {

// The tests take the helicopter through its stages in order, as each opens the next: the wave is
// sent to fight, the body climbs and turns, a passenger fights and is killed, and in the end the
// hull can be hurt. Stages are waited for by their state, with a time limit that turns a stage
// that fails to come into a failed check. Since the body moves throughout, places and headings are
// read again when needed.
constexpr float kHover = 6.0f;
// Well below kHover, which leaves room for a fall between the third hit and the blast.
constexpr float kDestroy = 1.0f;

// The passengers, gun and body are reached through heli, which points into the range's scene and
// is valid as long as range is.
struct HelicopterFixture : testing::Test {
  std::unique_ptr<BossRange> range;
  BossHelicopter* heli = nullptr;

  void SetUp() override {
    content::BossSetup setup;
    setup.kind = content::BossKind::Helicopter;
    setup.hoverHeight = kHover;
    setup.destroyHeight = kDestroy;
    range = std::make_unique<BossRange>(setup, Vector3(0, 0, 16));
    heli = range->boss->GetComponent<BossHelicopter>();
    ASSERT_NE(heli, nullptr);
  }
  platform::Transform& body() const { return heli->Body()->transform(); }
  static Vector3 Torso(Enemy* e) {
    return e->GetComponent<EnemyBody>()->Body().Colliders.front()->transform().position();
  }
  static bool Fighting(Enemy* e) { return e->GetComponent<EnemyShoot>()->ShootStarted(); }
  // The component that takes hull damage, for hits that need no arrow.
  Helicopter* Hull() const { return heli->Body()->GetComponentInChildren<Helicopter>(); }
  bool Arrived() const {
    return math::Distance(body().position(), heli->FlyPosition()->transform().position()) <= 0.1f;
  }
  // Takes a direction, not a point: RightPosition and its kind are passed in as headings.
  bool Facing(const Vector3& direction) const {
    return math::Angle(body().forward(), direction) <= 1.0f;
  }
  // Climbs and turns its left side over; the left passenger fights.
  void ToTheFirstFight() {
    range->wave->AgressorsToFight();
    ASSERT_TRUE(range->RunUntil(10.0f, [&] { return Fighting(heli->LeftPassanger()); }));
  }
  // One arrow must be enough, and it has to reach the torso, so the passenger's side must be
  // turned to the archer first.
  void Kill(Enemy* e) {
    ASSERT_TRUE(range->Loose(Torso(e)));
    ASSERT_TRUE(e->IsDead());
  }
};

}  // namespace

TEST_F(HelicopterFixture, ClimbsToItsHoverPointThenTheLeftPassengerFights) {
  EXPECT_EQ(range->wave->GetAgressorsCount(), 3) << "the boss and its two passengers";
  auto* rotor =
      heli->Body()->transform().Find("MainRotor")->gameObject().GetComponent<HelicopterBlades>();
  EXPECT_FALSE(rotor->Spinning());
  const float ground = body().position().y;
  range->wave->AgressorsToFight();
  EXPECT_TRUE(rotor->Spinning());
  float last = ground;
  bool climbing = true;
  ASSERT_TRUE(range->RunUntil(6.0f, [&] {
    // The condition also watches the climb: once a frame ends lower than the last, climbing stays
    // false. The 1e-4 lets rounding pass.
    climbing = climbing && body().position().y >= last - 1e-4f;
    last = body().position().y;
    return Arrived();
  }));
  EXPECT_TRUE(climbing);
  EXPECT_FALSE(Fighting(heli->LeftPassanger())) << "it turns before anyone fights";
  ASSERT_TRUE(range->RunUntil(3.0f, [&] { return Fighting(heli->LeftPassanger()); }));
  EXPECT_TRUE(Facing(heli->RightPosition()));
  // Multiplying by (1, 0, 1) drops the height, leaving the heading alone. From z 16, (0, 0, -1)
  // points back towards the origin.
  EXPECT_LT(
      math::Angle(heli->LeftPassanger()->EnemyBody()->transform().forward() * Vector3(1, 0, 1),
                  Vector3(0, 0, -1)),
      30.0f)
      << "its left side, with the left passenger, faces the archer";
  EXPECT_FALSE(Fighting(heli->RightPassanger()));
  EXPECT_FALSE(heli->Gun()->ShootStarted());
  EXPECT_FALSE(heli->CanGetDamage());
}

TEST_F(HelicopterFixture, PassengersFightLeftThenRightAndItsGunOnlyAfterBoth) {
  ToTheFirstFight();
  Hull()->GetDamage(1, true);
  EXPECT_EQ(heli->HitCount(), 0) << "not vulnerable while its passengers fight";

  Kill(heli->LeftPassanger());
  EXPECT_EQ(heli->LeftPassanger()->transform().parent(), nullptr) << "left behind";
  ASSERT_TRUE(range->RunUntil(6.0f, [&] { return Fighting(heli->RightPassanger()); }));
  EXPECT_TRUE(Facing(heli->LeftPosition()));
  EXPECT_FALSE(heli->Gun()->ShootStarted());
  EXPECT_FALSE(heli->CanGetDamage());

  Kill(heli->RightPassanger());
  ASSERT_TRUE(range->RunUntil(4.0f, [&] { return heli->CanGetDamage(); }));
  EXPECT_TRUE(Facing(heli->ForwardPosition()));
  EXPECT_TRUE(heli->Gun()->ShootStarted());
  EXPECT_EQ(heli->Gun()->Shots(), 0);
  // The first shot is due at 1 s. After 3 s more, 4.05 s in all, there must be two shots and not
  // yet a third.
  range->Run(1.05f);
  EXPECT_EQ(heli->Gun()->Shots(), 1) << "its first shot a second after it opens fire";
  range->Run(3.0f);
  EXPECT_EQ(heli->Gun()->Shots(), 2);
  EXPECT_EQ(range->wave->GetAgressorsCount(), 1);
}

TEST_F(HelicopterFixture, TheRightPassengerDyingFirstTurnsItStraightToTheArcher) {
  ToTheFirstFight();
  // It stands on the far side, behind the cabin: killed by a blast, not an arrow.
  Enemy* right = heli->RightPassanger();
  // The false marks damage that is not from an arrow, so no shot has to find a way past the cabin.
  static_cast<EnemyPart*>(right->GetComponent<EnemyBody>()->Body().Colliders.front().get())
      ->GetDamage(1, false);
  ASSERT_TRUE(right->IsDead());
  // The right passenger's death is enough to open this stage, though the left one still lives.
  ASSERT_TRUE(range->RunUntil(4.0f, [&] { return heli->CanGetDamage(); }));
  EXPECT_TRUE(heli->Gun()->ShootStarted());
  EXPECT_FALSE(heli->LeftPassanger()->IsDead());
  EXPECT_TRUE(Fighting(heli->LeftPassanger())) << "the left one fights on";
}

TEST_F(HelicopterFixture, ItBobsBelowThenAboveItsHoverPoint) {
  range->wave->AgressorsToFight();
  const float hover = heli->FlyPosition()->transform().position().y;
  std::vector<float> offsets;
  float previous = heli->TargetPosition().y;
  for (int i = 0; i < 60 * 9; ++i) {
    range->world.Frame(enemy_test::kFrame);
    // A new target height marks the next swing of the bob, so the offsets are collected at the
    // changes and not at each frame.
    if (heli->TargetPosition().y != previous) {
      previous = heli->TargetPosition().y;
      offsets.push_back(previous - hover);
    }
  }
  ASSERT_GE(offsets.size(), 4u);
  for (size_t i = 0; i < offsets.size(); ++i) {
    // Sizes from 0.19 to 1.11 pass, so an offset near zero fails here and the sign test below has
    // a clear side to read.
    const float o = offsets[i];
    // From where it arrived, within 0.1 of the hover point.
    EXPECT_NEAR(std::abs(o), 0.65f, 0.46f) << i;
    EXPECT_EQ(o < 0.0f, i % 2 == 0) << "below first, then above, turn about: " << i;
  }
  EXPECT_LT(std::abs(body().position().y - hover), 1.05f);
}

TEST_F(HelicopterFixture, ThreeCountedHitsThenItFallsAndExplodesAtTheSetHeight) {
  ToTheFirstFight();
  Kill(heli->LeftPassanger());
  ASSERT_TRUE(range->RunUntil(6.0f, [&] { return Fighting(heli->RightPassanger()); }));
  Kill(heli->RightPassanger());
  ASSERT_TRUE(range->RunUntil(4.0f, [&] { return heli->CanGetDamage(); }));
  platform::GameObject* nose = &heli->NormalModel()->transform().Find("Nose")->gameObject();
  // Aimed for this shot alone; the later ones work the point out again, as the body bobs in
  // between.
  const Vector3 aim = body().position() + Vector3(0, 1.3f, 0);

  ASSERT_TRUE(range->Loose(aim));
  const double first = range->now();
  EXPECT_EQ(heli->HitCount(), 1);
  EXPECT_EQ(MaterialOf(*nose), heli->HitMaterial());
  range->Run(0.15f);
  EXPECT_FALSE(heli->NormalModel()->activeSelf());
  EXPECT_TRUE(heli->DestroyModel()->activeSelf());

  range->RunUntil(1.0f, [&] { return range->now() - first >= 0.3; });
  ASSERT_TRUE(range->Loose(body().position() + Vector3(0, 1.3f, 0)));
  EXPECT_EQ(heli->HitCount(), 1) << "inside the window";

  // A freezing arrow counts as a hit and freezes nothing.
  range->RunUntil(1.0f, [&] { return range->now() - first >= 0.6; });
  ASSERT_TRUE(range->Loose(body().position() + Vector3(0, 1.3f, 0), content::FreezeArrowPrefab()));
  EXPECT_EQ(heli->HitCount(), 2);
  // Past both the smoke's delay and the half second before the third hit can count.
  range->Run(0.55f);
  EXPECT_TRUE(heli->Smoke()->gameObject().activeSelf());
  EXPECT_FALSE(heli->Falling());

  ASSERT_TRUE(range->Loose(body().position() + Vector3(0, 1.3f, 0)));
  EXPECT_EQ(heli->HitCount(), 3);
  // The third hit starts the fall; death waits for the set height, so IsDead is still false here.
  EXPECT_TRUE(heli->Falling());
  EXPECT_FALSE(heli->Gun()->Shooting());
  EXPECT_FALSE(heli->IsDead());
  ASSERT_TRUE(range->RunUntil(5.0f, [&] { return heli->IsDead(); }));
  EXPECT_FALSE(range->boss->activeSelf());
  const auto blasts = range->world.FindObjectsOfType<Explose>();
  ASSERT_EQ(blasts.size(), 1u);
  // Moving frame by frame, the body need not be at exactly 1.0 when it blows up, yet the blast has
  // to be.
  EXPECT_FLOAT_EQ(blasts[0]->transform().position().y, kDestroy) << "at the set height";
  EXPECT_EQ(range->wave->GetAgressorsCount(), 0) << "the wave clears with its boss";
}

TEST_F(HelicopterFixture, APassengerDyingDuringTheClimbTurnsItAtOnceAndTheOtherStillFights) {
  range->wave->AgressorsToFight();
  // Stops partway up; the check after it makes sure that the death comes during the climb.
  range->Run(0.5f);
  ASSERT_FALSE(Arrived());
  // Kept before the kill, to measure the turn 0.3 s later.
  const Vector3 heading = body().forward();
  Enemy* left = heli->LeftPassanger();
  static_cast<EnemyPart*>(left->GetComponent<EnemyBody>()->Body().Colliders.front().get())
      ->GetDamage(1, false);
  ASSERT_TRUE(left->IsDead());
  range->Run(0.3f);
  EXPECT_FALSE(Arrived());
  EXPECT_GT(math::Angle(body().forward(), heading), 5.0f) << "it turns while it climbs";
  // On arrival the right side goes over, so the right passenger can be reached and fights.
  ASSERT_TRUE(range->RunUntil(10.0f, [&] { return Fighting(heli->RightPassanger()); }));
  EXPECT_TRUE(Facing(heli->LeftPosition()));
  Kill(heli->RightPassanger());
  ASSERT_TRUE(range->RunUntil(4.0f, [&] { return heli->CanGetDamage(); }));
  EXPECT_TRUE(heli->Gun()->ShootStarted());
}
