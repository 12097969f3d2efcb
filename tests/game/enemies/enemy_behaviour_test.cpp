// The soldier's fight: at aggro it runs over the navmesh to its fight position, stands,
// turns to the archer, announces it and starts shooting; and the aggressor's guards.

#include <gtest/gtest.h>

#include "game/enemies/armor.h"
#include "game/enemies/weapon.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "tests/game/enemies/enemy_scene.h"

using namespace enemy_test;
namespace math = platform::math;

namespace {

// Gives the unsigned angle in degrees between where the body faces and the archer. Both vectors
// are flattened first, so a height difference between the two pivots or a leaning body adds
// nothing to the error.
float YawErrorToArcher(const Enemy& enemy) {
  const platform::Transform& body = enemy.EnemyBody()->transform();
  Vector3 toArcher = Player::Instance()->transform().position() - body.position();
  toArcher.y = 0.0f;
  Vector3 forward = body.forward();
  forward.y = 0.0f;
  return math::Angle(forward, toArcher);
}

Placed Runner() {
  Placed p;
  p.position = Vector3(5, 0, 16);
  p.yaw = 0.0f;                                     // facing away from the archer
  p.setup.fightPositionOffset = Vector3(2, 0, -6);  // ends up at (7, 0, 10)
  return p;
}

}  // namespace

TEST(EnemyBehaviour, RunsToItsFightPositionTurnsToTheArcherAndStartsShooting) {
  EnemyScene scene({Runner()});
  ASSERT_TRUE(scene.loaded);
  Watch& w = scene.watches[0];
  Enemy& enemy = *w.enemy;
  // Kept as a copy taken before the fight, because a hit moves the position the enemy reports.
  const Vector3 fight = enemy.FightPosition();
  EXPECT_NEAR(fight.x, 7.0f, 1e-4f);
  EXPECT_NEAR(fight.z, 10.0f, 1e-4f);
  EXPECT_FALSE(enemy.Agent()->enabled()) << "the enemy stands until its fight starts";
  // Half a second is 30 frames in which an enemy without aggro must not take its position by
  // itself.
  scene.Run(0.5f);
  EXPECT_EQ(w.tookPosition, 0);

  // Subscribed before the call and read straight after it, with no frame between: the event has to
  // be raised inside StartAggro.
  int aggro = 0;
  enemy.OnStartAggro.Subscribe([&] { ++aggro; });
  enemy.StartAggro();
  EXPECT_EQ(aggro, 1);
  EXPECT_TRUE(enemy.Agent()->enabled());
  // Movement 2 is the run and 0 is standing.
  EXPECT_EQ(enemy.Animator()->GetInteger("Movement"), 2);
  bool movedWhileRunning = false;
  const Vector3 start = enemy.transform().position();
  // The condition is tested before each frame, so it doubles as a sampler: once the enemy is more
  // than 1 unit from its start and has not yet arrived, it notes whether the run value is set. The
  // way from (5, 16) to (7, 10) is about 6.3 units, which has to fit into the 8 seconds.
  ASSERT_TRUE(scene.RunUntil(8.0f, [&] {
    if (math::Distance(enemy.transform().position(), start) > 1.0f && w.tookPosition == 0)
      movedWhileRunning |= enemy.Animator()->GetInteger("Movement") == 2;
    return w.tookPosition > 0;
  }));
  EXPECT_TRUE(movedWhileRunning);
  EXPECT_EQ(w.tookPosition, 1);
  Vector3 at = enemy.transform().position();
  // Only x and z count, since the height at which the agent stands says nothing about arriving.
  EXPECT_LT(std::hypot(at.x - fight.x, at.z - fight.z), 0.6f);
  EXPECT_EQ(enemy.Animator()->GetInteger("Movement"), 0);
  EXPECT_FALSE(enemy.Agent()->enabled());
  // The turn is finished once the error is within 5 degrees; the extra half degree leaves room for
  // the last step.
  EXPECT_LE(YawErrorToArcher(enemy), 5.5f);
  const Vector3 bodyEuler = enemy.EnemyBody()->transform().eulerAngles();
  EXPECT_NEAR(bodyEuler.x, 0.0f, 0.01f) << "the body stays upright";
  EXPECT_TRUE(w.shoot->ShootStarted());

  // The shooting clip's event lets the shots go, about one per reload.
  scene.Run(3.2f);
  // At roughly one shot per second, 3.2 seconds hold three or four shots, depending on where in
  // the clip the event falls.
  EXPECT_GE(w.shots, 3);
  EXPECT_LE(w.shots, 4);
  EXPECT_EQ(w.dead, 0);
}

