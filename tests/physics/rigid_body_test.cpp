/*
 * Rigid bodies are driven here through their public switches, forces and transforms, and the
 * resulting poses and velocities are compared with values worked out by hand. The FreeBodyTest
 * cases call the physics step directly on one weightless ball, so a velocity can be tied to a
 * known number of steps. The other tests run whole frames, which also covers the passing of poses
 * between transforms and bodies in both directions. The last test places a collider away from its
 * body's origin and checks where the shape comes to rest.
 */
#include <gtest/gtest.h>

#include "platform/core/debug_log.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;
using physics_kit::MakeBox;
using physics_kit::MakeGround;
using physics_kit::MakeSphere;

// A body held kinematic (and weightless) from its first frame falls like any other once
// let go, in either order of the two switches.
TEST(RigidBodyTest, ABodyHeldKinematicFromTheStartFallsOnceReleased) {
  for (bool gravityFirst : {true, false}) {
    SCOPED_TRACE(gravityFirst ? "gravity, then kinematic" : "kinematic, then gravity");
    World world;
    GameObject* box = MakeBox(world, "Held", {0, 3, 0}, {0.5f, 0.5f, 0.5f}, true);
    auto* rb = box->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
    rb->SetKinematic(true);
    world.RunFrames(10);
    // Exact, because a held body must not drift at all.
    EXPECT_FLOAT_EQ(box->transform().position().y, 3.0f);
    if (gravityFirst) {
      rb->SetUseGravity(true);
      rb->SetKinematic(false);
    } else {
      rb->SetKinematic(false);
      rb->SetUseGravity(true);
    }
    world.RunFrames(30);
    // Half a second of free fall is about 1.23 units, which takes the box from 3 to about 1.77.
    EXPECT_LT(box->transform().position().y, 2.0f);
  }
}

constexpr float kDt = 0.02f;

// A free body in empty space, stepped directly.
class FreeBodyTest : public ::testing::Test {
 protected:
  // The ball has mass 2 and no gravity, so any velocity read later comes from the test's own
  // pushes.
  void SetUp() override {
    ball = MakeSphere(world, "Ball", {0, 10, 0}, 0.5f, true, 2.0f);
    rb = ball->GetComponent<RigidBody>();
    rb->SetUseGravity(false);
  }
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i)
      world.GetSystem<PhysicsWorld>().Step(kDt);
  }
  World world;
  GameObject* ball = nullptr;
  RigidBody* rb = nullptr;
};

TEST_F(FreeBodyTest, ForceModesScaleByMassAndTimeAsDocumented) {
  struct Case {
    ForceMode mode;
    float expectedVelocity;  // for a push of 10 on a body of mass 2 over one 0.02 s step
  };
  // Mass divides Force and Impulse only, and the step length scales Force and Acceleration only.
  // The four results are 0.1, 0.2, 5 and 10.
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2.0f * kDt},
      {ForceMode::Acceleration, 10.0f * kDt},
      {ForceMode::Impulse, 10.0f / 2.0f},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    // The cases share one ball, so the speed left by the previous push has to be cleared first.
    rb->SetVelocity({0, 0, 0});
    rb->AddForce({10, 0, 0}, c.mode);
    Step();
    EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
  }
}

TEST_F(FreeBodyTest, ForceAtAPointOffTheCentreAlsoSpinsTheBody) {
  rb->AddForceAtPosition({0, 0, 5}, rb->worldCenterOfMass() + Vector3(0.5f, 0, 0),
                         ForceMode::Impulse);
  Step();
  // The linear part is the same as for a central push, 5 / 2 = 2.5. The lever arm of 0.5 adds an
  // angular impulse of 2.5 about the Y axis.
  EXPECT_NEAR(rb->velocity().z, 2.5f, 1e-4f);
  EXPECT_GT(glm::length(rb->angularVelocity()), 1.0f);
}

