// Source geometry reaches Recast wound so that upward faces are walkable, whatever the
// object's rotation or mirroring, and wrongly wound raw triangles are reported.

#include <gtest/gtest.h>

#include "platform/core/debug_log.h"
#include "tests/navigation/nav_scene.h"

using namespace platform;
using namespace nav_test;

namespace {

// Vertices are packed as three floats each, so vertex 2 starts at float 6 and reads floats 6, 7
// and 8.
Vector3 Vertex(const NavGeometry& g, int index) {
  const float* v = &g.vertices[static_cast<size_t>(index) * 3];
  return Vector3(v[0], v[1], v[2]);
}

struct BoxCase {
  const char* name;
  Vector3 euler;
  Vector3 scale;
  Vector3 size;
};

}  // namespace

TEST(NavWinding, BoxTrianglesFaceOutOfTheBoxForAnyTransform) {
  // A negative scale on one axis mirrors the box and reverses the winding of its triangles; on two
  // axes the reversals cancel. Having both cases catches code that flips whenever it sees a
  // negative axis instead of going by the sign of the product of the three.
  const BoxCase cases[] = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {4, 1, 3}},
      {"turned", {0, 90, 0}, {1, 1, 1}, {4, 1, 3}},
      {"ramp", {25, 30, 0}, {1, 1, 1}, {2, 0.2f, 8}},
      {"upside down", {0, 0, 180}, {1, 1, 1}, {4, 1, 3}},
      {"mirrored", {0, 0, 0}, {-1, 1, 1}, {4, 1, 3}},
      {"mirrored twice and turned", {10, 0, 0}, {-2, -1, 1}, {4, 1, 3}},
      {"flat", {0, 0, 0}, {1, 1, 1}, {4, 0, 3}},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    GameObject* go = world.CreateGameObject("Box");
    go->transform().SetPosition(Vector3(3, 1, -2));
    go->transform().SetEulerAngles(c.euler);
    go->transform().SetLocalScale(c.scale);
    auto* source = go->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, c.size);
    NavGeometry g;
    source->AppendTriangles(g);
    // Six faces of two triangles each. The flat box must give 12 as well, its side faces being
    // triangles without area.
    ASSERT_EQ(g.triangleCount(), 12);
    const Vector3 centre = go->transform().position();
    int up = 0;
    for (int t = 0; t < g.triangleCount(); ++t) {
      const Vector3 a = Vertex(g, g.indices[t * 3]);
      const Vector3 b = Vertex(g, g.indices[t * 3 + 1]);
      const Vector3 d = Vertex(g, g.indices[t * 3 + 2]);
      // The cross product follows the index order, so its direction is the side the triangle
      // faces. Its length is twice the area, which is why a length near zero marks a degenerate
      // triangle.
      const Vector3 n = glm::cross(b - a, d - a);
      if (glm::length(n) < 1e-6f) continue;  // side faces of the flat box
      const Vector3 centroid = (a + b + d) / 3.0f;
      // In the flat box both large faces lie in the plane through the centre, so the dot product
      // below is zero whichever way they are wound. Only a box with thickness can be tested this
      // way.
      if (c.size.y > 0.0f) {
        EXPECT_GT(glm::dot(n, centroid - centre), 0.0f) << "triangle " << t;
      }
      // The face on top of the box is the walkable one.
      if (n.y > 0.5f * glm::length(n)) ++up;
    }
    // The count takes faces tilted less than 60 degrees from level. For the ramp, pitched 25
    // degrees, the top has n.y = cos 25 = 0.91 of its length and counts, while an end face reaches
    // at most sin 25 = 0.42 and does not.
    EXPECT_GE(up, 2);
  }
}

TEST(NavWinding, GroundOfEveryShapeIsWalkable) {
  // Each is a floor around the origin with its top at y = 0.
  enum Kind { kBox, kMirroredBox, kMesh, kMirroredMesh };
  for (Kind kind : {kBox, kMirroredBox, kMesh, kMirroredMesh}) {
    SCOPED_TRACE(kind);
    World world;
    GameObject* go = world.CreateGameObject("Floor");
    if (kind == kBox || kind == kMirroredBox) {
      // A box of height 1 centred at -0.5 has its top at 0, level with the raw triangles of the
      // other branch.
      go->transform().SetPosition(Vector3(0, -0.5f, 0));
      go->AddComponent<NavMeshSource>(NavMeshSourceShape::Box, Vector3(10, 1, 10));
    } else {
      // Wound so that cross(v1 - v0, v2 - v0) points up.
      go->AddComponent<NavMeshSource>()->SetTriangles(
          {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3});
    }
    // The floor is symmetric about x = 0, so mirroring leaves it covering the same ground and
    // changes only the winding. The scale is set after the triangles were handed over, so the
    // build has to take the transform into account.
    if (kind == kMirroredBox || kind == kMirroredMesh) {
      go->transform().SetLocalScale(Vector3(-1, 1, 1));
    }
    auto& nav = world.GetSystem<Navigation>();
    ASSERT_TRUE(nav.Build()) << nav.lastBuildError();
    NavMeshHit hit;
    ASSERT_TRUE(nav.SamplePosition(Vector3(1, 0.5f, 1), 1.0f, hit));
    // Height gets a wide tolerance because Recast rounds it to voxels; x is already over the floor
    // and should come back almost unchanged.
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.x, 1.0f, 1e-3f);
    EXPECT_EQ(hit.area, nav_area::kWalkable);
  }
}

