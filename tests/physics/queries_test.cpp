/*
 * Ray casts and sphere overlaps are checked here through the static Physics calls, mostly against
 * boxes strung along the +Z axis. Expected distances come from the geometry: a wall one unit thick
 * centred at z is met at z - 0.5. Several tests move an object, change its layer or add a ball and
 * query again with no frame in between, so the queries themselves have to take in the change. Two
 * tests build worlds of their own, one for a triangle mesh and one for rescaled shapes, and step
 * them before looking at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/debug_log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics.h"
#include "tests/physics/physics_test_kit.h"

namespace {

using namespace platform;
using physics_kit::MakeBox;
using physics_kit::MakeSphere;

// Three walls across the +Z axis at z = 5, 10 and 15 on layers 0, 2 and 8; a trigger at
// z = 3 on layer 0.
class QueriesTest : public ::testing::Test {
 protected:
  // Thickness 1 puts the faces met from the origin at z = 4.5, 9.5, 14.5 and 2.5. Trigger is the
  // nearest but is made last, which lets the overlap test tell creation order from distance order.
  void SetUp() override {
    near = MakeBox(world, "Near", {0, 0, 5}, {4, 4, 1}, false);
    ignored = MakeBox(world, "Ignored", {0, 0, 10}, {4, 4, 1}, false);
    ignored->SetLayer(Physics::kIgnoreRaycastLayer);
    far = MakeBox(world, "Far", {0, 0, 15}, {4, 4, 1}, false);
    far->SetLayer(8);
    trigger = MakeBox(world, "Trigger", {0, 0, 3}, {4, 4, 1}, false);
    trigger->GetComponent<Collider>()->SetTrigger(true);
  }
  World world;
  GameObject* near = nullptr;
  GameObject* ignored = nullptr;
  GameObject* far = nullptr;
  GameObject* trigger = nullptr;
};

TEST_F(QueriesTest, RaycastRespectsMaskDistanceTriggersAndTheIgnoreLayer) {
  struct Case {
    const char* name;
    float maxDistance;
    uint32_t mask;
    bool triggers;
    const char* expect;  // null: no hit
    float distance;
  };
  // Each mask bit admits one layer. ~1u drops layer 0, which holds both Near and Trigger, and the
  // ray then passes Ignored at 9.5 and reaches Far. Layer 2 stays invisible to rays even when the
  // mask is exactly 1u << 2.
  const Case cases[] = {
      {"nearest is the trigger", 100, Physics::kDefaultRaycastLayers, true, "Trigger", 2.5f},
      {"triggers skipped", 100, Physics::kDefaultRaycastLayers, false, "Near", 4.5f},
      {"too short", 4.0f, Physics::kDefaultRaycastLayers, false, nullptr, 0},
      {"layer 0 masked out, layer 2 never hit", 100, ~1u, false, "Far", 14.5f},
      {"only layer 2 asked for", 100, 1u << 2, true, nullptr, 0},
      {"only layer 8", 100, 1u << 8, true, "Far", 14.5f},
      {"all layers still skip layer 2", 100, Physics::kAllLayers & ~1u, true, "Far", 14.5f},
      {"unlimited distance", Physics::kInfinity, 1u << 8, true, "Far", 14.5f},
      {"empty mask", 100, 0u, true, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    // The direction has length 2, yet distances are in world units: Near is still reported at 4.5,
    // not 2.25.
    const bool got = Physics::Raycast({0, 0, 0}, {0, 0, 2}, hit, c.maxDistance, c.mask, c.triggers);
    // The assertion leaves the test on a mismatch, so an unexpected miss does not go on to
    // dereference a null collider.
    ASSERT_EQ(got, c.expect != nullptr);
    if (!got) {
      EXPECT_EQ(hit.collider, nullptr);
      continue;
    }
    EXPECT_EQ(hit.collider->gameObject().name(), c.expect);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    EXPECT_EQ(hit.transform(), &hit.collider->transform());
  }
}

TEST_F(QueriesTest, RaycastSeesMovedSceneryAndBodiesAndRejectsBadInput) {
  // No frame runs after the move, so the ray itself must find the new face at 7 - 0.5 = 6.5.
  near->transform().SetPosition({0, 0, 7});
  RaycastHit hit;
  ASSERT_TRUE(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers, false));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  ASSERT_TRUE(
      Physics::Raycast(Ray({0, 0, 0}, {0, 0, 5}), hit, 100, Physics::kDefaultRaycastLayers, false));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);

  // The ball spans z = 1.5 to 2.5, in front of Near, and must be found before its body has been
  // stepped once.
  GameObject* ball = MakeSphere(world, "Ball", {0, 0, 2}, 0.5f, true);
  ASSERT_TRUE(
      Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers, false));
  EXPECT_EQ(hit.collider->gameObject().name(), "Ball");
  EXPECT_EQ(hit.rigidbody(), ball->GetComponent<RigidBody>());

  // A direction without length, a negative or NaN range and a NaN origin each count as a miss.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit, 100));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, std::nanf("")));
  EXPECT_FALSE(Physics::Raycast({std::nanf(""), 0, 0}, {0, 0, 1}, hit, 100));
}

TEST_F(QueriesTest, QueriesSeeLayersAsTheyAreWhenMade) {
  GameObject* ball = MakeSphere(world, "Ball", {0, 0, 2}, 0.5f, true);
  // Weightless, the ball stays on the ray's axis through the frames that are run.
  ball->GetComponent<RigidBody>()->SetUseGravity(false);
  world.RunFrames(2);
  RaycastHit hit;
  // With triggers left out the order along the ray is Ball at 1.5, Near at 4.5, Far at 14.5, so
  // hiding one uncovers the next.
  auto nearest = [&]() -> std::string {
    if (!Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100, Physics::kDefaultRaycastLayers, false))
      return "none";
    return hit.collider->gameObject().name();
  };
  ASSERT_EQ(nearest(), "Ball");
  // Moved onto the ignored layer in the middle of a frame, after a query of that frame.
  ball->SetLayer(Physics::kIgnoreRaycastLayer);
  EXPECT_EQ(nearest(), "Near");
  near->SetLayer(Physics::kIgnoreRaycastLayer);
  EXPECT_EQ(nearest(), "Far");
  // The sphere spans z = 4 to 6 and reaches only Near, which has just left layer 0.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 5}, 1.0f, 1u << 0).empty());
  near->SetLayer(9);
  ASSERT_EQ(Physics::OverlapSphere({0, 0, 5}, 1.0f, 1u << 9).size(), 1u);
  ball->SetLayer(0);
  EXPECT_EQ(nearest(), "Ball");
  // And the step keeps what the queries already saw.
  world.RunFrames(1);
  EXPECT_EQ(nearest(), "Ball");
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1.0f, 1u << 9).size(), 1u);
}

TEST_F(QueriesTest, OverlapSphereListsCollidersInCreationOrderWithMask) {
  auto names = [](const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs)
      out.push_back(c->gameObject().name());
    return out;
  };
  // Layer 2 counts for overlaps.
  const auto all = Physics::OverlapSphere({0, 0, 10}, 8.0f);
  EXPECT_EQ(names(all), (std::vector<std::string>{"Near", "Ignored", "Far", "Trigger"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 10}, 8.0f, Physics::kAllLayers, false)),
            (std::vector<std::string>{"Near", "Ignored", "Far"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 10}, 8.0f, 1u << 8)),
            std::vector<std::string>{"Far"});
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 10}, 1.0f)), std::vector<std::string>{"Ignored"});
  EXPECT_TRUE(Physics::OverlapSphere({0, 50, 0}, 1.0f).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, -1.0f).empty());

  // Moving things around and stepping does not reorder the answer.
  far->transform().SetPosition({0, 0, 6});
  // Far and Near trade sides but both stay inside the sphere, so only their order in the answer
  // could change.
  near->transform().SetPosition({0, 0, 14});
  world.RunFrames(5);
  EXPECT_EQ(names(Physics::OverlapSphere({0, 0, 10}, 8.0f)), names(all));
}

TEST(MeshColliderTest, BallRestsOnATriangleMeshAndDamagedMeshesAreRefused) {
  World world;
  GameObject* floor = world.CreateGameObject("Floor");
  auto* mesh = floor->AddComponent<MeshCollider>();
  mesh->SetMesh(TriangleMesh::Plane(20, 20, 4, 4));
  GameObject* ball = MakeSphere(world, "Ball", {1, 2, 1}, 0.5f, true);
  world.RunFrames(120);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);

  TriangleMesh broken;
  broken.vertices = {{0, 0, 0}, {1, 0, 0}};
  broken.indices = {0, 1, 7};
  LogCapture log;
  // Index 7 points past the two vertices. The refusal must leave the earlier plane in place: 4 x 4
  // cells of two triangles, 32 in all.
  mesh->SetMesh(broken);
  EXPECT_TRUE(log.Contains("mesh refused: index 7 is out of range"));
  EXPECT_EQ(mesh->mesh().triangleCount(), 32);
}

TEST(ScaledColliderTest, RescaledSceneryAndBodiesGetShapesOfTheirNewSize) {
  World world;
  GameObject* crate = MakeBox(world, "Crate", {0, 0, 5}, {1, 1, 1}, false);
  GameObject* ball = MakeSphere(world, "Ball", {0, 0, 10}, 0.5f, true);
  // Held, the ball keeps its place at z = 10 while frames run.
  ball->GetComponent<RigidBody>()->SetKinematic(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  // The crate's half depth grows from 0.5 to 1.5, which brings its face from 4.5 to 3.5.
  crate->transform().SetLocalScale({3, 3, 3});
  ball->transform().SetLocalScale({4, 4, 4});
  world.RunFrames(2);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 20.0f));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  // The crate hides the ball from the origin, so this ray comes from behind. The radius is now 0.5
  // * 4 = 2, and 20 - 12 leaves 8.
  ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit, 20.0f));
  EXPECT_EQ(hit.collider, ball->GetComponent<Collider>());
  EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
}

}  // namespace