TEST_F(FreeBodyTest, ExplosionFallsOffWithDistanceAndLiftsWithTheUpwardsModifier) {
  struct Case {
    Vector3 offset;  // of the blast from the body
    float radius;
    float expectedSpeed;  // impulse 10 on mass 2
  };
  // Falloff is linear, 1 - distance / radius: at 2 of 4 units half of the impulse is left, giving
  // 2.5, and at 1 of 4 units three quarters, giving 3.75.
  const Case cases[] = {
      {Vector3(-2, 0, 0), 4.0f, 10.0f * 0.5f / 2.0f},  // half way out
      {Vector3(-1, 0, 0), 4.0f, 10.0f * 0.75f / 2.0f},
      {Vector3(-5, 0, 0), 4.0f, 0.0f},          // out of reach
      {Vector3(-8, 0, 0), 0.0f, 10.0f / 2.0f},  // no radius: no falloff
  };
  for (const Case& c : cases) {
    rb->SetVelocity({0, 0, 0});
    // The blast is placed from the current centre because the ball has drifted during the earlier
    // cases.
    rb->AddExplosionForce(10.0f, rb->worldCenterOfMass() + c.offset, c.radius, 0.0f,
                          ForceMode::Impulse);
    Step();
    EXPECT_NEAR(glm::length(rb->velocity()), c.expectedSpeed, 1e-3f);
    // The blast sits on the -X side, so the push must point to +X. A ball out of reach has no
    // direction to check.
    if (c.expectedSpeed > 0) {
      EXPECT_GT(rb->velocity().x, 0.0f);
    }
  }
  rb->SetVelocity({0, 0, 0});
  rb->AddExplosionForce(10.0f, rb->worldCenterOfMass() - Vector3(2, 0, 0), 4.0f, 2.0f,
                        ForceMode::Impulse);
  Step();
  EXPECT_GT(rb->velocity().y, 0.5f);
  EXPECT_GT(rb->velocity().x, 0.5f);
}

TEST_F(FreeBodyTest, DragSlowsTheBodyDownAtTheDocumentedRate) {
  rb->SetDrag(2.0f);
  rb->SetVelocity({10, 0, 0});
  Step(50);
  // Each step divides the speed by 1 + 2 * 0.02 = 1.04, which leaves about 1.407 after 50 steps.
  // The continuous 10 * exp(-2) would be about 1.353, outside the tolerance.
  const float expected = 10.0f * std::pow(1.0f / (1.0f + 2.0f * kDt), 50.0f);
  EXPECT_NEAR(rb->velocity().x, expected, 0.02f);
}

TEST(RigidBodyTest, GravityAndKinematicSwitches) {
  World world;
  MakeGround(world);
  GameObject* a = MakeSphere(world, "Floating", {0, 10, 0}, 0.5f, true);
  GameObject* b = MakeSphere(world, "Falling", {3, 10, 0}, 0.5f, true);
  GameObject* k = MakeSphere(world, "Held", {-3, 10, 0}, 0.5f, true);
  a->GetComponent<RigidBody>()->SetUseGravity(false);
  auto* held = k->GetComponent<RigidBody>();
  held->SetKinematic(true);
  world.RunFrames(30);  // 0.5 s
  EXPECT_FLOAT_EQ(a->transform().position().y, 10.0f);
  // The fall is about 1.23 units; the tolerance leaves room for the error of stepping in discrete
  // time.
  EXPECT_NEAR(b->transform().position().y, 10.0f - 0.5f * 9.81f * 0.25f, 0.1f);
  EXPECT_FLOAT_EQ(k->transform().position().y, 10.0f);

  // A kinematic body follows its transform and ignores forces.
  k->transform().SetPosition({-3, 12, 0});
  // This impulse must be dropped, not saved up: if it took effect at the release below, the body
  // would shoot upwards and fail the check there.
  held->AddForce({0, 100, 0}, ForceMode::Impulse);
  world.RunFrames(3);
  EXPECT_FLOAT_EQ(k->transform().position().y, 12.0f);
  EXPECT_FLOAT_EQ(held->position().y, 12.0f);

  // Released, it falls from where it was held; gravity switched on, the other one falls.
  held->SetKinematic(false);
  a->GetComponent<RigidBody>()->SetUseGravity(true);
  world.RunFrames(30);
  EXPECT_LT(k->transform().position().y, 11.0f);
  EXPECT_LT(a->transform().position().y, 9.0f);
  // Forces count again after the release. The body is already falling at about 5 units a second,
  // so some 45 of the 50 remain.
  held->AddForce({0, 50, 0}, ForceMode::VelocityChange);
  world.RunFrames(1);
  EXPECT_GT(held->velocity().y, 40.0f);
}

TEST(RigidBodyTest, KinematicBodyPushesDynamicBodiesWithMovePosition) {
  World world;
  MakeGround(world);
  GameObject* pusher = MakeBox(world, "Pusher", {0, 0.5f, 0}, {1, 1, 1}, true);
  auto* rb = pusher->GetComponent<RigidBody>();
  rb->SetKinematic(true);
  GameObject* crate = MakeBox(world, "Crate", {2, 0.5f, 0}, {1, 1, 1}, true);
  for (int i = 0; i < 60; ++i) {
    // The target is built from the transform, so the 60 moves add up to 3 only if each frame has
    // written the last move back to it.
    rb->MovePosition(pusher->transform().position() + Vector3(0.05f, 0, 0));
    world.RunFrames(1, kDt);
  }
  EXPECT_NEAR(pusher->transform().position().x, 3.0f, 1e-3f);
  // The pusher's front face ends at x = 3.5. A crate that had not been pushed would still be at 2.
  EXPECT_GT(crate->transform().position().x, 3.4f);
}