TEST(NavWinding, DownwardWoundTrianglesGiveNoGroundAndAWarning) {
  LogCapture log;
  World world;
  // Same quad as above, wound the other way round.
  world.CreateGameObject("Floor")->AddComponent<NavMeshSource>()->SetTriangles(
      {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 2, 1, 0, 3, 2});
  auto& nav = world.GetSystem<Navigation>();
  // For the first triangle, 0, 2, 1, the edges are (10, 0, 10) and (0, 0, 10), and their cross
  // product is (0, -100, 0), straight down. With no upward face left the build has to fail rather
  // than produce an empty mesh.
  EXPECT_FALSE(nav.Build());
  EXPECT_FALSE(nav.hasNavMesh());
  EXPECT_TRUE(log.Contains("every triangle faces down"));
  EXPECT_TRUE(log.Contains("navmesh build failed"));
}

TEST(NavWinding, BadTrianglesAreRefused) {
  LogCapture log;
  World world;
  auto* source = world.CreateGameObject("Floor")->AddComponent<NavMeshSource>();
  // Index 3 is out of range for three vertices; the next call fails because two indices do not
  // make a triangle.
  EXPECT_FALSE(source->SetTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 3}));
  EXPECT_FALSE(source->SetTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1}));
  EXPECT_EQ(log.Count("triangles refused"), 2);
  // A refused call leaves the source as it was, still a box and without indices.
  EXPECT_EQ(source->shape(), NavMeshSourceShape::Box);
  EXPECT_TRUE(source->meshIndices().empty());

  // Appending keeps what is there and offsets the new indices.
  ASSERT_TRUE(source->AddTriangles({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}}, {0, 1, 2}));
  ASSERT_TRUE(source->AddTriangles({{5, 0, 0}, {5, 0, 1}, {6, 0, 1}}, {0, 1, 2}));
  // Indices are checked against the vertices of the same call, not against the six already stored,
  // among which 0, 1 and 2 would exist. The sizes below show that the lone vertex was not kept
  // either.
  EXPECT_FALSE(source->AddTriangles({{9, 0, 0}}, {0, 1, 2}));
  EXPECT_EQ(source->meshIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(source->meshVertices().size(), 6u);
}

TEST(NavWinding, RampsAreWalkableUpToTheSlopeLimit) {
  LogCapture log;  // the steep ramp leaves no mesh at all
  struct Case {
    float pitch;
    bool walkable;
  };
  for (const Case c : {Case{20.0f, true}, Case{40.0f, true}, Case{55.0f, false}}) {
    SCOPED_TRACE(c.pitch);
    World world;
    GameObject* ramp = world.CreateGameObject("Ramp");
    ramp->transform().SetPosition(Vector3(0, 3, 0));
    ramp->transform().SetEulerAngles(Vector3(-c.pitch, 0, 0));
    ramp->AddComponent<NavMeshSource>(NavMeshSourceShape::Ramp, Vector3(4, 0.2f, 12));
    auto& nav = world.GetSystem<Navigation>();
    // The result is not asserted because the 55 degree ramp yields no mesh; sampling must then
    // simply find nothing.
    nav.Build();
    // The ramp's surface above its centre.
    const Vector3 top = ramp->transform().TransformPoint(Vector3(0, 0.1f, 0));
    NavMeshHit hit;
    const bool found = nav.SamplePosition(top, 0.5f, hit);
    EXPECT_EQ(found, c.walkable);
    if (found) {
      EXPECT_NEAR(hit.position.y, top.y, 0.3f);
    }
  }
}

TEST(NavBuild, AHugeLevelGetsCoarserCellsInsteadOfNoMesh) {
  LogCapture log;
  World world;
  Ground(world, 0, 0, 200, 200);
  auto& nav = world.GetSystem<Navigation>();
  NavMeshBuildSettings settings;
  // A side of 200 in cells of 0.2 takes 1000 cells. With 250 to a side the cells have to grow to
  // about 0.8.
  settings.maxGridCells = 250 * 250;  // a quarter of what 0.2 cells would need
  nav.SetSettings(settings);
  ASSERT_TRUE(nav.Build()) << nav.lastBuildError();
  EXPECT_TRUE(log.Contains("cell size raised to"));
  NavMeshHit hit;
  // A point far out on both axes shows that the coarser mesh still covers the level and was not
  // cut down to its middle.
  EXPECT_TRUE(nav.SamplePosition(Vector3(90, 0, -90), 1.0f, hit));
}