TEST(EnemyBehaviour, AnEnemyHitBeforeItsFightStaysWhereItStands) {
  Placed p = Runner();
  p.setup.outfit = ArmorSetType::LightArmor;
  EnemyScene scene({p});
  Watch& w = scene.watches[0];
  Enemy& enemy = *w.enemy;
  // The helmet soaks the arrow: attacked, fight position moved to where it stands.
  enemy.ArmorSet().front()->GetDamage(1, true);
  EXPECT_TRUE(enemy.IsAttacked());
  // Compared exactly, without a tolerance: the hit copies the current position into the fight
  // position.
  const Vector3 here = enemy.transform().position();
  EXPECT_EQ(enemy.FightPosition(), here);
  // The goal is now the enemy's own position, so there is no way to run. No arrival is announced,
  // Movement keeps its run value, and the shooting that follows an arrival does not begin.
  enemy.StartAggro();
  scene.Run(2.0f);
  EXPECT_EQ(w.tookPosition, 0) << "its run ends on its first step";
  EXPECT_EQ(enemy.Animator()->GetInteger("Movement"), 2);
  EXPECT_LT(math::Distance(enemy.transform().position(), here), 0.3f);
  EXPECT_FALSE(w.shoot->ShootStarted());
}

TEST(EnemyBehaviour, AnEnemyHitWhileRunningKeepsToItsCourse) {
  Placed p = Runner();
  p.setup.outfit = ArmorSetType::HeavyArmor;
  EnemyScene scene({p});
  Watch& w = scene.watches[0];
  Enemy& enemy = *w.enemy;
  // The original goal has to be saved here, because the hit below overwrites what FightPosition
  // returns.
  const Vector3 fight = enemy.FightPosition();
  enemy.StartAggro();
  // Half a second of running puts the enemy away from its start and still short of its goal, so
  // the place of the hit differs from both.
  scene.Run(0.5f);
  enemy.ArmorSet().front()->GetDamage(1, true);
  EXPECT_TRUE(enemy.IsAttacked());
  EXPECT_NE(enemy.FightPosition(), fight) << "the recorded position moves to where it was hit";
  ASSERT_TRUE(scene.RunUntil(8.0f, [&] { return w.tookPosition > 0; }));
  // Measured against the saved goal. The run's destination was handed over at aggro, and changing
  // the recorded position later does not redirect it.
  const Vector3 at = enemy.transform().position();
  EXPECT_LT(std::hypot(at.x - fight.x, at.z - fight.z), 0.6f) << "but it runs where it was sent";
  EXPECT_TRUE(w.shoot->ShootStarted());
}

TEST(EnemyBehaviour, AWaitedAggroComesWithinItsTime) {
  EnemyScene scene({Runner()});
  Watch& w = scene.watches[0];
  int aggro = 0;
  w.enemy->OnStartAggro.Subscribe([&] { ++aggro; });
  w.enemy->WaitAndStartAggro(1.0f);
  // 1.05 seconds are 63 frames, three more than the wait, so rounding in the summed frame times
  // cannot delay the aggro past the check. An earlier aggro passes too, but a second one would
  // fail.
  scene.Run(1.05f);
  EXPECT_EQ(aggro, 1);
  EXPECT_EQ(w.enemy->Animator()->GetInteger("Movement"), 2) << "and it runs";
}

