// A baked tile that is whole and has a good checksum, but one inner index, count or bound
// wrong: it is refused before Detour sees it, and the level's mesh is built again.

#include <gtest/gtest.h>

#include <DetourCommon.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/nav_mesh_file.h"
#include "platform/navigation/nav_mesh_tile_check.h"
#include "tests/navigation/nav_scene.h"

namespace {

using namespace nav_test;
namespace fs = std::filesystem;

// Two floors with a wall on one and a jump link over the gap: ground polygons, detail
// meshes, a bounding-volume tree and an off-mesh connection in one small tile.
struct Scene {
  // The floors end at x = -2 and x = 2, so a complete path from x = -8 to x = 8 has to take the
  // jump link; a mesh without the connection gives false. The world is local, so only the shared
  // cache carries anything from one call to the next.
  bool Build() {
    World w;
    auto& nav = w.GetSystem<Navigation>();
    Ground(w, -6, 0, 8, 10);
    Ground(w, 6, 0, 8, 10);
    Obstacle(w, -6, 0, 1, 6);
    GameObject* go = w.CreateGameObject("JumpLink");
    go->transform().SetPosition(Vector3(0, 0, 1));
    go->AddComponent<NavMeshLink>(Vector3(-2, 0, 0), Vector3(2, 0, 0), nav_area::kJump);
    if (!nav.EnsureBuilt()) return false;
    NavMeshPath path;
    return nav.CalculatePath(Vector3(-8, 0, 0), Vector3(8, 0, 0), path) &&
           path.status() == NavMeshPathStatus::PathComplete;
  }
};

// The shared cache baking into a folder of the test's own.
struct Folder {
  // The process id keeps test runs going on at the same time out of each other's folder. Leftovers
  // are removed and the cache emptied first, so the first build has to bake a file here.
  Folder() {
    path = fs::temp_directory_path() / ("archery-tilecheck-" + std::to_string(::getpid()));
    fs::remove_all(path);
    NavMeshCache::Shared().Clear();
    NavMeshCache::Shared().SetFolder(path);
  }
  // The cache lets go of the folder before it is deleted, and is emptied so that later tests in
  // this process do not get this scene's mesh.
  ~Folder() {
    NavMeshCache::Shared().SetFolder({});
    NavMeshCache::Shared().Clear();
    fs::remove_all(path);
  }
  // Takes the first match in an unspecified order, so it relies on one scene being baked per
  // folder. The path is empty when there is none.
  fs::path File() const {
    for (const auto& e : fs::directory_iterator(path))
      if (e.path().extension() == ".navmesh") return e.path();
    return {};
  }
  fs::path path;
};

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The tile's sections, in Detour's order.
struct Tile {
  // A reference: edits land in the caller's vector, which must outlive this object.
  std::vector<unsigned char>& bytes;

