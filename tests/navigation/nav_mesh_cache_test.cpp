// Navigation meshes kept by their whole build input: a second world with the same ground
// gets the same mesh without a build, and any change to the ground, an obstacle or the
// settings builds anew.

#include <gtest/gtest.h>

#include "platform/navigation/nav_mesh_cache.h"
#include "tests/navigation/nav_scene.h"

namespace {

using namespace nav_test;

struct Built {
  int polygons = 0;
  bool path = false;
  float length = 0.0f;
};

// A 20 x 20 yard with a wall across most of it; `wallX` moves the wall.
Built BuildYard(float wallX, float cellSize = 0.2f) {
  World w;
  auto& nav = w.GetSystem<Navigation>();
  NavMeshBuildSettings settings;
  settings.cellSize = cellSize;
  nav.SetSettings(settings);
  Ground(w, 0, 0, 20, 20);
  Obstacle(w, wallX, 0, 12, 1);
  Built b;
  b.path = nav.EnsureBuilt();
  b.polygons = nav.polygonCount();
  NavMeshPath path;
  if (nav.CalculatePath(Vector3(0, 0, -8), Vector3(0, 0, 8), path)) {
    b.path = path.status() == NavMeshPathStatus::PathComplete;
    const auto& corners = path.corners();
    for (size_t i = 1; i < corners.size(); ++i)
      b.length += glm::length(corners[i] - corners[i - 1]);
  }
  return b;
}

TEST(NavMeshCache, TheSameGroundReusesTheMeshAndAChangeBuildsANewOne) {
  NavMeshCache& cache = NavMeshCache::Shared();
  cache.Clear();
  const int hits = cache.hits(), misses = cache.misses();
  const Built first = BuildYard(-2.0f);
  EXPECT_EQ(cache.misses(), misses + 1);
  const Built again = BuildYard(-2.0f);
  EXPECT_EQ(cache.hits(), hits + 1) << "the same ground was built twice";
  ASSERT_TRUE(first.path);
  EXPECT_EQ(again.polygons, first.polygons);
  EXPECT_TRUE(again.path);
  EXPECT_FLOAT_EQ(again.length, first.length) << "the cached mesh routes differently";

  // The wall moved: the path goes round its other end, from a mesh of its own.
  const Built moved = BuildYard(2.0f);
  EXPECT_EQ(cache.misses(), misses + 2);
  EXPECT_TRUE(moved.path);
  // Other settings: another mesh as well.
  BuildYard(-2.0f, 0.25f);
  EXPECT_EQ(cache.misses(), misses + 3);
  EXPECT_EQ(cache.size(), 3u);
}

TEST(NavMeshCache, KeepsAtMostItsCapacity) {
  NavMeshCache& cache = NavMeshCache::Shared();
  cache.Clear();
  for (size_t i = 0; i < NavMeshCache::kCapacity + 3; ++i)
    BuildYard(-4.0f + 0.1f * static_cast<float>(i));
  EXPECT_EQ(cache.size(), NavMeshCache::kCapacity);
  cache.Clear();
}

}  // namespace
