// Continuous mode at grazing angles: a fast thin body that comes in almost along a thin
// board still crosses it within one step and must stop there; a body that only slides
// along a surface is not stopped by it.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/physics/contact_recorder.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;

struct Graze {
  float incidence;  // degrees off the board's normal
  float speed;
};

class GrazingTest : public ::testing::TestWithParam<Graze> {};

TEST_P(GrazingTest, AFastThinBodyComingInAlmostAlongABoardStopsAtIt) {
  const Graze g = GetParam();
  World world;
  // A board 1 cm thick, facing -Z, wide along X.
  GameObject* board = physics_kit::MakeBox(world, "Board", {0, 0, 0}, {400, 2, 0.01f}, false);
  auto* boardLog = board->AddComponent<ContactRecorder>();
  const float rad = g.incidence * 3.14159265f / 180.0f;
  const Vector3 dir(std::sin(rad), 0.0f, std::cos(rad));
  GameObject* shot = world.CreateGameObject("Shot");
  // Starts a little in front of the board, well clear of it.
  shot->transform().SetPosition(Vector3(0, 0, -0.3f) - dir * 0.2f);
  shot->transform().SetForward(dir);
  shot->AddComponent<BoxCollider>()->SetSize({0.05f, 0.05f, 0.8f});
  auto* rb = shot->AddComponent<RigidBody>();
  rb->SetUseGravity(false);
  rb->SetFreezeRotation(true);
  rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  auto* shotLog = shot->AddComponent<ContactRecorder>();
  rb->SetVelocity(dir * g.speed);
  for (int i = 0; i < 60; ++i) {
    world.RunFrames(1);
    ASSERT_LT(shot->transform().position().z, 0.005f) << "through the board at frame " << i;
  }
  ASSERT_EQ(shotLog->begins.size(), 1u);
  EXPECT_EQ(shotLog->begins[0].other, board);
  EXPECT_EQ(boardLog->begins.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(AnglesAndSpeeds, GrazingTest,
                         ::testing::Values(Graze{60.0f, 300.0f}, Graze{87.5f, 300.0f},
                                           Graze{88.5f, 300.0f}, Graze{89.0f, 600.0f},
                                           Graze{88.0f, 150.0f}),
                         [](const ::testing::TestParamInfo<Graze>& p) {
                           std::string name = "i";
                           name += std::to_string(static_cast<int>(p.param.incidence * 10));
                           name += "_v";
                           name += std::to_string(static_cast<int>(p.param.speed));
                           return name;
                         });

TEST(GrazingSlideTest, ABodySlidingFastAlongTheGroundKeepsGoing) {
  World world;
  physics_kit::MakeGround(world);
  GameObject* puck = physics_kit::MakeBox(world, "Puck", {0, 0.1f, 0}, {0.4f, 0.2f, 0.4f}, true);
  auto* rb = puck->GetComponent<RigidBody>();
  rb->SetFreezeRotation(true);
  rb->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  world.RunFrames(30);  // settled on the ground
  rb->SetVelocity({0, 0, 40});
  world.RunFrames(30);
  EXPECT_GT(puck->transform().position().z, 15.0f) << "the ground held the slide back";
  EXPECT_GT(puck->transform().position().y, 0.05f);
}

}  // namespace