  // Returns a copy, so a change counts only after SetHeader. The offset methods below read the
  // header anew on each call: after a count is changed, the sections behind it are looked for
  // elsewhere.
  dtMeshHeader Header() const {
    dtMeshHeader h;
    std::memcpy(&h, bytes.data(), sizeof h);
    return h;
  }
  void SetHeader(const dtMeshHeader& h) { std::memcpy(bytes.data(), &h, sizeof h); }
  size_t Verts() const { return static_cast<size_t>(dtAlign4(sizeof(dtMeshHeader))); }
  size_t Polys() const {
    return Verts() + static_cast<size_t>(dtAlign4(sizeof(float) * 3 * Header().vertCount));
  }
  // Two sections are skipped here, the polygons and the space kept for links.
  size_t Details() const {
    const dtMeshHeader h = Header();
    return Polys() + static_cast<size_t>(dtAlign4(sizeof(dtPoly) * h.polyCount)) +
           static_cast<size_t>(dtAlign4(sizeof(dtLink) * h.maxLinkCount));
  }
  size_t DetailVerts() const {
    return Details() +
           static_cast<size_t>(dtAlign4(sizeof(dtPolyDetail) * Header().detailMeshCount));
  }
  size_t DetailTris() const {
    return DetailVerts() +
           static_cast<size_t>(dtAlign4(sizeof(float) * 3 * Header().detailVertCount));
  }
  size_t BvNodes() const {
    return DetailTris() + static_cast<size_t>(dtAlign4(4 * Header().detailTriCount));
  }
  size_t OffMesh() const {
    return BvNodes() + static_cast<size_t>(dtAlign4(sizeof(dtBVNode) * Header().bvNodeCount));
  }
  // Copies the value out and back, so `at` need not be aligned for T. Nothing checks the range:
  // sizeof(T) bytes must exist at `at`. Callers name T, as it cannot be deduced from a lambda.
  template <class T>
  void Edit(size_t at, const std::function<void(T&)>& change) {
    T value;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    change(value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
  }
};

struct Damage {
  const char* what;
  std::function<void(Tile&)> apply;
};

// Each change is made in place, so the tile keeps its length and only the values disagree.
const Damage kDamages[] = {
    {"one count fewer detail triangles",
     [](Tile& t) {
       dtMeshHeader h = t.Header();
       // The triangles now seem four bytes shorter, so the sections behind them would be read four
       // bytes early.
       h.detailTriCount -= 1;
       t.SetHeader(h);
     }},
    {"a polygon's vertex past the vertices",
     [](Tile& t) {
       const int count = t.Header().vertCount;
       t.Edit<dtPoly>(t.Polys(), [count](dtPoly& p) { p.verts[1] = count + 3; });
     }},
    {"a neighbour past the polygons",
     [](Tile& t) {
       const int count = t.Header().polyCount;
       // Neighbours are stored as index + 1, with 0 for a border, so `count` itself would still be
       // valid.
       t.Edit<dtPoly>(t.Polys(), [count](dtPoly& p) { p.neis[0] = count + 2; });
     }},
    {"a neighbour that does not border back",
     [](Tile& t) {
       // The polygon across the first shared edge forgets it: a walk would go one way only.
       dtPoly first;
       std::memcpy(&first, t.bytes.data() + t.Polys(), sizeof first);
       for (int j = 0; j < first.vertCount; ++j) {
         const unsigned short n = first.neis[j];
         if (n == 0 || (n & DT_EXT_LINK)) continue;
         t.Edit<dtPoly>(t.Polys() + (n - 1) * sizeof(dtPoly), [](dtPoly& q) {
           // Polygon 0 is stored as 1 in its neighbour's list.
           for (int m = 0; m < q.vertCount; ++m)
             if (q.neis[m] == 1) q.neis[m] = 0;
         });
         return;
       }
     }},
    {"a polygon turned inside out",
     [](Tile& t) {
       t.Edit<dtPoly>(t.Polys(), [](dtPoly& p) {
         std::reverse(p.verts, p.verts + p.vertCount);
         // Edge j runs from vertex j to j + 1. With four vertices reversed, edges 0, 1, 2 become
         // 2, 1, 0, while the closing edge 3 keeps its place. The neighbours therefore stay right
         // and only the winding is wrong.
         std::reverse(p.neis, p.neis + p.vertCount - 1);
       });
     }},
    {"a polygon with too many vertices",
     [](Tile& t) { t.Edit<dtPoly>(t.Polys(), [](dtPoly& p) { p.vertCount = 200; }); }},
    {"a ground polygon marked as an off-mesh one",
     [](Tile& t) {
       t.Edit<dtPoly>(t.Polys(), [](dtPoly& p) { p.setType(DT_POLYTYPE_OFFMESH_CONNECTION); });
     }},
    {"a detail mesh past the detail triangles",
     [](Tile& t) {
       const int count = t.Header().detailTriCount;
       t.Edit<dtPolyDetail>(t.Details(), [count](dtPolyDetail& d) { d.triBase = count; });
     }},
    {"a detail mesh past the detail vertices",
     [](Tile& t) {
       const int count = t.Header().detailVertCount;
       t.Edit<dtPolyDetail>(t.Details(), [count](dtPolyDetail& d) { d.vertBase = count + 1000; });
     }},
    {"a detail triangle's vertex not there",
     [](Tile& t) {
       size_t at = t.DetailTris();
       t.bytes[at] = 250;
     }},
    {"a detail mesh with no edge on its polygon's boundary",
     [](Tile& t) {
       dtPolyDetail d;
       std::memcpy(&d, t.bytes.data() + t.Details(), sizeof d);
       // A detail triangle is four bytes: three vertex indices, then the flags that mark edges on
       // the polygon's boundary.
       for (unsigned i = 0; i < d.triCount; ++i)
         t.bytes[t.DetailTris() + (d.triBase + i) * 4 + 3] = 0;
     }},
    {"a bounding-volume leaf past the polygons",
     [](Tile& t) {
       const int count = t.Header().polyCount;
       for (int n = 0; n < t.Header().bvNodeCount; ++n) {
         dtBVNode node;
         std::memcpy(&node, t.bytes.data() + t.BvNodes() + n * sizeof node, sizeof node);
         // A negative value is an inner node's escape offset; a leaf holds its polygon's index.
         if (node.i < 0) continue;
         node.i = count + 7;
         std::memcpy(t.bytes.data() + t.BvNodes() + n * sizeof node, &node, sizeof node);
         return;
       }
     }},
    {"a bounding-volume escape past the tree",
     [](Tile& t) {
       const int count = t.Header().bvNodeCount;
       t.Edit<dtBVNode>(t.BvNodes(), [count](dtBVNode& n) { n.i = -(count + 5); });
     }},
    {"an off-mesh connection on a ground polygon",
     [](Tile& t) {
       t.Edit<dtOffMeshConnection>(t.OffMesh(), [](dtOffMeshConnection& c) { c.poly = 0; });
     }},
    {"an off-mesh connection on no polygon",
     [](Tile& t) {
       // 40000 still fits the 16-bit field, so it is stored as it is and not wrapped to a valid
       // index.
       t.Edit<dtOffMeshConnection>(t.OffMesh(), [](dtOffMeshConnection& c) { c.poly = 40000; });
     }},
    {"an off-mesh connection at no position",
     [](Tile& t) {
       t.Edit<dtOffMeshConnection>(t.OffMesh(), [](dtOffMeshConnection& c) {
         // Comparisons such as < and > with NaN are false, so a check that only looks for values
         // outside the bounds would let it through.
         c.pos[0] = std::numeric_limits<float>::quiet_NaN();
       });
     }},
    {"a vertex at infinity",
     [](Tile& t) {
       t.Edit<float>(t.Verts(), [](float& v) { v = std::numeric_limits<float>::infinity(); });
     }},
    {"a degenerate tile of no width",
     [](Tile& t) {
       dtMeshHeader h = t.Header();
       // Near x = -10 neighbouring floats are about 1e-6 apart, so the sum rounds back to bmin and
       // the width is exactly zero.
       h.bmax[0] = h.bmin[0] + 1e-30f;
       t.SetHeader(h);
     }},
    {"a bounding-volume scale past 16 bits",
     [](Tile& t) {
       dtMeshHeader h = t.Header();
       // The factor scales metres to the tree's 16-bit bounds: 20 m would become 2e10, far past
       // 65535.
       h.bvQuantFactor = 1e9f;
       t.SetHeader(h);
     }},
    {"off-mesh polygons counted as ground ones",
     [](Tile& t) {
       dtMeshHeader h = t.Header();
       h.offMeshBase += 1;
       t.SetHeader(h);
     }},
    {"no room for links",
     [](Tile& t) {
       dtMeshHeader h = t.Header();
       // The links' bytes stay; the count alone says there are none.
       h.maxLinkCount = 0;
       t.SetHeader(h);
     }},
};

class NavMeshTileCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Scene().Build());
    file = folder.File();
    ASSERT_FALSE(file.empty()) << "the build was not baked";
    good = Bytes(file);
    // The file begins with its magic (8 bytes), its format (4) and the key's size (8).
    uint64_t keySize = 0;
    std::memcpy(&keySize, good.data() + 12, sizeof keySize);
    // The key is taken from the file itself, so a damaged file encoded with it still matches the
    // same scene.
    key = good.substr(20, static_cast<size_t>(keySize));
    std::string why;
    ASSERT_TRUE(NavMeshFile::Decode(good, key, baked, why)) << why;
    dtMeshHeader h;
    std::memcpy(&h, baked.tile.data(), sizeof h);
    // Without a connection and a tree, the damages to those sections would write into other bytes
    // or past the end.
    ASSERT_GT(h.offMeshConCount, 0) << "the scene's link was not baked";
    ASSERT_GT(h.bvNodeCount, 0);
  }

  // Built before SetUp runs, so the cache already bakes into this folder when the scene is built.
  Folder folder;
  fs::path file;
  std::string good;
  std::string key;
  NavMeshFileData baked;
};

