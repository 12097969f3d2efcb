// Navigation meshes kept by their whole build input: a second world with the same ground
// gets the same mesh without a build, and any change to the ground, an obstacle or the
// settings builds anew.

#include <gtest/gtest.h>

#include <DetourNavMesh.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_cache.h"
#include "platform/navigation/nav_mesh_file.h"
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

namespace fs = std::filesystem;

// The shared cache baking into a folder of the test's own; memory and folder are left as
// they were found.
struct BakedFolder {
  BakedFolder() {
    path = fs::temp_directory_path() / ("archery-navbake-" + std::to_string(::getpid()));
    fs::remove_all(path);
    NavMeshCache::Shared().Clear();
    NavMeshCache::Shared().SetFolder(path);
  }
  ~BakedFolder() {
    NavMeshCache::Shared().SetFolder({});
    NavMeshCache::Shared().Clear();
    fs::remove_all(path);
  }
  // The one baked file.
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

void Overwrite(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(NavMeshCache, ABakedMeshIsReadBackByALaterRunInsteadOfBuilt) {
  BakedFolder folder;
  NavMeshCache& cache = NavMeshCache::Shared();
  const Built built = BuildYard(-2.0f);
  ASSERT_TRUE(built.path);
  ASSERT_FALSE(folder.File().empty()) << "the build was not baked";
  // A later run: nothing in memory, the file in the folder.
  cache.Clear();
  const int fileHits = cache.fileHits(), misses = cache.misses();
  const Built again = BuildYard(-2.0f);
  EXPECT_EQ(cache.fileHits(), fileHits + 1);
  EXPECT_EQ(cache.misses(), misses);
  EXPECT_EQ(again.polygons, built.polygons);
  EXPECT_FLOAT_EQ(again.length, built.length);
  // Another ground is another file; the first one is not taken for it.
  cache.Clear();
  BuildYard(2.0f);
  EXPECT_EQ(cache.misses(), misses + 1);
}

TEST(NavMeshCache, ADamagedOrForeignBakedFileIsRefusedRebuiltAndReplaced) {
  struct Case {
    const char* what;
    std::string (*damage)(const std::string& good);
  };
  const Case cases[] = {
      {"cut short", [](const std::string& good) { return good.substr(0, good.size() / 2); }},
      {"one byte changed",
       [](const std::string& good) {
         std::string bad = good;
         bad[bad.size() / 2] = static_cast<char>(bad[bad.size() / 2] ^ 0x5a);
         return bad;
       }},
      {"empty", [](const std::string&) { return std::string(); }},
      {"not a mesh at all", [](const std::string&) { return std::string(4096, 'x'); }},
      {"baked from other input",
       [](const std::string& good) {
         // A whole, well-formed file, but for a different key.
         NavMeshFileData data;
         data.tile.assign(good.begin(), good.begin() + 256);
         data.polygonCount = 1;
         return NavMeshFile::Encode("another level", data);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BakedFolder folder;
    NavMeshCache& cache = NavMeshCache::Shared();
    const Built built = BuildYard(-2.0f);
    const fs::path file = folder.File();
    ASSERT_FALSE(file.empty());
    const std::string good = Bytes(file);
    Overwrite(file, c.damage(good));
    cache.Clear();
    platform::LogCapture log;
    const int misses = cache.misses();
    const Built again = BuildYard(-2.0f);
    EXPECT_EQ(cache.misses(), misses + 1) << "a damaged file was used";
    EXPECT_TRUE(log.Contains("is not used")) << "the refusal was not logged";
    EXPECT_EQ(again.polygons, built.polygons);
    EXPECT_TRUE(again.path);
    // The rebuild baked a good file again.
    EXPECT_EQ(Bytes(file), good);
  }
}

TEST(NavMeshCache, ATileWhoseCountsOverrunItIsRefusedEvenWithAGoodChecksum) {
  BakedFolder folder;
  BuildYard(-2.0f);
  const fs::path file = folder.File();
  ASSERT_FALSE(file.empty());
  // Read the file back, then lie about the polygon count under a fresh checksum.
  NavMeshFileData data;
  std::string why;
  const std::string bytes = Bytes(file);
  // The file begins with its magic (8 bytes), its format (4) and the key's size (8).
  uint64_t keySize = 0;
  std::memcpy(&keySize, bytes.data() + 12, sizeof keySize);
  const std::string realKey = bytes.substr(20, static_cast<size_t>(keySize));
  ASSERT_TRUE(NavMeshFile::Read(file, realKey, data, why)) << why;
  dtMeshHeader header;
  std::memcpy(&header, data.tile.data(), sizeof header);
  header.polyCount = 1 << 20;
  std::memcpy(data.tile.data(), &header, sizeof header);
  Overwrite(file, NavMeshFile::Encode(realKey, data));
  NavMeshFileData read;
  EXPECT_FALSE(NavMeshFile::Read(file, realKey, read, why));
  EXPECT_NE(why.find("not one this game's navigation reads"), std::string::npos) << why;
}

TEST(NavMeshCache, AFolderThatCannotBeWrittenOnlyCostsTheBake) {
  BakedFolder folder;
  // A file where the folder should be.
  std::ofstream(folder.path) << "not a folder";
  platform::LogCapture log;
  const Built built = BuildYard(-2.0f);
  EXPECT_TRUE(built.path);
  EXPECT_TRUE(log.Contains("could not be baked"));
}

TEST(NavMeshCache, TemporaryFilesOfKilledBakesAreRemovedThoseOfLiveOnesKept) {
  BakedFolder folder;
  BuildYard(-2.0f);
  const fs::path baked = folder.File();
  ASSERT_FALSE(baked.empty());
  // A process that is gone: a child that has exited and been reaped.
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ASSERT_GT(gone, 0);
  ::waitpid(gone, nullptr, 0);
  const std::string name = baked.filename().string();
  const fs::path stale = folder.path / (name + ".tmp-" + std::to_string(gone) + "-3");
  const fs::path live = folder.path / (name + ".tmp-" + std::to_string(::getpid()) + "-0");
  const fs::path other = folder.path / "notes.tmp-1-1";
  for (const fs::path& f : {stale, live, other})
    std::ofstream(f) << "part of a mesh";
  NavMeshCache::Shared().SetFolder(folder.path);
  EXPECT_FALSE(fs::exists(stale)) << "the killed bake's file is still there";
  EXPECT_TRUE(fs::exists(live)) << "a running bake's file was removed";
  EXPECT_TRUE(fs::exists(other)) << "a file that is not the cache's was removed";
  EXPECT_TRUE(fs::exists(baked));
}

}  // namespace
