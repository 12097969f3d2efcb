/*
 * Find looks in the in-memory entries, then in the folder through ReadBaked, and only then reports
 * a miss; a caller that builds the mesh after that hands it to Store, which fills the same map and
 * writes the file. Both calls need the string Key makes for the same input. Entries hold raw tile
 * bytes, and a hit turns a copy of them into a separate dtNavMesh. One mutex guards the map and
 * the folder, and the private helpers Keep and ReadBaked expect it to be held already.
 */
#include "platform/navigation/nav_mesh_cache.h"

#include <DetourAlloc.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/core/debug_log.h"
#include "platform/navigation/nav_mesh_file.h"

namespace platform {

namespace {

// Appends the value's raw bytes, so T must be trivially copyable and free of padding, whose bytes
// may differ between equal inputs.
template <class T>
void Put(std::string& key, const T& value) {
  key.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
void PutAll(std::string& key, const std::vector<T>& values) {
  // The count goes first so that neighbouring arrays cannot run together: without it, {1, 2} then
  // {3} would give the same bytes as {1} then {2, 3}.
  Put(key, values.size());
  if (!values.empty())
    key.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// The process that writes `<name>.navmesh.tmp-<pid>-<n>`, or 0 for another name.
pid_t TemporaryFileWriter(const std::string& name) {
  const std::string mark = ".navmesh.tmp-";
  const size_t at = name.find(mark);
  if (at == std::string::npos) return 0;
  const char* begin = name.data() + at + mark.size();
  const char* end = name.data() + name.size();
  pid_t pid = 0;
  const auto [after, ec] = std::from_chars(begin, end, pid);
  // For "a.navmesh.tmp-123-4" the digits stop at the second dash and 123 is returned;
  // "a.navmesh.tmp-123" gives 0. Zero and negative numbers are refused because kill() takes them
  // as process groups, not as one process.
  if (ec != std::errc() || pid <= 0 || after == end || *after != '-') return 0;
  return pid;
}

}  // namespace

void NavMeshCache::RemoveStaleTemporaryFiles(const std::filesystem::path& folder) {
  // Left by bakes that were killed between writing and renaming. The folder is shared by
  // every copy of the game (and `check-levels`), so only files of processes that are gone
  // are removed: a live one may be writing its file now.
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const pid_t pid = TemporaryFileWriter(it->path().filename().string());
    // A process that is there (EPERM: someone else's) keeps its file.
    if (pid == 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    // Separate from ec, so that one file that cannot be removed does not end the loop.
    std::error_code removeError;
    std::filesystem::remove(it->path(), removeError);  // removes a link, not its target
  }
}

NavMeshCache& NavMeshCache::Shared() {
  static NavMeshCache cache;
  return cache;
}

std::string NavMeshCache::Key(const NavGeometry& geometry, const std::vector<NavLinkInput>& links,
                              const NavMeshBuildSettings& s) {
  std::string key;
  // Eight bytes per index cover the triangle areas too: one triangle needs 12 + 4 = 16 of its 24.
  key.reserve(geometry.vertices.size() * 4 + geometry.indices.size() * 8 + 256);
  PutAll(key, geometry.vertices);
  PutAll(key, geometry.indices);
  PutAll(key, geometry.triangleAreas);
  Put(key, geometry.solids.size());
  // Solids and links are written field by field, so that padding inside the structs never reaches
  // the key.
  for (const NavGeometry::Solid& solid : geometry.solids) {
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        Put(key, solid.worldToLocal[c][r]);
    for (const Vector3* v :
         {&solid.halfExtents, &solid.axisScale, &solid.boundsMin, &solid.boundsMax}) {
      Put(key, v->x);
      Put(key, v->y);
      Put(key, v->z);
    }
  }
  Put(key, links.size());
  for (const NavLinkInput& l : links) {
    for (const Vector3* v : {&l.start, &l.end}) {
      Put(key, v->x);
      Put(key, v->y);
      Put(key, v->z);
    }
    Put(key, l.radius);
    Put(key, l.area);
    Put(key, static_cast<char>(l.bidirectional));
    Put(key, l.userId);
  }
  // A new setting that affects the build must be added here too, or a mesh built with its old
  // value would be found for the new one.
  for (float f : {s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.cellSize,
                  s.cellHeight, s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxEdgeError,
                  s.detailSampleDistance, s.detailSampleMaxError})
    Put(key, f);
  Put(key, s.maxGridCells);
  return key;
}

void NavMeshCache::SetFolder(std::filesystem::path folder) {
  // Done before the lock is taken, so that a slow folder scan does not hold up lookups.
  if (!folder.empty()) RemoveStaleTemporaryFiles(folder);
  std::lock_guard<std::mutex> lock(mutex_);
  folder_ = std::move(folder);
}

std::filesystem::path NavMeshCache::folder() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return folder_;
}

// Makes room before adding: at 64 entries a new key evicts the one with the smallest lastUse,
// while a key already present evicts nothing. A new entry starts with lastUse 0, so the caller
// must stamp it from clock_ or it is the next to go.
NavMeshCache::Entry& NavMeshCache::Keep(const std::string& key) {
  if (entries_.size() >= kCapacity && !entries_.count(key)) {
    auto oldest = std::min_element(
        entries_.begin(), entries_.end(),
        [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
    entries_.erase(oldest);
  }
  return entries_[key];
}

bool NavMeshCache::ReadBaked(const std::string& key) {
  if (folder_.empty()) return false;
  const std::filesystem::path file = folder_ / NavMeshFile::NameFor(key);
  NavMeshFileData baked;
  std::string why;
  if (!NavMeshFile::Read(file, key, baked, why)) {
    // An empty reason means that there is no file yet, which is normal and not logged.
    if (!why.empty())
      DebugLog::LogWarning("Navigation: the baked mesh " + file.string() + " is not used (" + why +
                           "); it is built again");
    return false;
  }
  Entry& entry = Keep(key);
  entry.data = std::move(baked.tile);
  entry.polygonCount = baked.polygonCount;
  entry.gridWidth = baked.gridWidth;
  entry.gridHeight = baked.gridHeight;
  return true;
}

bool NavMeshCache::Find(const std::string& key, NavBuildResult& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto it = entries_.find(key);
  bool fromFile = false;
  if (it == entries_.end() && ReadBaked(key)) {
    it = entries_.find(key);
    fromFile = true;
  }
  if (it == entries_.end()) {
    ++misses_;
    return false;
  }
  Entry& entry = it->second;
  // The mesh takes over this buffer (DT_TILE_FREE_DATA) and Detour writes its links into it, so it
  // gets a copy and the entry stays as stored. It comes from dtAlloc because Detour releases it
  // with dtFree.
  auto* data =
      static_cast<unsigned char*>(dtAlloc(static_cast<int>(entry.data.size()), DT_ALLOC_PERM));
  if (!data) return false;
  std::memcpy(data, entry.data.data(), entry.data.size());
  NavMeshPtr mesh(dtAllocNavMesh());
  if (!mesh ||
      dtStatusFailed(mesh->init(data, static_cast<int>(entry.data.size()), DT_TILE_FREE_DATA))) {
    // A failed init leaves the buffer with the caller, so it is freed here.
    dtFree(data);
    // Not a mesh this build of Detour takes (a file baked by another version): build anew.
    entries_.erase(it);
    ++misses_;
    return false;
  }
  entry.lastUse = ++clock_;
  ++hits_;
  if (fromFile) ++fileHits_;
  out = NavBuildResult();
  out.mesh = std::move(mesh);
  out.polygonCount = entry.polygonCount;
  out.gridWidth = entry.gridWidth;
  out.gridHeight = entry.gridHeight;
  return true;
}

void NavMeshCache::Store(const std::string& key, const NavBuildResult& built) {
  if (!built.mesh) return;
  const dtNavMesh& mesh = *built.mesh;
  // The game's meshes are single tiles; anything else is simply not kept.
  if (mesh.getMaxTiles() < 1) return;
  const dtMeshTile* tile = mesh.getTile(0);
  if (!tile || !tile->header || !tile->data || tile->dataSize <= 0) return;
  std::lock_guard<std::mutex> lock(mutex_);
  Entry& entry = Keep(key);
  entry.data.assign(tile->data, tile->data + tile->dataSize);
  entry.polygonCount = built.polygonCount;
  entry.gridWidth = built.gridWidth;
  entry.gridHeight = built.gridHeight;
  entry.lastUse = ++clock_;
  if (folder_.empty()) return;
  NavMeshFileData baked{entry.data, entry.polygonCount, entry.gridWidth, entry.gridHeight};
  const std::filesystem::path file = folder_ / NavMeshFile::NameFor(key);
  std::string error;
  // A failed write costs only the file: the entry in memory is already complete.
  if (!NavMeshFile::Write(file, key, baked, error))
    DebugLog::LogWarning("Navigation: the mesh could not be baked to " + file.string() + " (" +
                         error + ")");
}

void NavMeshCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
}

size_t NavMeshCache::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

}  // namespace platform