TEST_F(NavMeshTileCheckTest, TheGamesOwnTilePasses) {
  // The counterpart to the damages: a check that refused everything would fail here.
  EXPECT_EQ(NavMeshTileCheck::Problem(baked.tile.data(), baked.tile.size(), baked.polygonCount),
            "");
}

TEST_F(NavMeshTileCheckTest, EveryWrongInnerPartIsRefusedUnderAGoodChecksum) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    // A fresh copy each round, so that damages do not add up.
    NavMeshFileData bad = baked;
    Tile tile{bad.tile};
    d.apply(tile);
    NavMeshFileData read;
    std::string why;
    EXPECT_FALSE(NavMeshFile::Decode(NavMeshFile::Encode(key, bad), key, read, why));
    // Pins the reason, so a refusal for a wrong key or checksum does not pass.
    EXPECT_NE(why.find("not one this game's navigation reads"), std::string::npos) << why;
  }
}

TEST_F(NavMeshTileCheckTest, ARefusedTileIsLoggedAndTheMeshBuiltAgain) {
  for (const Damage& d : kDamages) {
    SCOPED_TRACE(d.what);
    NavMeshFileData bad = baked;
    Tile tile{bad.tile};
    d.apply(tile);
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before the next build. The cache is then cleared, or the mesh in memory could answer instead
    // of the file.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << NavMeshFile::Encode(key, bad);
    NavMeshCache::Shared().Clear();
    LogCapture log;
    const int misses = NavMeshCache::Shared().misses();
    EXPECT_TRUE(Scene().Build());
    EXPECT_EQ(NavMeshCache::Shared().misses(), misses + 1) << "the wrong tile was used";
    EXPECT_TRUE(log.Contains("is not used"));
    // Compared byte for byte, so this also needs baking the same scene twice to give the same
    // file.
    EXPECT_EQ(Bytes(file), good) << "the rebuild did not bake a good file again";
  }
}

}  // namespace
