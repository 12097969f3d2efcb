// An agent's steps over the surface give exactly what Detour's own moveAlongSurface and
// getPolyHeight give, for steps inside a polygon, across polygons, into walls, onto
// polygon corners and edges, and after the mesh is rebuilt.

#include <gtest/gtest.h>

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/navigation/navigation.h"
#include "platform/navigation/surface_step.h"
#include "tests/navigation/nav_scene.h"

using namespace platform;
using namespace nav_test;

namespace {

constexpr int kRoom = 16;

bool SameBits(const float* a, const float* b) {
  return std::memcmp(a, b, 3 * sizeof(float)) == 0;
}

struct Yard {
  World world;
  Navigation* nav = nullptr;
  dtNavMeshQuery* query = nullptr;
  NavMeshSource* ground = nullptr;
  Yard() {
    ground = Ground(world, 0, 0, 24, 24);
    Obstacle(world, 0, 0, 2, 10);
    Obstacle(world, 6, 6, 3, 3);
    nav = &world.GetSystem<Navigation>();
    if (nav->EnsureBuilt()) query = nav->detourQuery();
  }
  dtPolyRef PolyAt(const Vector3& p, float* onMesh) const {
    const float ext[3] = {2.0f, 4.0f, 2.0f};
    dtPolyRef ref = 0;
    query->findNearestPoly(&p.x, ext, &nav->queryFilter(), &ref, onMesh);
    return ref;
  }
};

}  // namespace

TEST(SurfaceStep, EveryStepEndsWhereDetoursOwnStepEnds) {
  Yard yard;
  ASSERT_NE(yard.query, nullptr);
  const dtNavMesh& mesh = *yard.nav->detourNavMesh();
  int compared = 0, insideStart = 0;
  auto compare = [&](dtPolyRef start, const float* from, const float* to) {
    float want[3] = {0, 0, 0}, got[3] = {0, 0, 0};
    dtPolyRef wantVisited[kRoom] = {}, gotVisited[kRoom] = {};
    int wantCount = 0, gotCount = 0;
    const bool wantOk =
        !dtStatusFailed(yard.query->moveAlongSurface(start, from, to, &yard.nav->queryFilter(),
                                                     want, wantVisited, &wantCount, kRoom)) &&
        wantCount > 0;
    const bool gotOk = SurfaceStep::Move(*yard.query, yard.nav->queryFilter(), start, from, to, got,
                                         gotVisited, gotCount, kRoom);
    ASSERT_EQ(gotOk, wantOk) << "from " << from[0] << "," << from[2] << " to " << to[0] << ","
                             << to[2];
    ++compared;
    if (!wantOk) return;
    EXPECT_TRUE(SameBits(got, want)) << got[0] << "," << got[1] << "," << got[2] << " vs "
                                     << want[0] << "," << want[1] << "," << want[2];
    ASSERT_EQ(gotCount, wantCount);
    for (int i = 0; i < wantCount; ++i)
      EXPECT_EQ(gotVisited[i], wantVisited[i]);
    if (wantCount == 1 && wantVisited[0] == start && SameBits(want, to)) ++insideStart;
  };

  // Steps of every length in eight directions from a grid of places.
  const float lengths[] = {0.0f, 1e-6f, 0.05f, 0.4f, 1.5f, 5.0f};
  for (float x = -10.0f; x <= 10.0f; x += 2.5f) {
    for (float z = -10.0f; z <= 10.0f; z += 2.5f) {
      float from[3];
      const dtPolyRef start = yard.PolyAt(Vector3(x, 0, z), from);
      if (!start) continue;
      for (float len : lengths) {
        for (int d = 0; d < 8; ++d) {
          const float a = static_cast<float>(d) * 0.785398f;
          const float to[3] = {from[0] + len * std::cos(a), from[1] + 0.1f,
                               from[2] + len * std::sin(a)};
          compare(start, from, to);
        }
      }
      // Onto each corner of the start polygon, and half way along each of its edges.
      const dtMeshTile* tile = nullptr;
      const dtPoly* poly = nullptr;
      mesh.getTileAndPolyByRefUnsafe(start, &tile, &poly);
      for (int i = 0; i < poly->vertCount; ++i) {
        const float* v = &tile->verts[poly->verts[i] * 3];
        const float* w = &tile->verts[poly->verts[(i + 1) % poly->vertCount] * 3];
        compare(start, from, v);
        const float mid[3] = {(v[0] + w[0]) * 0.5f, v[1], (v[2] + w[2]) * 0.5f};
        compare(start, from, mid);
      }
    }
  }
  // Refused arguments.
  float from[3];
  const dtPolyRef start = yard.PolyAt(Vector3(-5, 0, -5), from);
  ASSERT_NE(start, 0u);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float bad[3] = {nan, 0.0f, 0.0f};
  const float near[3] = {from[0] + 0.1f, from[1], from[2]};
  compare(start, from, bad);
  compare(start, bad, near);
  compare(0, from, near);
  compare(start ^ 0x5a5a0000u, from, near);

  EXPECT_GT(compared, 3000);
  // Both kinds of step were met: ending inside the start polygon and leaving it.
  EXPECT_GT(insideStart, 500);
  EXPECT_LT(insideStart, compared - 500);
}

