#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <cstring>

#include "platform/physics/physics_world.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;

TEST(RagdollTest, CollapsesAndSettlesOnTheGroundInOnePiece) {
  World world;
  physics_kit::MakeGround(world);
  physics_kit::Ragdoll doll = physics_kit::MakeRagdoll(world, {0, 0.5f, 0});
  ASSERT_EQ(doll.bodies.size(), 11u);
  ASSERT_EQ(world.GetSystem<PhysicsWorld>().jointCount(), 10);
  // A shove so that it topples instead of landing on its feet.
  doll.bodies[1]->AddForce({0, 0, 30}, ForceMode::Impulse);
  world.RunFrames(60 * 6);
  for (RigidBody* b : doll.bodies) {
    SCOPED_TRACE(b->gameObject().name());
    EXPECT_LT(glm::length(b->velocity()), 0.2f);
    const Vector3 p = b->transform().position();
    EXPECT_GT(p.y, 0.0f);
    EXPECT_LT(p.y, 0.6f);  // lying down
  }
  // The joints held: every bone is still next to the one it hangs from.
  for (Joint* j : doll.joints) {
    const float gap =
        glm::distance(j->transform().position(), j->connectedBody()->transform().position());
    EXPECT_LT(gap, 0.6f) << j->gameObject().name();
  }
}

TEST(RagdollTest, BonesHeldKinematicStayPutUntilReleased) {
  World world;
  physics_kit::MakeGround(world);
  physics_kit::Ragdoll doll = physics_kit::MakeRagdoll(world, {0, 0, 0});
  for (RigidBody* b : doll.bodies)
    b->SetKinematic(true);
  const Vector3 head = doll.bodies[2]->transform().position();
  btDiscreteDynamicsWorld& bullet = world.GetSystem<PhysicsWorld>().bulletWorld();
  world.RunFrames(60);
  EXPECT_EQ(doll.bodies[2]->transform().position(), head);
  // Joints between held bones do nothing and are kept out of Bullet's solver.
  EXPECT_EQ(world.GetSystem<PhysicsWorld>().jointCount(), 10);
  EXPECT_EQ(bullet.getNumConstraints(), 0);
  // A released bone brings in the joints that hang on it (the pelvis holds the spine and
  // both thighs); the others come in as their bones are released.
  doll.bodies[0]->SetKinematic(false);
  const int withPelvis = bullet.getNumConstraints();
  EXPECT_GT(withPelvis, 0);
  EXPECT_LT(withPelvis, 10);
  for (RigidBody* b : doll.bodies)
    b->SetKinematic(false);
  EXPECT_EQ(bullet.getNumConstraints(), 10);
  doll.bodies[1]->AddForce({0, 0, 30}, ForceMode::Impulse);
  world.RunFrames(120);
  EXPECT_LT(doll.bodies[2]->transform().position().y, head.y - 0.5f);
  // Held again, the bones let go of their joints in Bullet; the joints stay.
  for (RigidBody* b : doll.bodies)
    b->SetKinematic(true);
  EXPECT_EQ(bullet.getNumConstraints(), 0);
  EXPECT_EQ(world.GetSystem<PhysicsWorld>().jointCount(), 10);
}

// Poses of every object after `steps` frames of a busy scene.
std::vector<float> RunScene(int steps) {
  World world;
  physics_kit::MakeGround(world);
  for (int i = 0; i < 12; ++i) {
    GameObject* box = physics_kit::MakeBox(
        world, "Box", {0.3f * (i % 3), 1.0f + i * 0.7f, 0.2f * (i % 2)}, {0.5f, 0.5f, 0.5f}, true);
    box->transform().SetEulerAngles({i * 7.0f, i * 13.0f, 0});
  }
  physics_kit::Ragdoll doll = physics_kit::MakeRagdoll(world, {2, 0.5f, 0});
  doll.bodies[1]->AddForce({0, 0, 30}, ForceMode::Impulse);
  world.RunFrames(steps);
  std::vector<float> poses;
  world.ForEachRoot([&](const GameObject& root) {
    root.VisitDepthFirst(true, [&](const GameObject& go) {
      const Vector3 p = go.transform().position();
      const Quaternion q = go.transform().rotation();
      poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
      return true;
    });
  });
  return poses;
}

TEST(DeterminismTest, SameSceneGivesBitIdenticalPoses) {
  const std::vector<float> a = RunScene(200);
  const std::vector<float> b = RunScene(200);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
  // And the scene did move.
  const std::vector<float> start = RunScene(0);
  EXPECT_NE(std::memcmp(a.data(), start.data(), a.size() * sizeof(float)), 0);
}

}  // namespace

namespace {

using namespace platform;

// A 1-unit bar hanging from a world anchor at its top end, let go sideways.
struct Pendulum {
  GameObject* bar;
  RigidBody* body;
};

Pendulum MakePendulum(World& world) {
  GameObject* bar = world.CreateGameObject("Bar");
  bar->transform().SetPosition({0.5f, 5, 0});  // lying along +X from the pivot at (0, 5, 0)
  bar->AddComponent<BoxCollider>()->SetSize({1, 0.1f, 0.1f});
  auto* rb = bar->AddComponent<RigidBody>();
  return {bar, rb};
}

TEST(JointLimitsTest, HingeSwingsAboutItsAxisWithinItsLimits) {
  World world;
  Pendulum p = MakePendulum(world);
  auto* hinge = p.bar->AddComponent<HingeJoint>();
  hinge->SetAnchor({-0.5f, 0, 0});
  hinge->SetAxis({0, 0, 1});
  hinge->SetLimits(-40.0f, 40.0f);
  float lowest = 0.0f;
  for (int i = 0; i < 240; ++i) {
    world.RunFrames(1, 0.02f);
    const Vector3 pos = p.bar->transform().position();
    // The free end stays one unit from the pivot and never leaves the swing plane.
    EXPECT_NEAR(glm::distance(p.bar->transform().TransformPoint({-0.5f, 0, 0}), Vector3(0, 5, 0)),
                0.0f, 0.1f);  // joints give a little under load
    EXPECT_NEAR(pos.z, 0.0f, 0.01f);
    EXPECT_LE(std::abs(hinge->angle()), 40.0f + 6.0f);  // Bullet's limits are a little soft
    lowest = std::min(lowest, pos.y - 5.0f);
  }
  // Held up by the limit: the bar's centre gets to sin(40) * 0.5 below the pivot, no lower.
  EXPECT_NEAR(lowest, -std::sin(40.0f * math::kDeg2Rad) * 0.5f, 0.05f);
}

TEST(JointLimitsTest, ConeTwistKeepsTheBarOnItsAnchor) {
  World world;
  Pendulum p = MakePendulum(world);
  auto* cone = p.bar->AddComponent<ConeTwistJoint>();
  cone->SetAnchor({-0.5f, 0, 0});
  cone->SetAxis({1, 0, 0});
  cone->SetLimits(120.0f, 120.0f, 10.0f);
  p.body->AddForce({0, 0, 1}, ForceMode::Impulse);
  for (int i = 0; i < 300; ++i) {
    world.RunFrames(1, 0.02f);
    EXPECT_NEAR(glm::distance(p.bar->transform().TransformPoint({-0.5f, 0, 0}), Vector3(0, 5, 0)),
                0.0f, 0.1f);  // joints give a little under load
  }
  // It ends hanging below the pivot.
  EXPECT_LT(p.bar->transform().position().y, 4.7f);
}

}  // namespace