TEST(RigidBodyTest, ReparentingKeepsTheWorldPoseOfABody) {
  World world;
  GameObject* holder = world.CreateGameObject("Holder");
  holder->transform().SetPosition({5, 3, 0});
  holder->transform().SetEulerAngles({0, 90, 0});
  GameObject* sword = MakeBox(world, "Sword", {0, 0, 0}, {0.1f, 1, 0.1f}, true);
  sword->transform().SetParent(&holder->transform(), false);
  // The holder's quarter turn about Y carries local +Z onto world +X, so the sword is at x = 5 + 1
  // = 6, and at 7 once the holder moves to 6.
  sword->transform().SetLocalPosition({0, 0, 1});
  auto* rb = sword->GetComponent<RigidBody>();
  rb->SetKinematic(true);
  world.RunFrames(2);
  holder->transform().SetPosition({6, 3, 0});
  world.RunFrames(2);
  const Vector3 held = sword->transform().position();
  EXPECT_NEAR(held.x, 7.0f, 1e-4f);
  EXPECT_NEAR(rb->position().x, 7.0f, 1e-4f);

  // Knocked loose: it keeps its pose and starts falling from there.
  sword->transform().SetParent(nullptr);
  rb->SetKinematic(false);
  // Checked before a frame runs, so it is the change of parent alone that must keep the world
  // pose.
  EXPECT_NEAR(sword->transform().position().x, held.x, 1e-4f);
  world.RunFrames(1);
  EXPECT_NEAR(sword->transform().position().x, held.x, 1e-3f);
  EXPECT_NEAR(sword->transform().position().z, held.z, 1e-3f);
  EXPECT_LT(sword->transform().position().y, held.y);
  // One frame of gravity moves it only a few millimetres, so a larger drop would mean a jump and
  // not a fall.
  EXPECT_GT(sword->transform().position().y, held.y - 0.05f);
}

TEST(RigidBodyTest, BadValuesAreRefusedWithALogLine) {
  World world;
  GameObject* ball = MakeSphere(world, "Ball", {0, 0, 0}, 0.5f, true);
  auto* rb = ball->GetComponent<RigidBody>();
  LogCapture log;
  rb->SetMass(-1.0f);
  // NaN compares false with everything, so a plain test for mass <= 0 would let it through.
  rb->SetMass(std::nanf(""));
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_EQ(log.Count("mass must be positive"), 2);
  rb->AddForce({std::nanf(""), 0, 0}, ForceMode::Impulse);
  ball->GetComponent<SphereCollider>()->SetRadius(-2.0f);
  EXPECT_FLOAT_EQ(ball->GetComponent<SphereCollider>()->radius(), 0.5f);
  world.RunFrames(2);
  // A NaN force that got into the simulation would spread to the position.
  EXPECT_TRUE(std::isfinite(ball->transform().position().x));
}

}  // namespace

namespace {

using namespace platform;

TEST(ColliderCentreTest, OffsetShapesRestWhereTheirShapeIsNotWhereTheirOriginIs) {
  struct Case {
    const char* name;
    bool child;  // the collider sits on a child object instead of the body's own
  };
  // Both layouts put the box's centre one unit above the crate's origin: 1.0 directly, or 0.25
  // from the child plus 0.75 from the collider.
  for (const Case& c : {Case{"own object", false}, Case{"child object", true}}) {
    SCOPED_TRACE(c.name);
    World world;
    physics_kit::MakeGround(world);
    GameObject* crate = world.CreateGameObject("Crate");
    crate->transform().SetPosition({0, 3, 0});
    GameObject* holder = crate;
    if (c.child) {
      holder = world.CreateGameObject("Shape", &crate->transform());
      holder->transform().SetLocalPosition({0, 0.25f, 0});
    }
    auto* box = holder->AddComponent<BoxCollider>();
    box->SetSize({1, 0.5f, 1});
    box->SetCenter({0, c.child ? 0.75f : 1.0f, 0});
    // The body is added after the collider and has to take it in, also when it sits on the child.
    auto* rb = crate->AddComponent<RigidBody>();
    // Without rotation the crate cannot tip over, so its height depends on the offset alone.
    rb->SetFreezeRotation(true);
    world.RunFrames(150);
    // The box's bottom is on the ground, one unit above the crate's origin.
    EXPECT_NEAR(crate->transform().position().y, -0.75f, 0.03f);
    // With a half height of 0.25 the bottom is 0.75 above the origin, so the origin itself ends
    // below the ground at -0.75.
    EXPECT_NEAR(box->bounds().min().y, 0.0f, 0.05f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, hit, 10.0f));
    EXPECT_EQ(hit.collider, box);
    // The ray meets the top face, one box height of 0.5 above the ground.
    EXPECT_NEAR(hit.point.y, 0.5f, 0.03f);
  }
}

}  // namespace