TEST(SurfaceStep, TheHeightKeptIsForThePolygonThePointAndTheMeshItWasFoundOn) {
  Yard yard;
  ASSERT_NE(yard.query, nullptr);
  auto raw = [&](dtPolyRef ref, const float* p, float& h) {
    return dtStatusSucceed(yard.nav->detourQuery()->getPolyHeight(ref, p, &h));
  };
  SurfaceStep step;
  float at[3];
  const dtPolyRef ref = yard.PolyAt(Vector3(-6, 0, -6), at);
  ASSERT_NE(ref, 0u);
  float h = -1.0f, want = -2.0f;
  ASSERT_TRUE(step.Height(*yard.query, yard.nav->generation(), ref, at, h));
  ASSERT_TRUE(raw(ref, at, want));
  EXPECT_EQ(h, want);

  // Asked again, with another height only: the same answer (the height reads x and z).
  const float higher[3] = {at[0], at[1] + 3.0f, at[2]};
  float again = -1.0f;
  EXPECT_TRUE(step.Height(*yard.query, yard.nav->generation(), ref, higher, again));
  EXPECT_EQ(again, want);

  // Another point, another polygon, a point off the polygon: Detour's answers.
  float there[3];
  const dtPolyRef other = yard.PolyAt(Vector3(8, 0, -8), there);
  ASSERT_NE(other, 0u);
  for (const auto& [r, p] : {std::pair<dtPolyRef, const float*>{ref, there},
                             std::pair<dtPolyRef, const float*>{other, there},
                             std::pair<dtPolyRef, const float*>{other, at}}) {
    float got = -5.0f, expected = -5.0f;
    EXPECT_EQ(step.Height(*yard.query, yard.nav->generation(), r, p, got), raw(r, p, expected));
    EXPECT_EQ(got, expected);
  }

  // The ground raised and the mesh rebuilt: the same polygon number at the same point is
  // asked anew.
  ASSERT_TRUE(step.Height(*yard.query, yard.nav->generation(), ref, at, h));
  Transform& ground = yard.ground->transform();
  ground.SetPosition(ground.position() + Vector3(0, 1.0f, 0));
  yard.nav->MarkDirty();
  ASSERT_TRUE(yard.nav->EnsureBuilt());
  float rebuilt = 0.0f, expected = 0.0f;
  const bool found = raw(ref, at, expected);
  EXPECT_EQ(step.Height(*yard.nav->detourQuery(), yard.nav->generation(), ref, at, rebuilt), found);
  if (found) {
    EXPECT_EQ(rebuilt, expected);
    EXPECT_GT(rebuilt, h + 0.5f);
  }
}