TEST(EnemyBehaviour, DeathIsDeclaredOnceAndADeadEnemyRaisesNoAggro) {
  EnemyScene scene({Runner()});
  Watch& w = scene.watches[0];
  int aggro = 0;
  w.enemy->OnStartAggro.Subscribe([&] { ++aggro; });
  // Called twice in a row without a frame, so the guard must already hold when the first call
  // returns.
  w.enemy->Dead();
  w.enemy->Dead();
  EXPECT_EQ(w.dead, 1);
  w.enemy->StartAggro();
  EXPECT_EQ(aggro, 0);
  scene.Run(2.0f);
  EXPECT_EQ(w.tookPosition, 0) << "a dead enemy never takes its position";
}

TEST(EnemyBehaviour, AnEnemyAlreadyFacingTheArcherAnnouncesAtOnce) {
  Placed p = Runner();
  // From (0, 0, 10) a yaw of 180 looks down -z, straight at the archer in the origin, so the yaw
  // error starts at about 0 and no turning is left to do.
  p.position = Vector3(0, 0, 10);
  p.yaw = 180.0f;
  EnemyScene scene({p});
  Watch& w = scene.watches[0];
  w.enemy->StartAttackInFight();
  EXPECT_EQ(w.tookPosition, 1) << "no frame needed when already within 5 degrees";
}

TEST(EnemyBehaviour, TheTemplatesCarryWhatTheFightNeeds) {
  struct Case {
    content::EnemyKind kind;
    ArmorSetType outfit;
    size_t armour;
    BulletType bullet;
  };
  // All pairs of the two kinds and three outfits: the outfit alone decides the number of armour
  // pieces, the kind alone the projectile.
  const Case cases[] = {
      {content::EnemyKind::Gunman, ArmorSetType::WithoutArmor, 0, BulletType::Bullet},
      {content::EnemyKind::Gunman, ArmorSetType::LightArmor, 1, BulletType::Bullet},
      {content::EnemyKind::Gunman, ArmorSetType::HeavyArmor, 2, BulletType::Bullet},
      {content::EnemyKind::Archer, ArmorSetType::WithoutArmor, 0, BulletType::Arrow},
      {content::EnemyKind::Archer, ArmorSetType::LightArmor, 1, BulletType::Arrow},
      {content::EnemyKind::Archer, ArmorSetType::HeavyArmor, 2, BulletType::Arrow},
  };
  std::vector<Placed> placed;
  for (size_t i = 0; i < std::size(cases); ++i) {
    Placed p;
    p.setup.kind = cases[i].kind;
    p.setup.outfit = cases[i].outfit;
    // Puts the six side by side, 3 units apart, from x = -7.5 to x = 7.5.
    p.position = Vector3(-7.5f + 3.0f * static_cast<float>(i), 0, 10);
    placed.push_back(p);
  }
  EnemyScene scene(placed);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    // Watches are filled in the order of the placed enemies, so index i belongs to case i.
    const Watch& w = scene.watches[i];
    EXPECT_EQ(w.enemy->ArmorSet().size(), cases[i].armour);
    EXPECT_EQ(w.enemy->GetArmorSetType(), cases[i].outfit);
    EXPECT_EQ(w.shoot->GetBulletType(), cases[i].bullet);
    ASSERT_NE(w.shoot->GetWeapon(), nullptr);
    // The shooting hand is the right one, the hand whose loss ends the shooting.
    EXPECT_EQ(w.shoot->Hand(), &w.body->RightHand().Colliders.front()->gameObject());
    ASSERT_NE(w.body->CheckerFall(), nullptr);
    EXPECT_TRUE(w.body->CheckerFall()->isKinematic()) << "animation drives the body";
    // Six matches the two legs, two hands, torso and head. A weapon or armour piece counted among
    // them would raise the number.
    EXPECT_EQ(w.body->Ragdoll()->RbParts().size(), 6u) << "gear is not part of the ragdoll";
    for (const char* param : {"Movement", "Shoot", "ShootOther", "Threat", "Fired"})
      EXPECT_TRUE(w.enemy->Animator()->HasParameter(param)) << param;
    // The flames are carried from the start but hidden until the enemy burns.
    EXPECT_FALSE(w.body->Fire()->activeSelf());
  }
}
