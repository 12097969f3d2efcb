/*
 * Builds navigation meshes from small sets of floors, blocks, ramps and raw triangles, then
 * questions the result instead of inspecting its polygons in detail. Sampling a position tells
 * whether there is ground near a point, and calculating a path tells whether two places are
 * connected. The static NavMesh calls take no world, so a test creates its World first and the
 * calls work on that one. Where a table of cases is used, a fresh World per case keeps the
 * geometry of one out of the next.
 */
#include <gtest/gtest.h>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh.h"
#include "tests/navigation/navigation_test_kit.h"

namespace {

using namespace platform;

TEST(NavMeshBuildTest, GroundMustBeWoundToFaceUp) {
  struct Case {
    const char* name;
    bool flip;
    bool walkable;
  };
  for (const Case& c : {Case{"cross product up", false, true}, Case{"turned over", true, false}}) {
    SCOPED_TRACE(c.name);
    World world;
    TriangleMesh plane = TriangleMesh::Plane(10, 10, 2, 2);
    if (c.flip) {
      // Swapping two corners of a triangle reverses its winding and so its normal, while the
      // vertices stay where they are.
      for (size_t i = 0; i < plane.indices.size(); i += 3)
        std::swap(plane.indices[i + 1], plane.indices[i + 2]);
    }
    // Confirms from the first triangle that the input really faces the way the case says, so a
    // wrong build result cannot be blamed on the plane.
    const Vector3& a = plane.vertices[plane.indices[0]];
    const Vector3 n =
        glm::cross(plane.vertices[plane.indices[1]] - a, plane.vertices[plane.indices[2]] - a);
    EXPECT_EQ(n.y > 0, !c.flip);
    world.CreateGameObject("Mesh")->AddComponent<NavMeshSource>()->SetMesh(plane);
    LogCapture log;
    EXPECT_EQ(NavMesh::Build(), c.walkable);
    NavMeshHit hit;
    EXPECT_EQ(NavMesh::SamplePosition({1, 0.5f, 1}, hit, 1.0f), c.walkable);
    if (!c.walkable) {
      EXPECT_TRUE(log.Contains("no walkable upward-facing geometry"));
    }
  }
}

TEST(NavMeshBuildTest, BoxesRampsAndBlockersShapeTheMesh) {
  World world;
  nav_kit::Floor(world, {0, 0, 0}, {20, 1, 20});
  nav_kit::Block(world, {5, 0, 5}, {3, 3, 3});
  // A 20 degree ramp from the floor up to a platform 2 units high.
  const float rise = 2.0f;
  const float slope = 20.0f * math::kDeg2Rad;
  const float run = rise / std::tan(slope);
  nav_kit::Floor(world, {-5, rise, 10 + run + 2}, {6, 1, 4});
  nav_kit::Ramp(world, {-5, rise * 0.5f - 0.1f, 10 + run * 0.5f},
                {4, 0.2f, run / std::cos(slope) + 0.4f}, 20.0f);
  ASSERT_TRUE(NavMesh::Build());
  auto& nav = world.GetSystem<NavigationSystem>();
  EXPECT_GT(nav.polygonCount(), 4);

  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0.2f, 0}, hit, 0.5f));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
  // The blocker's footprint (grown by the agent radius) is not ground, nor is its top.
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0.2f, 5}, hit, 1.5f));
  EXPECT_FALSE(NavMesh::SamplePosition({5, 3.0f, 5}, hit, 0.5f));
  // The top of the ramp is reachable from the floor.
  NavMeshPath path;
  ASSERT_TRUE(
      NavMesh::CalculatePath({-5, 0, 0}, {-5, rise, 10 + run + 2}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(path.corners().back().y, rise, 0.2f);
}

TEST(NavMeshBuildTest, TooSteepRampsAndTallStepsAreNotClimbed) {
  struct Case {
    const char* name;
    float slope;  // of the ramp, degrees
    bool reachable;
  };
  for (const Case& c : {Case{"gentle", 25.0f, true}, Case{"steep", 60.0f, false}}) {
    SCOPED_TRACE(c.name);
    World world;
    nav_kit::Floor(world, {0, 0, 0}, {10, 1, 10});
    const float rise = 2.0f;
    const float s = c.slope * math::kDeg2Rad;
    // The steeper the ramp, the shorter its run: about 4.3 at 25 degrees and 1.2 at 60. The upper
    // floor is placed from it, so both cases join up and only the angle decides.
    const float run = rise / std::tan(s);
    nav_kit::Floor(world, {0, rise, 5 + run + 3}, {10, 1, 6});
    nav_kit::Ramp(world, {0, rise * 0.5f - 0.1f, 5 + run * 0.5f},
                  {4, 0.2f, rise / std::sin(s) + 0.3f}, c.slope);
    ASSERT_TRUE(NavMesh::Build());
    NavMeshPath path;
    // Both ends lie on walkable ground, so a path comes back in both cases; a ramp that is too
    // steep shows only in the status, which is then not complete.
    ASSERT_TRUE(
        NavMesh::CalculatePath({0, 0, 0}, {0, rise, 5 + run + 4}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status() == NavMeshPathStatus::PathComplete, c.reachable);
  }
}

TEST(NavMeshBuildTest, StepsUpToTheClimbHeightAreWalkedOnto) {
  struct Case {
    float step;
    bool reachable;
  };
  for (const Case& c : {Case{0.25f, true}, Case{0.8f, false}}) {
    SCOPED_TRACE(c.step);
    World world;
    nav_kit::Floor(world, {0, 0, 0}, {10, 1, 10});
    // The two floors share the edge z = 5 and differ only in height, so the climb limit of 0.4
    // decides: 0.25 is stepped onto, 0.8 is not.
    nav_kit::Floor(world, {0, c.step, 8}, {10, 1, 6});
    NavMeshBuildSettings settings;
    settings.agentClimb = 0.4f;
    ASSERT_TRUE(NavMesh::Build(settings));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({0, 0, 0}, {0, c.step, 9}, NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status() == NavMeshPathStatus::PathComplete, c.reachable);
  }
}

TEST(NavMeshBuildTest, BadInputIsReportedAndLeavesNoMesh) {
  World world;
  LogCapture log;
  // The world is still empty, so there is nothing to build from, and the path query after it must
  // fail as well.
  EXPECT_FALSE(NavMesh::Build());
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({0, 0, 0}, {1, 0, 1}, NavMesh::kAllAreas, path));
  EXPECT_EQ(path.status(), NavMeshPathStatus::PathInvalid);
  TriangleMesh broken;
  broken.vertices = {{0, 0, 0}};
  // Index 4 points past the single vertex; the mesh is refused when it is set, before any build.
  broken.indices = {0, 0, 4};
  GameObject* badObject = world.CreateGameObject("Bad");
  badObject->transform().SetPosition({3, 0.5f, 3});
  auto* src = badObject->AddComponent<NavMeshSource>();
  src->SetMesh(broken);
  EXPECT_TRUE(log.Contains("mesh refused"));
  NavMeshBuildSettings bad;
  bad.cellSize = 0.0f;
  // Good ground is added first, so the failure that follows can only come from the zero cell size.
  nav_kit::Floor(world, {0, 0, 0}, {10, 1, 10});
  EXPECT_FALSE(NavMesh::Build(bad));
  EXPECT_TRUE(log.Contains("bad build settings"));
  // The same world builds with default settings, so neither the refused mesh nor the refused
  // settings block a later build.
  EXPECT_TRUE(NavMesh::Build(NavMeshBuildSettings{}));
}

}  // namespace
