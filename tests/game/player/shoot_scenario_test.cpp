// Whole shots through the real input path with the game's own arrows, enemies and props:
// the finger presses the aim button, drags the view onto a mark and lifts; the ordinary
// arrow flies and its first contact decides. A body shot kills, a head shot topples the
// enemy into its ragdoll, a hand shot disarms it, a miss into scenery ends the flight at
// once and brings the camera back, and an arrow box hands its arrow to the bow.

#include <gmock/gmock.h>

#include <cmath>

#include "content/ground_body.h"
#include "content/prefabs/arrow_prefabs.h"
#include "content/prefabs/enemy_prefabs.h"
#include "content/prefabs/level_pools_prefab.h"
#include "content/prefabs/prop_prefabs.h"
#include "game/enemies/enemy.h"
#include "game/enemies/enemy_body.h"
#include "game/enemies/enemy_shoot.h"
#include "game/enemies/ragdoll.h"
#include "game/enemies/weapon.h"
#include "tests/game/camera/aim_scene.h"

namespace {

using aim_test::AimScene;
using aim_test::kButton;
using platform::Vector2;
using platform::Vector3;
namespace math = platform::math;

constexpr float kEnemyDistance = 10.0f;

struct RangeWithEnemies : AimScene {
  Enemy* enemy = nullptr;
  int deaths = 0;
  platform::GameObject* fireBox = nullptr;
  platform::GameObject* commonBox = nullptr;

  RangeWithEnemies() { arrow = content::CommonArrowPrefab(); }

  void BuildExtras(platform::World& w) override {
    platform::GameObject* floor = w.CreateGameObject("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    content::AddGroundBody(*floor, Vector3(80, 1, 80), true);
    w.Instantiate(content::LevelPoolsPrefab());
    content::EnemySetup setup;
    setup.fireRunOffset = Vector3(0, 0, 6);
    platform::GameObject* go =
        w.Instantiate(content::EnemyPrefab(setup), Vector3(0.0f, 0.0f, kEnemyDistance),
                      math::Euler(0.0f, 180.0f, 0.0f));
    enemy = go->GetComponent<Enemy>();
    fireBox = w.Instantiate(content::ArrowBoxPrefab(ArrowType::Fire), Vector3(4.0f, 0.0f, 8.0f),
                            math::Identity());
    commonBox = w.Instantiate(content::ArrowBoxPrefab(ArrowType::Default),
                              Vector3(-4.0f, 0.0f, 8.0f), math::Identity());
  }

  void SetUp() override {
    AimScene::SetUp();
    enemy->OnDead.Subscribe([this](Aggressor*) { ++deaths; });
  }

  EnemyBody& Body() const { return *enemy->GetComponent<EnemyBody>(); }

  // Presses the aim button, waits for the first-person view, drags the view onto `mark`
  // over ten frames and lifts. Returns false if the camera never got there.
  bool ShootAt(const Vector3& mark) {
    // Pressed left of the button's centre: room for a turn right before the border band.
    const Vector2 pressed = kButton - Vector2(100.0f, 0.0f);
    Press(pressed);
    Run(1);
    if (!RunUntil(CameraState::FirstView, 30)) return false;
    const Vector3 from = camera->Camera()->transform().position();
    const Vector3 d = mark - from;
    const float yaw = std::atan2(d.x, d.z) * math::kRad2Deg;
    const float pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * math::kRad2Deg;
    // 120 degrees per shorter side of travel (1080 pixels): 9 pixels a degree.
    const float perDegree = 1080.0f / camera->RotationSensitivity();
    const Vector2 total((yaw - camera->EulerY()) * perDegree,
                        -(pitch - camera->EulerX()) * perDegree);
    Vector2 at = pressed;
    for (int i = 0; i < 10; ++i) {
      at += total * 0.1f;
      MoveTo(at);
      Run(1);
    }
    Lift(at);
    Run(1);
    return true;
  }
  Vector3 PartCentre(const BodyPart& part) const {
    return part.Colliders.front()->transform().position();
  }
};

}  // namespace

TEST_F(RangeWithEnemies, ABodyShotKillsTheEnemyWithoutToppling) {
  ASSERT_TRUE(ShootAt(PartCentre(Body().Body())));
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(enemy->IsDead());
  EXPECT_FALSE(Body().Ragdoll()->Dead());
  EXPECT_EQ(Count("aim ended"), 1);
}

TEST_F(RangeWithEnemies, AHeadShotTopplesTheEnemyIntoItsRagdoll) {
  ASSERT_TRUE(ShootAt(PartCentre(Body().Head())));
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));
  EXPECT_EQ(deaths, 1);
  EXPECT_TRUE(Body().Ragdoll()->Dead());
}

TEST_F(RangeWithEnemies, AHandShotDisarmsTheEnemyAndLeavesItAlive) {
  // High on the arm that holds the gun, clear of the gun itself.
  ASSERT_TRUE(ShootAt(PartCentre(Body().RightHand()) + Vector3(0.0f, 0.22f, 0.0f)));
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));
  EXPECT_EQ(deaths, 0);
  EXPECT_TRUE(enemy->GetComponent<EnemyShoot>()->GetWeapon()->Dropped());
}

TEST_F(RangeWithEnemies, AMissIntoSceneryEndsTheFlightAtOnceAndTheCameraGoesBack) {
  // The wall 20 units ahead, well left of the enemy.
  ASSERT_TRUE(ShootAt(Vector3(-6.0f, 3.0f, aim_test::kWallDistance - 0.5f)));
  Run(2);
  ASSERT_NE(shoot->FiredArrow(), nullptr) << "in flight";
  int frames = 0;
  while (shoot->FiredArrow() && frames < 120) {
    Run(1);
    ++frames;
  }
  // About 20.5 units at 30 units per second: ended at the contact, long before its 1.3 s.
  EXPECT_LT(frames, 50);
  EXPECT_EQ(camera->State(), CameraState::ToThirdView);
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 30));
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(Count("aim ended"), 1);
}

TEST_F(RangeWithEnemies, AnArrowBoxHandsItsArrowAndTheNextShotIsThatArrow) {
  ASSERT_EQ(shoot->CurrentArrow().name, "CommonArrow");
  platform::Ref<platform::GameObject> fire(fireBox);
  ASSERT_TRUE(ShootAt(fireBox->transform().position() + Vector3(0.0f, 0.35f, 0.0f)));
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));
  EXPECT_FALSE(fire) << "the box breaks open";
  EXPECT_EQ(shoot->CurrentArrow().name, "FireArrow");

  // The next shot nocks the fire arrow; it opens the box of ordinary arrows.
  ASSERT_TRUE(ShootAt(commonBox->transform().position() + Vector3(0.0f, 0.35f, 0.0f)));
  EXPECT_EQ(world.Find("FireArrow") != nullptr, true) << "a fire arrow was nocked and shot";
  ASSERT_TRUE(RunUntil(CameraState::ThirdView, 180));
  EXPECT_EQ(shoot->CurrentArrow().name, "CommonArrow");

  // And the one after is ordinary again.
  Press();
  Run(1);
  ASSERT_NE(shoot->FiredArrow(), nullptr);
  EXPECT_EQ(shoot->FiredArrow()->gameObject().name(), "CommonArrow");
  Lift();
  Run(1);
}
