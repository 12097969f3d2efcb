/*
 * Fires small bodies at static walls that a fast one could skip between two steps, and checks
 * through contact recorders on both sides that the hit is seen once. Table() crosses speed, size,
 * shape and thickness into rows, and each row runs in a fresh World. Two more tests show the same
 * kind of flight passing through without continuous mode, and thin triggers still reporting an
 * enter and an exit.
 */
#include <gtest/gtest.h>

#include "platform/physics/physics_world.h"
#include "tests/physics/contact_recorder.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;

struct Shot {
  float speed;
  float size;       // diameter of the projectile
  bool sphere;      // sphere or a thin box (an arrow)
  float thickness;  // of the wall
};

class NoTunnellingTest : public ::testing::TestWithParam<Shot> {};

// A projectile flies along +Z at a wall; it must stop at the wall and report the wall as
// its contact, once.
TEST_P(NoTunnellingTest, FastBodyStopsAtTheWallAndReportsItOnce) {
  const Shot s = GetParam();
  World world;
  GameObject* wall = physics_kit::MakeBox(world, "Wall", {0, 0, 10}, {4, 4, s.thickness}, false);
  auto* wallLog = wall->AddComponent<ContactRecorder>();
  GameObject* shot = world.CreateGameObject("Shot");
  if (s.sphere) {
    shot->AddComponent<SphereCollider>()->SetRadius(s.size * 0.5f);
  } else {
    // The 0.6 length lies along the flight, so the tip meets the wall while the centre is still
    // 0.3 behind it.
    shot->AddComponent<BoxCollider>()->SetSize({s.size, s.size, 0.6f});
  }
  auto* rb = shot->AddComponent<RigidBody>();
  rb->SetMass(0.1f);
  // Under gravity the slowest shots would drop below the 4 x 4 wall before reaching it.
  rb->SetUseGravity(false);
  rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto* shotLog = shot->AddComponent<ContactRecorder>();
  rb->SetVelocity({0, 0, s.speed});

  const float farSide = 10.0f + s.thickness * 0.5f;
  // At 60 frames a second a shot at speed 5 needs about 120 frames to reach the wall; the frames
  // left over would expose a second contact.
  for (int i = 0; i < 150; ++i) {
    world.RunFrames(1);
    ASSERT_LT(shot->transform().position().z, farSide) << "passed through at frame " << i;
  }
  ASSERT_EQ(shotLog->begins.size(), 1u);
  EXPECT_EQ(shotLog->begins[0].other, wall);
  // The normal reported to the shot points back against its flight, and the point lies on the near
  // face: z = 9.975 for a 0.05 wall.
  EXPECT_LT(shotLog->begins[0].normal.z, -0.9f);
  EXPECT_NEAR(shotLog->begins[0].point.z, 10.0f - s.thickness * 0.5f, 0.05f);
  EXPECT_EQ(wallLog->begins.size(), 1u);
}

// 4 speeds x 3 sizes x 3 thicknesses x 2 shapes give 72 rows.
std::vector<Shot> Table() {
  std::vector<Shot> out;
  for (float speed : {5.0f, 30.0f, 60.0f, 100.0f}) {
    for (float size : {0.02f, 0.05f, 0.2f}) {
      for (float thickness : {0.05f, 0.2f, 1.0f}) {
        out.push_back({speed, size, true, thickness});
        out.push_back({speed, size, false, thickness});
      }
    }
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(SpeedsSizesThicknesses, NoTunnellingTest, ::testing::ValuesIn(Table()),
                         [](const ::testing::TestParamInfo<Shot>& p) {
                           // Test names must be unique, so lengths go in as whole hundredths: a
                           // sphere at speed 5, size 0.02, thickness 0.05 becomes Sphere_v5_d2_t5.
                           // Values closer than a hundredth could collide.
                           const Shot& s = p.param;
                           return std::string(s.sphere ? "Sphere" : "Box") + "_v" +
                                  std::to_string(static_cast<int>(s.speed)) + "_d" +
                                  std::to_string(static_cast<int>(s.size * 100)) + "_t" +
                                  std::to_string(static_cast<int>(s.thickness * 100));
                         });

TEST(ContinuousModeTest, DiscreteModeIsWhatTunnels) {
  // Guards the table above: without the sweep the thinnest cases do pass through.
  World world;
  physics_kit::MakeBox(world, "Wall", {0, 0, 10}, {4, 4, 0.05f}, false);
  // The start matters. With 1/60 s steps the ball moves 1.67 a step, from z = 9.23 to 10.9 across
  // the wall; started at 0, it would land on z = 10, inside it.
  GameObject* shot = physics_kit::MakeSphere(world, "Shot", {0, 0, 0.9f}, 0.025f, true, 0.1f);
  auto* rb = shot->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetVelocity({0, 0, 100});
  world.RunFrames(30);
  EXPECT_GT(shot->transform().position().z, 11.0f);
}

}  // namespace

namespace {

using namespace platform;

TEST(ContinuousModeTest, FastBodyFlyingThroughThinTriggersEntersAndLeavesEachOnce) {
  World world;
  std::vector<ContactRecorder*> zones;
  // With the same steps from z = 0.3 the centre goes 3.63, 5.3, 6.97, 8.63, so no step ends inside
  // either zone and only a sweep can notice them.
  for (float z : {4.1f, 7.3f}) {
    GameObject* zone = physics_kit::MakeBox(world, "Zone", {0, 0, z}, {4, 4, 0.05f}, false);
    zone->GetComponent<Collider>()->SetTrigger(true);
    zones.push_back(zone->AddComponent<ContactRecorder>());
  }
  GameObject* wall = physics_kit::MakeBox(world, "Wall", {0, 0, 12}, {4, 4, 0.1f}, false);
  GameObject* shot = physics_kit::MakeSphere(world, "Shot", {0, 0, 0.3f}, 0.02f, true, 0.05f);
  auto* rb = shot->GetComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto* shotLog = shot->AddComponent<ContactRecorder>();
  rb->SetVelocity({0, 0, 100});
  world.RunFrames(60);
  for (ContactRecorder* zone : zones) {
    EXPECT_EQ(zone->enters.size(), 1u);
    EXPECT_EQ(zone->exits.size(), 1u);
    EXPECT_TRUE(zone->begins.empty());
  }
  EXPECT_EQ(shotLog->enters.size(), 2u);
  ASSERT_EQ(shotLog->begins.size(), 1u);
  EXPECT_EQ(shotLog->begins[0].other, wall);
  EXPECT_LT(shot->transform().position().z, 12.0f);
}

}  // namespace
